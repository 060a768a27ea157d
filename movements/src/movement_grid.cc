#include "movement_grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include "grid_columns.h"
#include "grid_layout.h"
#include "movement_table_model.h"
#include "movements/design_names.h"
#include "store/data_source.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

constexpr int kRowPadding = 2;  // pixels above and below a row's text, with its grid line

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
  setStyleSheet(QStringLiteral(
      "QTableView { background-color: rgb(0,255,255); gridline-color: rgb(64,64,64); }"));
  verticalHeader()->hide();  // no record selector
  // One height for every row (applyFonts): no row is asked for its size, so a set of any
  // length costs the rows in view. Nothing here may size rows or columns to their contents.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->viewport()->installEventFilter(this);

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
  connect(this, &QAbstractItemView::pressed, this, &MovementGrid::onRowTapped);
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
  verticalHeader()->setDefaultSectionSize(QFontMetrics(columns_->cellFont()).height() +
                                          2 * kRowPadding);
  fitColumns();
}

void MovementGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  followCurrentRecord();
}

void MovementGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  fitColumns();
}

bool MovementGrid::rowsNeedScrolling() const {
  const int rowRoom = height() - 2 * frameWidth() - horizontalHeader()->sizeHint().height();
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

void MovementGrid::followCurrentRecord() {
  const std::shared_ptr<store::RecordSet> set = source_.Recordset();
  int row = -1;
  if (set) store::IgnoreErrors([&] { row = set->AbsolutePosition(); });
  // Rows past those fetched are fetched only for a grid in view (which then shows the
  // record); a hidden grid follows when it is shown, so the moves of a refresh at start-up
  // (to the last record and back) fetch nothing.
  if (row >= rows_->rowCount() && !isVisible()) row = -1;
  if (row >= rows_->rowCount()) rows_->fetchUpTo(row);  // renumbers: this runs again
  following_ = true;
  if (row >= 0 && row < rows_->rowCount()) {
    selectRow(row);
  } else {
    clearSelection();
  }
  following_ = false;
}

void MovementGrid::onRowTapped(const QModelIndex& index) {
  if (following_ || !index.isValid()) return;
  const std::shared_ptr<store::RecordSet> set = source_.Recordset();
  if (set) store::IgnoreErrors([&] { set->SetAbsolutePosition(index.row()); });
}

}  // namespace movements
