/*
 * Presents a report to a Qt view as one flat grid: the data rows, then a totals row if the report
 * has totals, then one row for each summary line. The methods read the report handed over by
 * setReport and describe an empty table while there is none. rowCount and data must keep to the
 * same order of sections, since data finds a row's section by subtraction.
 */
#include "report_table_model.h"

#include <QBrush>
#include <QFont>

namespace reports {

void ReportTableModel::setReport(std::shared_ptr<const Report> report) {
  beginResetModel();
  report_ = std::move(report);
  endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !report_) return 0;
  return report_->rowCount() + (report_->totals.empty() ? 0 : 1) + int(report_->summary.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !report_ ? 0 : int(report_->columns.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
  if (!report_ || !index.isValid()) return {};
  const Report& r = *report_;
  const int column = index.column();
  const CellKind kind = r.columns[size_t(column)].kind;
  int row = index.row();
  const bool number = kind == CellKind::kNumber || kind == CellKind::kCount;
  if (row < r.rowCount()) {
    if (role == Qt::DisplayRole) return ShownText(r.cell(row, column), kind);
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    if (role == Qt::BackgroundRole && r.marked[size_t(row)]) return QBrush(QColor(255, 214, 214));
    return {};
  }
  // From here row counts from the end of the data. With 10 data rows and totals, row 10 becomes 0,
  // the totals; row 11 becomes 1 and, after the decrement below, 0, the first summary line.
  row -= r.rowCount();
  if (role == Qt::FontRole) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  if (!r.totals.empty()) {
    if (row == 0) {
      // The first total is a label, so it is shown as it stands, without its column's number
      // format, and stays on the left.
      if (role == Qt::DisplayRole)
        return column == 0 ? r.totals[0].toString() : ShownText(r.totals[size_t(column)], kind);
      if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (number && column > 0 ? Qt::AlignRight : Qt::AlignLeft));
      if (role == Qt::BackgroundRole) return QBrush(QColor(224, 224, 224));
      return {};
    }
    --row;
  }
  if (role == Qt::DisplayRole && column == 0) return r.summary[row];
  return {};
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!report_ || role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return report_->columns[size_t(section)].header;
}

}  // namespace reports
