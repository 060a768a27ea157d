#include <QStringList>

#include "reports/report_files.h"
#include "store/turkish_number.h"

namespace reports {
namespace {

// A text a spreadsheet would take for a formula is written as text ("'=..."): a report
// shows what the files hold, it never runs it.
QString Harmless(const QString& text) {
  if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
    return QLatin1Char('\'') + text;
  return text;
}

QString Quoted(const QString& text) {
  if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString q = text;
  q.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// Numbers with every digit they have (no grouping), so a spreadsheet sums what the files hold.
QString CsvText(const QVariant& value, CellKind kind) {
  if (value.isNull()) return {};
  switch (kind) {
    case CellKind::kNumber:
    case CellKind::kCount:
      return store::FormatTurkishNumber(value.toDouble());
    case CellKind::kDay:
      return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case CellKind::kMoment:
      return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case CellKind::kText:
      break;
  }
  return Quoted(Harmless(value.toString()));
}

}  // namespace

QByteArray CsvOf(const Report& report) {
  // Written as UTF-8 line by line: the stock report's 100,000 lines are never held twice.
  QByteArray out("\xEF\xBB\xBF");
  const auto line = [&](const QStringList& cells) {
    out += cells.join(QLatin1Char(';')).toUtf8();
    out += "\r\n";
  };
  line({Quoted(Harmless(report.title)), report.rangeText,
        QStringLiteral("Hazırlanma: %1")
            .arg(report.madeAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))});
  line({});
  QStringList headers;
  for (const ReportColumn& c : report.columns) headers << c.header;
  line(headers);
  const auto row = [&](const QVariant* cells) {
    QStringList texts;
    for (size_t c = 0; c < report.columns.size(); ++c)
      texts << CsvText(cells[c], report.columns[c].kind);
    line(texts);
  };
  for (int r = 0; r < report.rowCount(); ++r) row(&report.cell(r, 0));
  if (!report.totals.empty()) {
    QStringList texts{Quoted(report.totals[0].toString())};
    for (size_t c = 1; c < report.columns.size(); ++c)
      texts << CsvText(report.totals[c], report.columns[c].kind);
    line(texts);
  }
  if (!report.summary.isEmpty()) line({});
  for (const QString& s : report.summary) line({Quoted(s)});
  return out;
}

}  // namespace reports
