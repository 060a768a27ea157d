#include "store/record_source.h"

#include <QRegularExpression>

namespace store {

RecordSource RecordSource::FromStatement(const QString& statement) {
  const QString s = statement.simplified();
  static const QRegularExpression kName(QStringLiteral("^\\[?(\\w+)\\]?$"));
  if (const auto m = kName.match(s); m.hasMatch()) return Table(m.captured(1));
  // The one statement shape the screens use: every column of one table, in one order.
  static const QRegularExpression kSelect(
      QStringLiteral(
          "^select \\* from \\[?(\\w+)\\]?(?: order by \\[?(\\w+)\\]?(?: (asc|desc))?)?;?$"),
      QRegularExpression::CaseInsensitiveOption);
  if (const auto m = kSelect.match(s); m.hasMatch()) {
    RecordSource r = Table(m.captured(1));
    r.orderBy = m.captured(2);
    r.descending = m.captured(3).compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
    return r;
  }
  return {};
}

QString RecordSource::ToStatement() const {
  if (table.isEmpty()) return {};
  if (orderBy.isEmpty() && filterColumn.isEmpty()) return table;
  QString s = QStringLiteral("Select * From %1").arg(table);
  // The filter value is shown, never parsed back: it stays a value in the structure.
  if (!filterColumn.isEmpty())
    s += QStringLiteral(" Where %1 = <%2>").arg(filterColumn, filterValue);
  if (!orderBy.isEmpty()) {
    s += QStringLiteral(" Order By %1 %2")
             .arg(orderBy, descending ? QStringLiteral("Desc") : QStringLiteral("Asc"));
  }
  return s;
}

}  // namespace store
