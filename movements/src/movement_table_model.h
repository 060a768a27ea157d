// The rows of the movement grid: every record of DataStokHar's open set, in its order, in
// the grid's seven columns, read without moving its current record. The view is told of
// every row at once (the set's count, which a set over the whole table knows before reading its
// rows), so any row is one scroll away; a row's values are read only when the view draws
// it. The view keeps a few bytes for each row it is told of, so a grid not yet shown (the
// program's start-up) is told of none until `startShowing`. A new set resets the model; a row
// added, changed or deleted through the set is inserted, changed or removed alone. Headers and
// alignments come from the grid's column model.
#pragma once

#include <QAbstractTableModel>
#include <memory>

namespace store {
class DataSource;
class RecordSet;
}  // namespace store

namespace movements {

class GridColumns;

class MovementTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  MovementTableModel(store::DataSource& source, const GridColumns& columns,
                     QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The view shows the rows from now on: it is told of the set's rows.
  void startShowing();

 Q_SIGNALS:
  // The rows shown were renumbered (a new set, a row added or removed) and the view has
  // them: the row of the current record may be another one now.
  void rowsRenumbered();

 private:
  void reopen();

  store::DataSource& source_;
  const GridColumns& columns_;
  std::shared_ptr<store::RecordSet> set_;  // the set shown, held until the next reset
  // The rows the view has been told of: the set's count changes between the announcement
  // of an insert or removal and its end, and until the end the view must see the old one.
  int count_ = 0;
  bool showing_ = false;
};

}  // namespace movements
