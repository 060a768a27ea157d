/*
 * Holds the look of the movement grid and announces changes to it by signal. The column setters go
 * through changeColumn, which stays silent when the value is unchanged, while the font setters
 * emit fontsChanged on every call. Text is measured in a separate font, which the layout code sets
 * before it pads captions.
 */
#include "grid_columns.h"

#include <QFontMetricsF>

#include "toolkit/ui.h"

namespace movements {

GridColumns::GridColumns(QObject* parent) : QObject(parent) {
  // Design widths fill the 14805-twip grid less its border; text left, numbers right.
  columns_ = {
      {"Tarih", "Tarih", 2685, true, 0},     {"Stok Kod", "StokKod", 1800, true, 0},
      {"Stok Adı", "StokAd", 3690, true, 0}, {"Miktar", "Miktar", 1500, true, 1},
      {"Fiyat", "Fiyat", 1650, true, 1},     {"Tutar", "Tutar", 1800, true, 1},
      {"Maliyet", "gFiyat", 1650, true, 1},
  };
  cellFont_ = toolkit::DesignFont(12);
  headFont_ = toolkit::DesignFont(12, true);
  measuringFont_ = toolkit::DesignFont(24);  // the main window's font
}

template <class T>
void GridColumns::changeColumn(int i, T GridColumn::*member, const T& value) {
  // at() throws on a bad index, so the unchecked columns_[i] below is reached only with a valid
  // one.
  if (columns_.at(i).*member == value) return;
  columns_[i].*member = value;
  Q_EMIT columnChanged(i);
}

void GridColumns::setCaption(int i, const QString& caption) {
  changeColumn(i, &GridColumn::caption, caption);
}
void GridColumns::setWidth(int i, float twips) { changeColumn(i, &GridColumn::width, twips); }
void GridColumns::setVisible(int i, bool visible) {
  changeColumn(i, &GridColumn::visible, visible);
}
void GridColumns::setAlignment(int i, int alignment) {
  changeColumn(i, &GridColumn::alignment, alignment);
}

void GridColumns::setCellFont(const QFont& f) {
  cellFont_ = f;
  Q_EMIT fontsChanged();
}

void GridColumns::setHeadFont(const QFont& f) {
  headFont_ = f;
  Q_EMIT fontsChanged();
}

float GridColumns::textWidth(const QString& text) const {
  if (measure_) return measure_(text);
  // The advance is in pixels and column widths are in twips, hence the factor; a replacement
  // measure must return twips itself.
  return static_cast<float>(QFontMetricsF(measuringFont_).horizontalAdvance(text) *
                            toolkit::kTwipsPerPixel);
}

void GridColumns::setTextMeasure(std::function<float(const QString&)> measure) {
  measure_ = std::move(measure);
}

}  // namespace movements
