/*
 * Lays a report out on A4 pages and paints them into a PDF held in memory. The lengths in Layout
 * serve both the page count and the painting, so PdfPageCount knows the total before a page is
 * drawn, as the footers need. PdfOf sets up the writer, then Paint takes one running line number
 * through the rows, the totals and the summary, page after page. Counting and painting must keep
 * using LineCount and LinesOn alike, or lines would be lost or blank pages added.
 */
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "reports/bar_chart.h"
#include "reports/report_files.h"

namespace reports {
namespace {

// The page in device units (300 dots an inch): A4 less 15 mm on every side. Every length
// below derives from these numbers alone, so the pages are counted without painting.
constexpr int kDpi = 300;
constexpr double kMarginMm = 15;
constexpr double kBodyPoints = 8;
constexpr double kTitlePoints = 14;
constexpr double kChartMm = 75;

constexpr double Dots(double mm) { return mm / 25.4 * kDpi; }
constexpr double PointDots(double points) { return points / 72.0 * kDpi; }

struct Layout {
  double width = Dots(210 - 2 * kMarginMm);
  double height = Dots(297 - 2 * kMarginMm);
  double row = PointDots(kBodyPoints) * 1.7;
  double title = PointDots(kTitlePoints) * 1.6;
  double header = title + row * 2;  // title, the range and time line, a blank
  double footer = row * 1.5;
  double chart = Dots(kChartMm) + row;

  // Lines of the table a page holds under its column headers.
  int LinesOn(int page, bool chart) const {
    // The last row taken off is the one for the column headers. With these sizes about 2805 dots
    // remain and a row is 56.7, so a page holds 49 lines; the chart takes about 942 dots from the
    // first page, which leaves 32.
    double room = height - header - footer - row;
    if (page == 0 && chart) room -= this->chart;
    // At least one line a page keeps the loop in PdfPageCount moving toward its end.
    return std::max(1, int(room / row));
  }
};

bool HasChart(const Report& r) { return !r.chartTitle.isEmpty(); }

// The table's lines: its rows, the totals, then the summary.
int LineCount(const Report& r) {
  return r.rowCount() + (r.totals.empty() ? 0 : 1) + int(r.summary.size());
}

// Shares the width out by weight: a text and a number column weigh 3 and 2, so of 2126 dots they
// get about 1276 and 850. Each kind must add one weight, because the widths are looked up by
// column index.
std::vector<double> ColumnWidths(const Report& r, double width) {
  std::vector<double> weights;
  for (const ReportColumn& c : r.columns) {
    switch (c.kind) {
      case CellKind::kText:
        weights.push_back(3);
        break;
      case CellKind::kNumber:
        weights.push_back(2);
        break;
      case CellKind::kCount:
        weights.push_back(1.7);
        break;
      case CellKind::kDay:
        weights.push_back(1.6);
        break;
      case CellKind::kMoment:
        weights.push_back(2.4);
        break;
    }
  }
  double sum = 0;
  for (double w : weights) sum += w;
  for (double& w : weights) w = w / sum * width;
  return weights;
}

class PdfPainter {
 public:
  // widths_ is computed from l_, so l_ must stay declared before it.
  PdfPainter(const Report& r, QPainter& p) : r_(r), p_(p), widths_(ColumnWidths(r, l_.width)) {
    body_ = QFont(QStringLiteral("DejaVu Sans"));
    body_.setPointSizeF(kBodyPoints);
    bold_ = body_;
    bold_.setBold(true);
    title_ = bold_;
    title_.setPointSizeF(kTitlePoints);
  }

  void Paint(int pages) {
    int line = 0;
    const int lines = LineCount(r_);
    for (int page = 0; page < pages; ++page) {
      // The writer starts with its first page ready, so a new one is asked for from the second on.
      // The cast holds because PdfOf paints on a QPdfWriter.
      if (page > 0) static_cast<QPdfWriter*>(p_.device())->newPage();
      double y = Header();
      if (page == 0 && HasChart(r_)) {
        p_.setFont(body_);
        PaintBarChart(p_, QRectF(0, y, l_.width, Dots(kChartMm)), r_.chartTitle, r_.bars);
        y += l_.chart;
      }
      y = ColumnHeaders(y);
      // The line number runs on across pages: n ends the page, lines ends the table.
      for (int n = l_.LinesOn(page, HasChart(r_)); n > 0 && line < lines; --n, ++line) {
        Line(line, y);
        y += l_.row;
      }
      Footer(page, pages);
    }
  }

