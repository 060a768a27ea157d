/*
 * Centres the movement grid's captions with blanks and carries column widths and visibility to and
 * from the layout file. Before padding, both directions match the measuring font to the header
 * font, because the number of blanks depends on measured widths. Saving also changes the captions
 * of the live grid, but writes only width and visibility.
 */
#include "grid_layout.h"

#include <cmath>

#include "grid_columns.h"
#include "layout_file.h"
#include "store/folder_files.h"

namespace movements {
namespace {

constexpr float kMaxBlanks = 4096;

// n: the whole number of blanks that fit in half the room left beside the caption.
float HalfRoom(const QString& trimmed, float width, const TextWidth& measure) {
  return (width - measure(trimmed)) / 2.0f;
}

int Blanks(float halfRoom, const TextWidth& measure) {
  const float blank = measure(QStringLiteral(" "));
  if (!(blank > 0)) return 0;
  // Width 1800, caption 800 and blank 60 give a half room of 500 and 8 blanks. The cap comes
  // before the cast, as a float too large for int has no defined conversion. Negative room gives a
  // negative count.
  return static_cast<int>(std::min(std::floor(halfRoom / blank), kMaxBlanks));
}

QString Padded(const QString& trimmed, int blanks, int alignment, const QString& otherwise) {
  if (alignment == 0) return QString(blanks, u' ') + trimmed;
  if (alignment == 1) return trimmed + QString(blanks, u' ');
  return otherwise;
}

}  // namespace

QString LayoutFilePath(const QString& applicationFolder) {
  return store::FilePathIgnoringCase(applicationFolder, QStringLiteral("StokHarGrid.Dat"));
}

QString CentredOnLoad(const QString& caption, float width, int alignment,
                      const TextWidth& measure) {
  const QString t = caption.trimmed();
  const float s = HalfRoom(t, width, measure);
  // With no room to spare the caption keeps the blanks it had; CentredOnSave trims it instead.
  if (!(s > 0)) return caption;
  return Padded(t, Blanks(s, measure), alignment, caption);
}

QString CentredOnSave(const QString& caption, float width, bool visible, int alignment,
                      const TextWidth& measure) {
  const QString t = caption.trimmed();
  const int n = Blanks(HalfRoom(t, width, measure), measure);
  if (n > 0 && visible) return Padded(t, n, alignment, t);
  return t;
}

void LoadGridLayout(GridColumns& grid, const QString& applicationFolder) {
  const auto lines = ReadLayoutFile(LayoutFilePath(applicationFolder), grid.columnCount());
  if (lines) {
    QFont measuring = grid.measuringFont();
    measuring.setBold(grid.headFont().bold());
    measuring.setPointSizeF(grid.headFont().pointSizeF());
    grid.setMeasuringFont(measuring);
    const TextWidth measure = [&grid](const QString& t) { return grid.textWidth(t); };
    for (int i = 0; i < static_cast<int>(lines->size()); ++i) {
      const auto& line = (*lines)[i];
      if (!line) continue;  // a line that does not read: the column keeps its state
      grid.setVisible(i, line->visible);
      // A hidden column keeps its present width and caption; the width in its line is ignored.
      if (!line->visible) continue;
      grid.setWidth(i, line->width);
      const GridColumn& c = grid.column(i);
      // c refers to the live column, so c.width is the width just set. Trimming before padding
      // keeps repeated loads from piling up blanks.
      grid.setCaption(i, CentredOnLoad(c.caption, c.width, c.alignment, measure));
    }
  }
  // The character sets are reset even when no layout could be read.
  grid.setCellCharset(GridColumns::kDesignCharset);
  grid.setHeadCharset(GridColumns::kDesignCharset);
}

void SaveGridLayout(GridColumns& grid, const QString& applicationFolder) {
  QFont measuring = grid.measuringFont();
  measuring.setFamily(grid.headFont().family());
  measuring.setBold(grid.headFont().bold());
  measuring.setPointSizeF(grid.headFont().pointSizeF());
  grid.setMeasuringFont(measuring);
  const TextWidth measure = [&grid](const QString& t) { return grid.textWidth(t); };
  std::vector<LayoutLine> lines;
  for (int i = 0; i < grid.columnCount(); ++i) {
    const GridColumn& c = grid.column(i);
    grid.setCaption(i, CentredOnSave(c.caption, c.width, c.visible, c.alignment, measure));
    lines.push_back({c.width, c.visible});
  }
  WriteLayoutFile(LayoutFilePath(applicationFolder), lines);
}

}  // namespace movements
