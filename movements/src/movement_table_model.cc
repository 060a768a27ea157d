#include "movement_table_model.h"

#include "grid_columns.h"
#include "store/data_source.h"
#include "store/value_text.h"

namespace movements {
namespace {

Qt::Alignment AlignmentOf(int alignment) {
  switch (alignment) {
    case 1:
      return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
      return Qt::AlignCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

MovementTableModel::MovementTableModel(store::DataSource& source, const GridColumns& columns,
                                       QObject* parent)
    : QAbstractTableModel(parent), source_(source), columns_(columns) {
  reopen();
  // Only a new set starts the view over; a saved row moves no other row's layout, so a
  // grid of thousands of rows is not laid out again for each line of a sale.
  connect(&source_, &store::DataSource::reset, this, [this] {
    beginResetModel();
    reopen();
    endResetModel();
    Q_EMIT rowsRenumbered();
  });
  // Until the view is first shown it is told of no row: the changes wait for the count.
  connect(&source_, &store::DataSource::rowAboutToBeInserted, this, [this](int row) {
    if (showing_) beginInsertRows({}, row, row);
  });
  connect(&source_, &store::DataSource::rowInserted, this, [this] {
    if (!showing_) return;
    ++count_;
    endInsertRows();
    Q_EMIT rowsRenumbered();
  });
  connect(&source_, &store::DataSource::rowAboutToBeRemoved, this, [this](int row) {
    if (showing_) beginRemoveRows({}, row, row);
  });
  connect(&source_, &store::DataSource::rowRemoved, this, [this] {
    if (!showing_) return;
    --count_;
    endRemoveRows();
    Q_EMIT rowsRenumbered();
  });
  connect(&source_, &store::DataSource::rowChanged, this, [this](int row) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
  });
  connect(&columns_, &GridColumns::columnChanged, this, [this](int column) {
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
  });
}

void MovementTableModel::reopen() {
  set_ = source_.Recordset();
  count_ = showing_ && set_ ? set_->RecordCount() : 0;
}

void MovementTableModel::startShowing() {
  if (showing_) return;
  beginResetModel();
  showing_ = true;
  reopen();
  endResetModel();
  Q_EMIT rowsRenumbered();
}

int MovementTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

int MovementTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_.columnCount();
}

QVariant MovementTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const GridColumn& column = columns_.column(index.column());
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(column.alignment));
  if (role != Qt::DisplayRole) return {};
  // No number format: the values as a box shows them. One cell's text at a time, so a grid
  // scrolled down a million rows never has a whole column's texts made.
  QString text;
  store::IgnoreErrors([&] {
    const int ordinal = set_->FieldOrdinal(column.field);
    if (ordinal >= 0) text = store::ValueText(set_->ValueAt(index.row(), ordinal));
  });
  return text;
}

QVariant MovementTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const GridColumn& c = columns_.column(section);
  if (role == Qt::DisplayRole) return c.caption;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(c.alignment));
  if (role == Qt::FontRole) return columns_.headFont();
  return {};
}

Qt::ItemFlags MovementTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace movements
