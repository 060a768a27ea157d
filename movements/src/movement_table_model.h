// The rows of the movement grid: every record of DataStokHar's open set, in its order, in
// the grid's seven columns, read without moving its current record. A new set resets the
// model; a row added, changed or deleted through the set is inserted, changed or removed
// alone. Headers and alignments come from the grid's column model.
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
  // The view is given the set's rows a batch at a time, as it scrolls to the last one it
  // has: a set of a million movements costs the rows shown, in the view's bookkeeping too.
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Gives the view the rows up to `row` (the current record's, to be selected).
  void fetchUpTo(int row);

 Q_SIGNALS:
  // The rows shown were renumbered (a new set, a row added or removed) and the view has
  // them: the row of the current record may be another one now.
  void rowsRenumbered();

 private:
  void reopen();
  void growTo(int rows);  // tells the view of the set's rows up to `rows`, in one step

  store::DataSource& source_;
  const GridColumns& columns_;
  std::shared_ptr<store::RecordSet> set_;  // the set shown, held until the next reset
  // The rows the view has been told of: the set's count changes between the announcement
  // of an insert or removal and its end, and until the end the view must see the old one;
  // rows past the batches fetched so far are not told of until fetched.
  int count_ = 0;
  bool changing_ = false;  // an insert or removal of a row the view has was announced
};

}  // namespace movements
