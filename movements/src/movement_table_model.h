// The rows of the movement grid: every record of DataStokHar's open set, in its order, in
// the grid's seven columns, read from the set without moving its current record. Follows
// the data source (re-opened, rows added, changed or deleted through the set). Headers and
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

 Q_SIGNALS:
  void reloaded();

 private:
  void reload();

  store::DataSource& source_;
  const GridColumns& columns_;
  std::shared_ptr<store::RecordSet> set_;  // the set shown, held until the next reload
};

}  // namespace movements
