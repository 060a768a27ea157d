#include <QBitmap>
#include <QImage>

#include "toolkit/ui.h"

namespace toolkit {
namespace {

// 'X' black, '.' white, ' ' transparent; the fingertip is column 5 of row 0.
constexpr const char* kHand[] = {
    "     XX",           "    X..X",          "    X..X",          "    X..X",
    "    X..X",          "    X..XXX",        "    X..X..XXX",     "    X..X..X..XX",
    "    X..X..X..X.X",  " XX X..X..X..X..X", "X..XX...........X", "X...X...........X",
    " X..X...........X", "  X.X...........X", "  X.............X", "   X............X",
    "   X...........X",  "    X..........X",  "    X.........X",   "     X........X",
    "     X........X",   "     XXXXXXXXXX",
};
constexpr int kSize = 32;

QCursor MakeHand() {
  QImage shape(kSize, kSize, QImage::Format_Mono);
  QImage mask(kSize, kSize, QImage::Format_Mono);
  shape.fill(0);
  mask.fill(0);
  int row = 0;
  for (const char* line : kHand) {
    for (int col = 0; line[col] != '\0' && col < kSize; ++col) {
      if (line[col] == ' ') continue;
      mask.setPixel(col, row, 1);
      shape.setPixel(col, row, line[col] == 'X' ? 1 : 0);
    }
    ++row;
  }
  return QCursor(QBitmap::fromImage(shape), QBitmap::fromImage(mask), 5, 0);
}

}  // namespace

const QCursor& PointingHandCursor() {
  static const QCursor cursor = MakeHand();
  return cursor;
}

}  // namespace toolkit
