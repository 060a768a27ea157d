// The movement grid "StokHarGrid": a read-only table view over DataStokHar whose columns
// follow the grid's column model (widths in twips shown as round(width / 15) pixels). A
// column resized by the user saves the layout file once, when the drag ends; widths set by
// code (the layout load) never do. Rows and the header are all one height, a fingertip's at
// least (no row is measured; only rows in view are read); every column stays in view.
// A row is chosen by a tap, which makes it DataStokHar's current record, or by the screen
// (the line just saved, `chooseCurrent`); only the chosen row is highlighted (white on
// navy), and the choice ends when the current record moves elsewhere or a new set opens, so
// the highlight never marks a row the user did not choose.
#pragma once

#include <QTableView>
#include <memory>

namespace store {
class DataSource;
class RecordSet;
}  // namespace store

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

  // Chooses DataStokHar's current record and scrolls it into view; nothing is chosen when
  // there is none.
  void chooseCurrent();
  // The chosen row, while it is the current record, or -1.
  int chosenRow() const;
  // The chosen row's area in this grid's viewport coordinates when the whole row is in
  // view; an empty rectangle otherwise.
  QRect chosenRowInView() const;

 Q_SIGNALS:
  // The chosen row or what of it is in view may have changed.
  void choiceChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The view selects nothing by itself (a drag over the rows, a key): the highlight is set
  // from the chosen row alone.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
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
  void forgetChoice();

  store::DataSource& source_;
  QString folder_;
  GridColumns* columns_;
  MovementTableModel* rows_;
  bool applying_ = false;       // widths being set by code
  bool headerPressed_ = false;  // a pointer is down on the header
  bool resizedByUser_ = false;  // a column was resized during that press
  bool following_ = false;      // the selection is being set from the current record
  // The chosen row: its position in the set it was chosen in.
  std::shared_ptr<store::RecordSet> chosenSet_;
  int chosenRow_ = -1;
};

}  // namespace movements
