#include "pick_list_model.h"

#include <QSize>

#include "store/data_source.h"
#include "store/record_set.h"

namespace screens {

using store::DataSource;

PickListModel::PickListModel(DataSource& source, const QString& displayField, QObject* parent)
    : QAbstractListModel(parent), source_(source), field_(displayField) {
  Reopen();
  connect(&source_, &DataSource::reset, this, [this] {
    // Every row has one height, so a set of as many rows as the old one (the same rows, or
    // the table in its other order) lays out as the old one did: the list keeps its layout,
    // which for a million rows costs more than the rest of a keystroke, and shows the new
    // texts. Only a set of another length is laid out again.
    const std::shared_ptr<store::RecordSet> next = source_.Recordset();
    if (set_ && next->RecordCount() == count_) {
      Reopen();
      Q_EMIT reopenedInPlace();
      return;
    }
    beginResetModel();
    Reopen();
    endResetModel();
  });
  connect(&source_, &DataSource::rowAboutToBeInserted, this,
          [this](int row) { beginInsertRows({}, row, row); });
  connect(&source_, &DataSource::rowInserted, this, [this] {
    ++count_;
    endInsertRows();
  });
  connect(&source_, &DataSource::rowAboutToBeRemoved, this,
          [this](int row) { beginRemoveRows({}, row, row); });
  connect(&source_, &DataSource::rowRemoved, this, [this] {
    --count_;
    endRemoveRows();
  });
  connect(&source_, &DataSource::rowChanged, this, [this](int row) {
    if (row < 0 || row >= rowCount()) return;
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
  });
}

void PickListModel::Reopen() {
  set_ = source_.Recordset();
  column_ = set_->FieldOrdinal(field_);
  count_ = set_->RecordCount();
}

void PickListModel::setDisplayField(const QString& column) {
  if (column == field_) return;
  field_ = column;
  const int old = column_;
  column_ = set_->FieldOrdinal(field_);
  if (old != column_ && rowCount() > 0) Q_EMIT textsChanged();
}

void PickListModel::setRowHeight(int pixels) {
  rowHeight_ = pixels;
  if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
}

int PickListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

QString PickListModel::textAt(int row) const {
  if (column_ < 0 || row < 0 || row >= rowCount() || row >= set_->RecordCount()) return {};
  return set_->TextAt(row, column_);
}

int PickListModel::findText(const QString& text) const {
  if (column_ < 0) return -1;
  const int row = set_->FindRow(store::Criterion::Equals(field_, text));
  return row < rowCount() ? row : -1;
}

QVariant PickListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return textAt(index.row());
    case Qt::SizeHintRole:
      return QSize(0, rowHeight_);
    default:
      return {};
  }
}

}  // namespace screens
