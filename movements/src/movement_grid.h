// The movement grid "StokHarGrid": a read-only table view over DataStokHar whose columns
// follow the grid's column model (widths in twips shown as round(width / 15) pixels). A
// column resized by the user saves the layout file once, when the drag ends; widths set by
// code (the layout load) never do. Rows are all as tall as the cell font needs (none is
// measured; only rows in view are read); every column stays in view. A tap on a row makes
// that row DataStokHar's current record, and the highlighted row follows the current record.
#pragma once

#include <QTableView>

namespace store {
class DataSource;
}

namespace movements {

class GridColumns;
class MovementTableModel;

class MovementGrid : public QTableView {
  Q_OBJECT
 public:
  MovementGrid(store::DataSource& source, QString applicationFolder, QWidget* parent);
  ~MovementGrid() override;

  GridColumns& columns() { return *columns_; }
  MovementTableModel& rows() { return *rows_; }

  void LoadGridLayout();  // applies "StokHarGrid.Dat"
  void SaveGridLayout();  // re-centres the captions and writes "StokHarGrid.Dat"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void applyColumn(int i);
  void applyFonts();
  // When only a vertical scroll bar keeps the columns from fitting, the last visible column
  // is shown that much narrower (its width in the column model stays), so no column is cut
  // and no horizontal scroll bar shows.
  void fitColumns();
  bool rowsNeedScrolling() const;
  void onSectionResized(int i, int oldPx, int newPx);
  void followCurrentRecord();
  void onRowTapped(const QModelIndex& index);

  store::DataSource& source_;
  QString folder_;
  GridColumns* columns_;
  MovementTableModel* rows_;
  bool applying_ = false;       // widths being set by code
  bool headerPressed_ = false;  // a pointer is down on the header
  bool resizedByUser_ = false;  // a column was resized during that press
  bool following_ = false;      // the selection is being set from the current record
};

}  // namespace movements
