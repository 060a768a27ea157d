// The report shown in the screen's grid: its rows, then its totals (bold) and its summary
// lines; numbers right-aligned in "#,##0.00", marked rows (an item below zero) on light red.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "reports/report.h"

namespace reports {

class ReportTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setReport(std::shared_ptr<const Report> report);
  const Report* report() const { return report_.get(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const Report> report_;
};

}  // namespace reports
