// The movement grid's own model of its look: the seven columns (caption, bound field, width
// in single-precision twips, visibility, alignment 0 left / 1 right / 2 centre), the cell and
// header fonts with their stored character set, and the measuring font in which caption
// widths are measured (the main window's real font is never touched). Signals tell the view.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace movements {

struct GridColumn {
  QString caption;
  QString field;
  float width = 0;  // twips
  bool visible = true;
  int alignment = 0;
};

class GridColumns : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDesignCharset = 162;  // Turkish

  explicit GridColumns(QObject* parent = nullptr);

  int columnCount() const { return static_cast<int>(columns_.size()); }
  const GridColumn& column(int i) const { return columns_.at(i); }
  void setCaption(int i, const QString& caption);
  void setWidth(int i, float twips);
  void setVisible(int i, bool visible);
  void setAlignment(int i, int alignment);

  QFont cellFont() const { return cellFont_; }
  QFont headFont() const { return headFont_; }
  void setCellFont(const QFont& f);
  void setHeadFont(const QFont& f);
  int cellCharset() const { return cellCharset_; }
  int headCharset() const { return headCharset_; }
  void setCellCharset(int charset) { cellCharset_ = charset; }
  void setHeadCharset(int charset) { headCharset_ = charset; }

  QFont measuringFont() const { return measuringFont_; }
  void setMeasuringFont(const QFont& f) { measuringFont_ = f; }
  // Width of `text` in the measuring font, in twips.
  float textWidth(const QString& text) const;
  // Tests replace the measurement with known widths; an empty function restores it.
  void setTextMeasure(std::function<float(const QString&)> measure);

 Q_SIGNALS:
  void columnChanged(int column);
  void fontsChanged();

 private:
  // Sets one property of column i, announcing it only when it really changes.
  template <class T>
  void changeColumn(int i, T GridColumn::*member, const T& value);

  std::vector<GridColumn> columns_;
  QFont cellFont_, headFont_, measuringFont_;
  int cellCharset_ = kDesignCharset, headCharset_ = kDesignCharset;
  std::function<float(const QString&)> measure_;
};

}  // namespace movements
