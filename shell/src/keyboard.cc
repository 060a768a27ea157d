#include "keyboard.h"

#include <QPushButton>

#include "key_label.h"
#include "screens/form.h"
#include "screens/pick_list.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace shell {
namespace {

// Captions by element; the grid below says where each element sits.
const char* const kCaptions[Keyboard::kKeyCount] = {
    "Sil", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "/", ",",
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "Ğ", "Ü",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "Ş", "İ",
    "Z", "X", "C", "V", "B", "N", "M", "Ö", "Ç", " Boşluk"};

// Element at each row and column; -1 where the space key's width covers the column.
constexpr int kGrid[4][12] = {
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
    {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 0},
    {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, -1, -1}};

constexpr int kPitch = 1230;  // twips from one key to the next
constexpr int kFirst = 60;    // left of column 0, top of row 0
constexpr int kKeySize = 1200;

// Runs one step of the key click; a failure of the step is dropped and the next one runs.
template <class Fn>
void Step(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception&) {
  }
}

}  // namespace

QString CollapseDoubleSpaces(const QString& text) {
  QString copy = text;
  return copy.replace(QStringLiteral("  "), QStringLiteral(" "));
}

Keyboard::Keyboard(screens::Form& form, QWidget* parent) : QFrame(parent), form_(form) {
  setObjectName(QStringLiteral("PeronKlv"));
  setFrameShape(QFrame::NoFrame);
  toolkit::SetBackColor(this, toolkit::colour::kWhite);
  toolkit::PlaceTwips(this, 210, 5340, 14865, 5025);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 12; ++col) {
      const int i = kGrid[row][col];
      if (i < 0) continue;
      const bool del = i == kDelete;
      auto* key = new KeyLabel(QString::fromUtf8(kCaptions[i]),
                               del ? toolkit::colour::kRed : toolkit::colour::kKeyGrey, this);
      key->setObjectName(QStringLiteral("Label8(%1)").arg(i));
      key->setFont(toolkit::DesignFont(del ? 36 : 48));
      const int width = i == kSpace ? 3660 : kKeySize;
      toolkit::PlaceTwips(key, kFirst + col * kPitch, kFirst + row * kPitch, width,
                     del ? 1185 : kKeySize);
      if (i == kSpace) key->setToolTip(QStringLiteral(" Boşluk "));
      connect(key, &KeyLabel::clicked, this, [this, i] { click(i); });
      keys_[i] = key;
    }
  }
  hide();
  for (int screen = 0; screen < 6; ++screen) attachSearchBox(screen);
}

void Keyboard::attachSearchBox(int screen) {
  toolkit::TextBox* box = form_.searchBox(screen);
  if (box == nullptr) return;
  // The target is the open screen's box, which is the only one visible.
  box->onGotFocus([this, box] {
    form_.state().KeyTarget = form_.searchBox(static_cast<int>(form_.state().CurrentScreen));
    toolkit::SetBackColor(box, toolkit::colour::kCyan);
  });
  box->onLostFocus([box] { toolkit::SetBackColor(box, toolkit::colour::kWhite); });
}

void Keyboard::click(int index) {
  screens::FormState& state = form_.state();
  // Fields with index 0 or 1 are filled from the search box: the keys go there.
  Step([&] {
    if (state.FocusedField < 2)
      toolkit::RequestFocus(form_.searchBox(static_cast<int>(state.CurrentScreen)));
  });
  Step([&] {
    if (state.KeyTarget) typeKey(index, state.KeyTarget);
  });
  Step([&] {
    if (state.KeyTarget) state.KeyTarget->setText(CollapseDoubleSpaces(state.KeyTarget->text()));
  });
  Step([&] {
    if (state.KeyTarget && state.KeyTarget->text() == QStringLiteral(" "))
      state.KeyTarget->setText(QString());
  });
  Step([&] { toolkit::RequestFocus(state.KeyTarget); });
  Step([&] {
    if (state.KeyTarget) state.KeyTarget->setCursorPosition(state.KeyTarget->text().size());
  });
}

void Keyboard::typeKey(int index, toolkit::TextBox* target) {
  if (index == kDelete) {
    Step([&] {
      if (!target->text().isEmpty()) target->setText(target->text().chopped(1));
    });
    // The target may have changed inside the change handlers; the rule reads it anew.
    Step([&] {
      toolkit::TextBox* now = form_.state().KeyTarget;
      if (now && now->text().isEmpty()) closeListOfEmptyTarget();
    });
    return;
  }
  const QString typed = index == kSpace ? QStringLiteral(" ") : keys_[index]->text();
  target->setText(target->text() + typed);
}

void Keyboard::closeListOfEmptyTarget() {
  screens::FormState& state = form_.state();
  const int screen = static_cast<int>(state.CurrentScreen);
  auto hide = [this](const QString& name) {
    if (QWidget* w = form_.control(name)) w->hide();
  };
  auto showClose = [this, screen] {
    if (QPushButton* close = form_.closeButton(screen)) close->show();
  };
  if (screen == 4) {
    // The movement screen's search box drives the stock list when SearchTarget is 1 and
    // the account list otherwise: hide the one it drives, whatever the selector says now,
    // so the close button is never hidden under a list that stays up.
    Step([&] {
      if (state.SearchTarget == 1)
        form_.stokList().hide();
      else
        form_.cariList().hide();
    });
    Step(showClose);
    return;
  }
  if (state.SearchTarget != 0) return;
  if (screen == 0 || screen == 3) {
    Step([&] { form_.cariList().hide(); });
    Step([&] { hide(QStringLiteral("UpCmd0(0)")); });
    Step([&] { hide(QStringLiteral("UpCmd0(1)")); });
  } else if (screen == 1) {
    Step([&] { form_.stokList().hide(); });
    Step([&] { hide(QStringLiteral("UpCmd1(0)")); });
    Step([&] { hide(QStringLiteral("UpCmd1(1)")); });
    Step([&] {
      if (state.FocusedField < 2) toolkit::RequestFocus(form_.searchBox(screen));
    });
  }
  Step(showClose);
}

}  // namespace shell
