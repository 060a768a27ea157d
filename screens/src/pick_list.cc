#include "screens/pick_list.h"

#include <QFont>
#include <QPalette>
#include <QScrollBar>

#include "pick_list_model.h"
#include "store/data_source.h"

namespace screens {

using store::DataSource;

namespace {

constexpr int kRowHeight = 56;  // pixels: a fingertip with room to spare
constexpr int kFontPoints = 18;
constexpr int kScrollBarWidth = 48;

// Black on white reads at 21:1; the entry chosen stands out as white on navy (16:1), in
// every state of the window, since the focus stays in the search box.
void SetReadableColours(QListView& list) {
  QPalette p = list.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Base, Qt::white);
    p.setColor(group, QPalette::Text, Qt::black);
    p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  list.setPalette(p);
  list.setAutoFillBackground(true);
  list.viewport()->setAutoFillBackground(true);
}

}  // namespace

struct PickList::Impl {
  DataSource& source;
  PickListModel* model;
};

PickList::PickList(DataSource& source, const QString& displayField, QWidget* parent)
    : QListView(parent),
      d_(std::make_unique<Impl>(Impl{source, new PickListModel(source, displayField, this)})) {
  setModel(d_->model);
  d_->model->setRowHeight(kRowHeight);
  // Every row the same height: the view never asks 100,000 rows for their size, and one
  // pass lays them all out at once (positions only), so a row can be scrolled to at once.
  setUniformItemSizes(true);
  setLayoutMode(QListView::SinglePass);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFont(QFont(QStringLiteral("Times New Roman"), kFontPoints));
  SetReadableColours(*this);
  verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(kScrollBarWidth));
  connect(this, &QListView::clicked, this, [this] { Q_EMIT touched(); });
  // As a model reset leaves the view: nothing selected, nothing current, scrolled as it was.
  connect(d_->model, &PickListModel::reopenedInPlace, this, [this] {
    selectionModel()->reset();
    viewport()->update();
  });
  connect(d_->model, &PickListModel::textsChanged, viewport(), qOverload<>(&QWidget::update));
  connect(this, &QListView::doubleClicked, this, [this] { Q_EMIT chosen(); });
  hide();
}

PickList::~PickList() = default;

QString PickList::displayField() const { return d_->model->displayField(); }
void PickList::setDisplayField(const QString& column) { d_->model->setDisplayField(column); }
DataSource& PickList::dataSource() const { return d_->source; }

int PickList::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

QString PickList::selectedText() const { return d_->model->textAt(selectedRow()); }

void PickList::setSelectedRow(int row) {
  const QModelIndex index = d_->model->index(row);
  if (!index.isValid()) {
    selectionModel()->clear();
    return;
  }
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index, QAbstractItemView::EnsureVisible);
}

void PickList::setSelectedText(const QString& text) { setSelectedRow(d_->model->findText(text)); }

}  // namespace screens
