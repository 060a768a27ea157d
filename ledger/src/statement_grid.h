// The account's statement under the panel, where the keyboard stands while hidden: date,
// kind, amount, item code or explanation, and the running balance, one line a row, oldest
// first. Every row has one fixed height a fingertip high, so only the rows in view are
// drawn, whatever the statement's length. A tap chooses a row; only the chosen row is
// highlighted, and the view never selects one by itself.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "ledger/account_rules.h"

namespace ledger {

class StatementModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void setLines(std::vector<StatementLine> lines);
  const std::vector<StatementLine>& lines() const { return lines_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<StatementLine> lines_;
};

class StatementGrid final : public QTableView {
  Q_OBJECT
 public:
  explicit StatementGrid(QWidget* parent);

  // Shows `lines`; the chosen line stays chosen when a line of the same row is there (a
  // corrected line), else none is.
  void showLines(std::vector<StatementLine> lines);
  // The chosen line, or null.
  const StatementLine* chosenLine() const;
  // Chooses the cash line read from `row` of the cash lines' set and scrolls it into view.
  void chooseCashRow(int row);
  void forgetChoice();

 Q_SIGNALS:
  void choiceChanged();

 private:
  void choose(int row);

  StatementModel* model_;
  int chosen_ = -1;
};

}  // namespace ledger
