#include "grid_columns.h"

#include <QFontMetricsF>

#include "toolkit/ui.h"

namespace movements {

GridColumns::GridColumns(QObject* parent) : QObject(parent) {
  // Design widths fill the 14805-twip grid less its border; text left, numbers right.
  columns_ = {
      {"Tarih", "Tarih", 2685, true, 0},   {"Stok Kod", "StokKod", 1800, true, 0},
      {"Stok Adı", "StokAd", 3690, true, 0}, {"Miktar", "Miktar", 1500, true, 1},
      {"Fiyat", "Fiyat", 1650, true, 1},   {"Tutar", "Tutar", 1800, true, 1},
      {"Maliyet", "gFiyat", 1650, true, 1},
  };
  cellFont_ = ui::DesignFont(12);
  headFont_ = ui::DesignFont(12, true);
  measuringFont_ = ui::DesignFont(24);  // the main window's font
}

void GridColumns::setCaption(int i, const QString& caption) {
  if (columns_.at(i).caption == caption) return;
  columns_[i].caption = caption;
  Q_EMIT columnChanged(i);
}

void GridColumns::setWidth(int i, float twips) {
  if (columns_.at(i).width == twips) return;
  columns_[i].width = twips;
  Q_EMIT columnChanged(i);
}

void GridColumns::setVisible(int i, bool visible) {
  if (columns_.at(i).visible == visible) return;
  columns_[i].visible = visible;
  Q_EMIT columnChanged(i);
}

void GridColumns::setAlignment(int i, int alignment) {
  if (columns_.at(i).alignment == alignment) return;
  columns_[i].alignment = alignment;
  Q_EMIT columnChanged(i);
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
  return static_cast<float>(QFontMetricsF(measuringFont_).horizontalAdvance(text) *
                            ui::kTwipsPerPixel);
}

void GridColumns::setTextMeasure(std::function<float(const QString&)> measure) {
  measure_ = std::move(measure);
}

}  // namespace movements
