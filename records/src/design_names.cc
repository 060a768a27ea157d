/*
 * Derives a field box's object name from its column, under Text0 for customers and Text1 for
 * stock.
 */
#include "records/design_names.h"

#include "toolkit/design.h"

namespace records::names {

QString CustomerBox(int column) { return toolkit::Indexed(QStringLiteral("Text0"), column); }
QString StockBox(int column) { return toolkit::Indexed(QStringLiteral("Text1"), column); }

}  // namespace records::names