 private:
  double Header() {
    p_.setPen(Qt::black);
    p_.setFont(title_);
    p_.drawText(QRectF(0, 0, l_.width, l_.title), Qt::AlignLeft | Qt::AlignVCenter, r_.title);
    p_.setFont(body_);
    QString info = QStringLiteral("Hazırlanma: %1")
                       .arg(r_.madeAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (!r_.rangeText.isEmpty())
      info = QStringLiteral("Tarih aralığı: %1    %2").arg(r_.rangeText, info);
    p_.drawText(QRectF(0, l_.title, l_.width, l_.row), Qt::AlignLeft | Qt::AlignVCenter, info);
    return l_.header;
  }

  double ColumnHeaders(double y) {
    p_.setFont(bold_);
    p_.fillRect(QRectF(0, y, l_.width, l_.row), QColor(0xe0, 0xe0, 0xe0));
    double x = 0;
    for (size_t c = 0; c < r_.columns.size(); ++c) {
      Cell(QRectF(x, y, widths_[c], l_.row), r_.columns[c].header, r_.columns[c].kind);
      x += widths_[c];
    }
    return y + l_.row;
  }

  void Line(int line, double y) {
    const QRectF whole(0, y, l_.width, l_.row);
    const int rows = r_.rowCount();
    if (line < rows) {
      // The fill comes before the text, which it would otherwise cover.
      if (r_.marked[size_t(line)]) p_.fillRect(whole, QColor(0xff, 0xd6, 0xd6));
      p_.setFont(body_);
      Cells(&r_.cell(line, 0), y);
      return;
    }
    line -= rows;
    if (!r_.totals.empty()) {
      if (line == 0) {
        p_.setFont(bold_);
        p_.setPen(QPen(Qt::black, 2));
        p_.drawLine(QPointF(0, y), QPointF(l_.width, y));
        Cells(r_.totals.data(), y);
        return;
      }
      --line;
    }
    p_.setFont(bold_);
    p_.drawText(whole.adjusted(l_.row * 0.2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                r_.summary[line]);
  }

  void Cells(const QVariant* cells, double y) {
    double x = 0;
    for (size_t c = 0; c < r_.columns.size(); ++c) {
      Cell(QRectF(x, y, widths_[c], l_.row), ShownText(cells[c], r_.columns[c].kind),
           r_.columns[c].kind);
      x += widths_[c];
    }
  }

  void Cell(const QRectF& box, const QString& text, CellKind kind) {
    const QRectF inner = box.adjusted(l_.row * 0.2, 0, -l_.row * 0.2, 0);
    // Measured for the PDF's device: metrics for the screen would cut the text at the wrong width.
    const QFontMetricsF fm(p_.font(), p_.device());
    const bool number = kind == CellKind::kNumber || kind == CellKind::kCount;
    p_.setPen(Qt::black);
    p_.drawText(inner, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                fm.elidedText(text, Qt::ElideRight, inner.width()));
  }

  void Footer(int page, int pages) {
    p_.setFont(body_);
    p_.setPen(Qt::black);
    p_.drawText(QRectF(0, l_.height - l_.row, l_.width, l_.row), Qt::AlignCenter,
                QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(pages));
  }

  const Report& r_;
  QPainter& p_;
  Layout l_;
  std::vector<double> widths_;
  QFont body_, bold_, title_;
};

}  // namespace

int PdfPageCount(const Report& report) {
  const Layout l;
  int lines = LineCount(report);
  int pages = 1;
  // For 100 lines without a chart, 51 remain after the first page and 2 after the second, which
  // makes three pages. A report with no lines still gets one.
  lines -= l.LinesOn(0, HasChart(report));
  while (lines > 0) {
    lines -= l.LinesOn(pages, HasChart(report));
    ++pages;
  }
  return pages;
}

QByteArray PdfOf(const Report& report) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kDpi);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Pelvora"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    PdfPainter(report, painter).Paint(PdfPageCount(report));
  }
  // The block above has ended the painter and then the writer, which completes the PDF, before the
  // bytes are taken.
  return buffer.data();
}

}  // namespace reports
