#include "movement_grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "grid_columns.h"
#include "grid_layout.h"
#include "movement_table_model.h"
#include "movements/design_names.h"
#include "screens/touch_grid.h"
#include "store/data_source.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

constexpr int kRowPadding = 2;  // pixels above and below a row's text, with its grid line
constexpr int kTouchHeight = screens::kTouchRowHeight;

}  // namespace

MovementGrid::MovementGrid(store::DataSource& source, QString applicationFolder, QWidget* parent)
    : QTableView(parent),
      source_(source),
      folder_(std::move(applicationFolder)),
      columns_(new GridColumns(this)),
      rows_(new MovementTableModel(source, *columns_, this)) {
  setObjectName(names::kGrid);
  setModel(rows_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  screens::SetTouchGridLook(*this);
  verticalHeader()->hide();  // no record selector
  // One height for every row (applyFonts): no row is asked for its size, so a set of any
  // length costs the rows in view. Nothing here may size rows or columns to their contents.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->viewport()->installEventFilter(this);
  horizontalHeader()->setMinimumHeight(kTouchHeight);

  connect(columns_, &GridColumns::columnChanged, this, &MovementGrid::applyColumn);
  connect(columns_, &GridColumns::fontsChanged, this, &MovementGrid::applyFonts);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &MovementGrid::onSectionResized);
  // More or fewer rows may bring or take away the scroll bar, and the current record's row
  // may have moved.
  connect(rows_, &MovementTableModel::rowsRenumbered, this, [this] {
    fitColumns();
    followCurrentRecord();
  });
  connect(&source_, &store::DataSource::repositioned, this, &MovementGrid::followCurrentRecord);
  // The chosen row keeps its place among rows put back or taken away before it; deleted,
  // it is chosen no more (the row after it takes its place, unchosen).
  connect(&source_, &store::DataSource::rowAboutToBeRemoved, this, [this](int row) {
    if (row == chosenRow_) forgetChoice();
    if (row < chosenRow_) --chosenRow_;
  });
  connect(&source_, &store::DataSource::rowAboutToBeInserted, this, [this](int row) {
    if (chosenRow_ >= 0 && row <= chosenRow_) ++chosenRow_;
  });
  connect(this, &QAbstractItemView::pressed, this, &MovementGrid::onRowTapped);
  // Scrolling may take the chosen row out of view, or bring it back.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MovementGrid::choiceChanged);
  applyFonts();
  for (int i = 0; i < columns_->columnCount(); ++i) applyColumn(i);
}

MovementGrid::~MovementGrid() = default;

void MovementGrid::LoadGridLayout() { movements::LoadGridLayout(*columns_, folder_); }

void MovementGrid::SaveGridLayout() { movements::SaveGridLayout(*columns_, folder_); }

void MovementGrid::applyColumn(int i) {
  const GridColumn& c = columns_->column(i);
  applying_ = true;
  setColumnHidden(i, !c.visible);
  if (c.visible) setColumnWidth(i, toolkit::Px(c.width));
  applying_ = false;
  fitColumns();
}

void MovementGrid::applyFonts() {
  setFont(columns_->cellFont());
  horizontalHeader()->setFont(columns_->headFont());
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(
      std::max(QFontMetrics(columns_->cellFont()).height() + 2 * kRowPadding, kTouchHeight));
  fitColumns();
}

void MovementGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  rows_->startShowing();
  followCurrentRecord();
}

void MovementGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  fitColumns();
  Q_EMIT choiceChanged();
}

bool MovementGrid::rowsNeedScrolling() const {
  const int header =
      std::max(horizontalHeader()->minimumHeight(), horizontalHeader()->sizeHint().height());
  const int rowRoom = height() - 2 * frameWidth() - header;
  return rows_->rowCount() * verticalHeader()->defaultSectionSize() > rowRoom;
}

