// The controls of the report screen's panel at their design places, with their object names
// (reports/design_names.h): the account's code box and title, the two date boxes, the range
// buttons, one button per report, "PDF" and "CSV", and the area that shows the report made
// (heading, grid, chart) over the keyboard's place. The panel's search box, its " Arama"
// label and its close button belong to the host of the screens.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "reports/date_range.h"
#include "reports/report.h"

class QLabel;
class QPushButton;
class QTableView;

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace reports {

class ReportTableModel;

// The chart of the report shown, drawn by the reports' one bar-chart painter.
class ChartView : public QWidget {
 public:
  using QWidget::QWidget;
  void setReport(std::shared_ptr<const Report> report);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<const Report> report_;
};

struct ReportPanel {
  toolkit::TextBox* accountCode = nullptr;  // Text2(0), filled by a take
  QLabel* accountTitle = nullptr;
  toolkit::TextBox* from = nullptr;
  toolkit::TextBox* to = nullptr;
  std::array<QPushButton*, 4> ranges{};   // by NamedRange
  std::array<QPushButton*, 5> reports{};  // by ReportKind
  QPushButton* pdf = nullptr;
  QPushButton* csv = nullptr;
  QWidget* view = nullptr;  // heading, grid and chart together
  QLabel* heading = nullptr;
  QTableView* grid = nullptr;
  ReportTableModel* model = nullptr;
  ChartView* chart = nullptr;
};

ReportPanel BuildReportPanel(QWidget* panel);

// Shows `report` in the view: the heading, the grid (its summary lines across the whole
// width) and, for a report with bars, the chart beside the grid.
void ShowReport(ReportPanel& panel, std::shared_ptr<const Report> report);

}  // namespace reports
