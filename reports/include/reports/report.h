// A report as made: what it is, when it was made, its columns, its rows (aggregates of the
// data files, one pass over each table read), its totals and, for the reports that have one,
// the bars of its chart. The screen, the PDF and the CSV all show this one value, so they
// cannot disagree. Qt Core only.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <span>
#include <vector>

namespace reports {

enum class ReportKind {
  kDailySales,
  kStockStatus,
  kAccountBalances,
  kAccountStatement,
  kTopSellers
};

// What each report is called: its title ("Günlük Satış"), the command line's name
// ("gunluk-satis"), whether it is over a date range and whether it is of one account.
struct ReportInfo {
  ReportKind kind;
  const char* name;
  QString title;
  bool overRange;
  bool ofAccount;
  bool hasChart;
};
std::span<const ReportInfo> AllReports();
const ReportInfo& InfoOf(ReportKind kind);
std::optional<ReportKind> ReportNamed(const QString& name);

// Days, both included.
struct DateRange {
  QDate from, to;
};

struct ReportRequest {
  ReportKind kind = ReportKind::kDailySales;
  DateRange range;  // for the reports over a range
  QString account;  // the account's code, for the statement
};

// How a column's cells are held and shown: text; a number (double; shown "#,##0.00"); a count
// (double; shown "#,##0"); a day (QDate); a moment (QDateTime).
enum class CellKind { kText, kNumber, kCount, kDay, kMoment };

struct ReportColumn {
  QString header;
  CellKind kind = CellKind::kText;
};

struct Bar {
  QString label;
  double value = 0;
};

struct Report {
  ReportKind kind = ReportKind::kDailySales;
  QString title;      // "Cari Ekstre: C001 Ahmet Yılmaz" for one account
  QString account;    // that account's code
  QString rangeText;  // "01.12.2026 - 18.12.2026"; empty for a report of the moment
  QDateTime madeAt;   // when its files were read
  std::vector<ReportColumn> columns;
  // Row-major, columns.size() cells a row; a number cell holds a double, a null QVariant
  // shows as an empty cell.
  std::vector<QVariant> cells;
  std::vector<bool> marked;      // per row: shown marked (an item with negative stock)
  std::vector<QVariant> totals;  // one row under the table, empty when the report has none
  QStringList summary;           // lines under the totals ("Alacak toplamı: 1.234,00")
  QString chartTitle;            // empty: no chart
  std::vector<Bar> bars;

  int rowCount() const { return columns.empty() ? 0 : int(cells.size() / columns.size()); }
  const QVariant& cell(int row, int column) const {
    return cells[size_t(row) * columns.size() + size_t(column)];
  }
};

// A cell as the screen and the PDF show it: numbers "#,##0.00", counts "#,##0", days
// "dd.MM.yyyy", moments "dd.MM.yyyy HH:mm".
QString ShownText(const QVariant& value, CellKind kind);

}  // namespace reports