void MovementGrid::fitColumns() {
  if (headerPressed_) return;  // the user's drag shows the widths it makes
  int total = 0;
  int last = -1;
  for (int i = 0; i < columns_->columnCount(); ++i) {
    if (!columns_->column(i).visible) continue;
    total += toolkit::Px(columns_->column(i).width);
    last = i;
  }
  if (last < 0) return;
  const int bar = rowsNeedScrolling() ? verticalScrollBar()->sizeHint().width() : 0;
  const int overflow = total - (width() - 2 * frameWidth() - bar);
  const int shown = toolkit::Px(columns_->column(last).width);
  // Columns wider than the grid itself were the user's choice: they scroll.
  const bool onlyTheBar = bar > 0 && overflow > 0 && overflow <= bar && shown > overflow;
  const bool was = applying_;
  applying_ = true;
  setColumnWidth(last, onlyTheBar ? shown - overflow : shown);
  applying_ = was;
}

void MovementGrid::onSectionResized(int i, int oldPx, int newPx) {
  if (applying_ || !headerPressed_ || newPx == 0) return;  // code, or a column being hidden
  const bool was = applying_;
  applying_ = true;
  columns_->setWidth(i, static_cast<float>(newPx * toolkit::kTwipsPerPixel));
  applying_ = was;
  resizedByUser_ = true;
}

bool MovementGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == horizontalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        headerPressed_ = true;
        break;
      case QEvent::MouseButtonRelease:
        // The drag's last move has set the width; the release only ends it.
        headerPressed_ = false;
        if (resizedByUser_) {
          resizedByUser_ = false;
          SaveGridLayout();
        }
        break;
      default:
        break;
    }
  }
  return QTableView::eventFilter(watched, event);
}

// The highlight marks the chosen row only; any other move of the current record (a new
// set opening on its first row, the row after a deleted one) ends the choice.
void MovementGrid::followCurrentRecord() {
  const int row = chosenRow();
  if (row < 0) forgetChoice();
  following_ = true;
  if (row >= 0) {
    selectRow(row);
  } else {
    clearSelection();
  }
  following_ = false;
  Q_EMIT choiceChanged();
}

void MovementGrid::chooseCurrent() {
  const std::shared_ptr<store::RecordSet> set = source_.Recordset();
  int row = -1;
  if (set) store::IgnoreErrors([&] { row = set->AbsolutePosition(); });
  forgetChoice();
  if (row >= 0 && row < rows_->rowCount()) {
    chosenSet_ = set;
    chosenRow_ = row;
  }
  followCurrentRecord();
  if (chosenRow_ < 0) return;
  // The rows just inserted are laid out first, so the scroll bar reaches the chosen one.
  executeDelayedItemsLayout();
  for (int column = 0; column < columns_->columnCount(); ++column) {
    if (isColumnHidden(column)) continue;
    scrollTo(rows_->index(chosenRow_, column), QAbstractItemView::EnsureVisible);
    break;
  }
  Q_EMIT choiceChanged();
}

int MovementGrid::chosenRow() const {
  if (!chosenSet_ || chosenSet_ != source_.Recordset()) return -1;
  int row = -1;
  store::IgnoreErrors([&] { row = chosenSet_->AbsolutePosition(); });
  return row >= 0 && row == chosenRow_ && row < rows_->rowCount() ? row : -1;
}

QRect MovementGrid::chosenRowInView() const {
  const int row = chosenRow();
  if (row < 0 || !isVisible()) return {};
  const int top = rowViewportPosition(row);
  const int height = rowHeight(row);
  if (top < 0 || height <= 0 || top + height > viewport()->height()) return {};
  return QRect(0, top, viewport()->width(), height);
}

QItemSelectionModel::SelectionFlags MovementGrid::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  return following_ ? QTableView::selectionCommand(index, event) : QItemSelectionModel::NoUpdate;
}

void MovementGrid::forgetChoice() {
  chosenSet_.reset();
  chosenRow_ = -1;
}

void MovementGrid::onRowTapped(const QModelIndex& index) {
  if (following_ || !index.isValid()) return;
  const std::shared_ptr<store::RecordSet> set = source_.Recordset();
  if (!set) return;
  chosenSet_ = set;
  chosenRow_ = index.row();
  bool moved = false;
  store::IgnoreErrors([&] {
    set->SetAbsolutePosition(index.row());  // the grid follows, keeping the choice
    moved = true;
  });
  if (!moved) {
    forgetChoice();
    followCurrentRecord();
  }
}

}  // namespace movements
