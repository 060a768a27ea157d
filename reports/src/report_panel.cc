/*
 * Builds the report screen's controls once and later fills the result area with a finished report.
 * BuildReportPanel places the widgets and hands back plain pointers to them; their Qt parents own
 * them. ShowReport then divides the area between grid and chart and gives both the same shared
 * report. The view starts hidden and comes up with the first report shown.
 */
#include "report_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScroller>
#include <QTableView>

#include "reports/bar_chart.h"
#include "reports/design_names.h"
#include "report_table_model.h"
#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace reports {
namespace {

using toolkit::Twips;

// The view lies where the keyboard does, below the search box: the keyboard shows while a
// box is typed into and goes when a report is shown.
constexpr Twips kView{240, 5340, 14805, 5025};
// The strip the heading takes at the top of the view; grid and chart start below it.
constexpr int kHeadingTwips = 480;

// The screen's buttons take no focus: a tap leaves the keyboard's target in its box.
QPushButton* MakeButton(QWidget* panel, const QString& name, const QString& caption, Twips place) {
  QPushButton* b = toolkit::MakeButton(panel, name, caption, place);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

toolkit::TextBox* MakeDateBox(QWidget* panel, const QString& name, Twips place) {
  toolkit::TextBox* box = toolkit::MakeTextBox(panel, name, place, 10);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

}  // namespace

// Shares the report, so a later repaint still finds it after the caller has let go. Null empties
// the chart, and update() queues the repaint rather than painting at once.
void ChartView::setReport(std::shared_ptr<const Report> report) {
  report_ = std::move(report);
  update();
}

void ChartView::paintEvent(QPaintEvent*) {
  if (!report_) return;
  QPainter painter(this);
  QFont font = painter.font();
  font.setPointSize(10);
  painter.setFont(font);
  PaintBarChart(painter, QRectF(rect()), report_->chartTitle, report_->bars);
}

ReportPanel BuildReportPanel(QWidget* panel) {
  ReportPanel p;
  toolkit::MakeLabel(panel, QStringLiteral("Label2(0)"), QStringLiteral(" Cari Kod"),
                     {240, 540, 2055, 660});
  p.accountCode = toolkit::MakeTextBox(panel, names::kAccountCode, {2340, 540, 5145, 660}, 50);
  p.accountCode->setLocked(true);  // an account comes from the list its search shows
  p.pdf = MakeButton(panel, names::kPdf, QStringLiteral("PDF"), {7680, 150, 2415, 1065});
  p.csv = MakeButton(panel, names::kCsv, QStringLiteral("CSV"), {10170, 150, 2415, 1065});

  toolkit::MakeLabel(panel, QStringLiteral("Label2(1)"), QStringLiteral(" İlk Gün"),
                     {240, 1290, 2055, 660});
  p.from = MakeDateBox(panel, names::kFromBox, {2340, 1290, 2535, 660});
  toolkit::MakeLabel(panel, QStringLiteral("Label2(2)"), QStringLiteral(" Son Gün"),
                     {4965, 1290, 2055, 660});
  p.to = MakeDateBox(panel, names::kToBox, {7065, 1290, 2535, 660});
  p.accountTitle =
      toolkit::MakeLabel(panel, names::kAccountTitle, QString(), {9690, 1290, 5355, 660});
  p.accountTitle->hide();  // until an account is taken

  // The index serves as the NamedRange value, so those values must run from 0 to 3. Buttons are
  // 2415 wide at steps of 2490, which leaves gaps of 75 twips; the last starts at 7710.
  for (int i = 0; i < 4; ++i) {
    const auto range = static_cast<NamedRange>(i);
    p.ranges[size_t(i)] = MakeButton(panel, names::RangeButton(range), Caption(range),
                                     {240 + i * 2490, 2040, 2415, 900});
  }
  for (const ReportInfo& info : AllReports()) {
    const int i = static_cast<int>(info.kind);
    // Slot and place both follow the kind's value, not its position in the table, so the screen
    // can find a button by kind. The values must stay within the array's five slots.
    p.reports[size_t(i)] = MakeButton(panel, names::ReportButton(info.kind), info.title,
                                      {240 + i * 2955, 3030, 2880, 1065});
    // Two-word titles wrap onto two lines, which the screens' font would not fit.
    p.reports[size_t(i)]->setFont(toolkit::DesignFont(18));
  }

  p.view = new QWidget(panel);
  p.view->setObjectName(names::kView);
  toolkit::SetBackColor(p.view, toolkit::colour::kWhite);
  toolkit::PlaceTwips(p.view, kView.left, kView.top, kView.width, kView.height);
  p.heading = new QLabel(p.view);
  p.heading->setObjectName(names::kHeading);
  p.heading->setFont(toolkit::DesignFont(12, true));
  toolkit::PlaceTwips(p.heading, 60, 0, kView.width - 120, kHeadingTwips);
  p.grid = new QTableView(p.view);
  p.grid->setObjectName(names::kGrid);
  p.model = new ReportTableModel(p.grid);
  p.grid->setModel(p.model);
  p.grid->setFont(toolkit::DesignFont(11));
  p.grid->verticalHeader()->hide();
  // Rows get one fixed height; the columns are what ShowReport fits to their contents.
  p.grid->verticalHeader()->setDefaultSectionSize(toolkit::Px(450));
  p.grid->horizontalHeader()->setFont(toolkit::DesignFont(11, true));
  p.grid->horizontalHeader()->setStretchLastSection(true);
  p.grid->setSelectionMode(QAbstractItemView::NoSelection);
  p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Like the buttons, the grid leaves the focus in the box being typed into.
  p.grid->setFocusPolicy(Qt::NoFocus);
  // Scrolling by pixel lets the rows follow a dragging finger instead of jumping by whole rows.
  p.grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  p.grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A finger drags the rows as on a phone.
  QScroller::grabGesture(p.grid->viewport(), QScroller::LeftMouseButtonGesture);
  p.chart = new ChartView(p.view);
  p.chart->setObjectName(names::kChart);
  p.view->hide();
  return p;
}

// The grid's model and the chart hold the report from here on, until another report or null is
// set.
void ShowReport(ReportPanel& p, std::shared_ptr<const Report> report) {
  QString heading = report->title;
  if (!report->rangeText.isEmpty()) heading += QStringLiteral("   ·   ") + report->rangeText;
  heading += QStringLiteral("   ·   Hazırlanma: %1")
                 .arg(report->madeAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  p.heading->setText(heading);

  const bool chart = !report->chartTitle.isEmpty();
  // With a chart the grid gets two thirds: 9870 of 14805 twips. The chart starts 60 further on, at
  // 9930, and takes the remaining 4875.
  const int gridWidth = chart ? kView.width * 2 / 3 : kView.width;
  toolkit::PlaceTwips(p.grid, 0, kHeadingTwips, gridWidth, kView.height - kHeadingTwips);
  toolkit::PlaceTwips(p.chart, gridWidth + 60, kHeadingTwips, kView.width - gridWidth - 60,
                      kView.height - kHeadingTwips);
  p.chart->setVisible(chart);
  // Null for a report without bars also makes the chart drop the one it held before.
  p.chart->setReport(chart ? report : nullptr);

  // Spans belong to the view and go by row number, so the last report's would otherwise join cells
  // of the new one.
  p.grid->clearSpans();
  p.model->setReport(report);
  const int columns = int(report->columns.size());
  // The first summary row: with 10 rows and totals it is 11. The loop's end comes from the model,
  // which must therefore hold the new report already.
  const int first = report->rowCount() + (report->totals.empty() ? 0 : 1);
  for (int row = first; row < p.model->rowCount(); ++row) p.grid->setSpan(row, 0, 1, columns);
  p.grid->resizeColumnsToContents();
  p.grid->scrollToTop();
  p.view->show();
  // The keyboard shares this place and was perhaps raised last, so showing the view alone could
  // leave it covered.
  p.view->raise();
}

}  // namespace reports
