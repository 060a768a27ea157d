/*
 * Shows a statement's lines as a read-only table and keeps which one is chosen. The model turns
 * its own list of lines into formatted cells; the view holds the choice as a position in that list
 * and announces it with choiceChanged. New lines come in through showLines, which replaces the
 * whole list and finds the chosen cash line again by its row in the cash set, because positions in
 * the list shift when lines are added or sorted anew.
 */
#include "statement_grid.h"

#include <QFontMetrics>
#include <QHeaderView>

#include "ledger/design_names.h"
#include "screens/number_box.h"
#include "screens/touch_grid.h"
#include "toolkit/ui.h"

namespace ledger {
namespace {

// kWidths and kCaptions follow this order, so a column added or moved here must be changed there
// too; kColumns stays last because it is the count.
enum Column { kDate, kKind, kAmount, kText, kRunning, kColumns };
// Twips, as the design measures: with the scroll bar they fit the grid's width, so no row
// scrolls sideways.
constexpr int kWidths[kColumns] = {3600, 1650, 2400, 3800, 2600};

}  // namespace

void StatementModel::setLines(std::vector<StatementLine> lines) {
  // The swap stands between the two reset calls so that the view drops every index and selection
  // made for the old lines.
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int StatementModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a table have no rows under them.
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int StatementModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant StatementModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) return {};
  const StatementLine& line = lines_[static_cast<size_t>(index.row())];
  if (role == Qt::TextAlignmentRole) {
    const bool number = index.column() == kAmount || index.column() == kRunning;
    return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case kDate:
      return line.when.toString(QStringLiteral("dd.MM.yy HH:mm"));
    case kKind:
      return KindCaption(line.kind);
    case kAmount:
      return screens::FormatAmount(line.amount);
    case kText:
      return line.text;
    case kRunning:
      return screens::FormatAmount(line.running);
  }
  return {};
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kCaptions[kColumns] = {"Tarih", "Tür", "Tutar", "Kod / Açıklama",
                                                  "Bakiye"};
  return QString::fromUtf8(kCaptions[section]);
}

StatementGrid::StatementGrid(QWidget* parent)
    : QTableView(parent), model_(new StatementModel(this)) {
  setObjectName(names::kGrid);
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::NoSelection);  // the chosen row alone is highlighted
  setFocusPolicy(Qt::NoFocus);                       // a tap leaves the keys' target where it was
  setWordWrap(false);
  screens::SetTouchGridLook(*this);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // With the minimum at 0, the style's own minimum cannot hold the rows higher than the size set
  // next.
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(
      std::max(QFontMetrics(font()).height() + 4, screens::kTouchRowHeight));
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(false);
  for (int c = 0; c < kColumns; ++c) setColumnWidth(c, toolkit::Px(kWidths[c]));
  // Qt emits pressed only for a valid index, so a tap below the last line keeps the choice.
  connect(this, &QAbstractItemView::pressed, this,
          [this](const QModelIndex& at) { choose(at.row()); });
}

void StatementGrid::showLines(std::vector<StatementLine> lines) {
  const StatementLine* was = chosenLine();
  // Copied before setLines, which destroys the line `was` points to. A movement has no cash row,
  // so a chosen movement is not chosen again after a refresh.
  const int cashRow = was ? was->row : -1;
  model_->setLines(std::move(lines));
  chosen_ = -1;
  if (cashRow >= 0) {
    chooseCashRow(cashRow);
  } else {
    clearSelection();
    Q_EMIT choiceChanged();
  }
}

// The pointer leads into the model's list and holds only until the next showLines.
const StatementLine* StatementGrid::chosenLine() const {
  const auto& lines = model_->lines();
  if (chosen_ < 0 || chosen_ >= static_cast<int>(lines.size())) return nullptr;
  return &lines[static_cast<size_t>(chosen_)];
}

void StatementGrid::chooseCashRow(int row) {
  const auto& lines = model_->lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Searched for, as the two positions differ: cash row 0 is the third line here when two
    // movements are older.
    if (lines[i].row == row) {
      choose(static_cast<int>(i));
      scrollTo(model_->index(static_cast<int>(i), 0));
      return;
    }
  }
  forgetChoice();
}

void StatementGrid::forgetChoice() { choose(-1); }

void StatementGrid::choose(int row) {
  chosen_ = row;
  // The highlight is drawn as a selection the view never changes by itself.
  setSelectionMode(QAbstractItemView::SingleSelection);
  // selectRow has no effect under NoSelection, so the mode is opened for this step and closed
  // again straight after.
  if (row >= 0) {
    selectRow(row);
  } else {
    clearSelection();
  }
  setSelectionMode(QAbstractItemView::NoSelection);
  // Comes last, so that a listener calling chosenLine gets the new choice; it is also emitted when
  // the same row is tapped again.
  Q_EMIT choiceChanged();
}

}  // namespace ledger
