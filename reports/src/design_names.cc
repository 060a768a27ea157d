/*
 * Builds button names from enumerator values: kStockStatus gives "Cmd2(1)", so reordering an enum
 * renames buttons.
 */
#include "reports/design_names.h"

namespace reports::names {

QString ReportButton(ReportKind kind) {
  return QStringLiteral("Cmd2(%1)").arg(static_cast<int>(kind));
}

QString RangeButton(NamedRange range) {
  return QStringLiteral("AralikCmd(%1)").arg(static_cast<int>(range));
}

}  // namespace reports::names
