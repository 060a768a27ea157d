/*
 * Joins the text box and label base names of both screens to an element number through
 * toolkit::Indexed; callers pass the number alone.
 */
#include "movements/design_names.h"

#include "toolkit/design.h"

namespace movements::names {

QString Box(int element) { return toolkit::Indexed(QStringLiteral("Text4"), element); }
QString Label(int element) { return toolkit::Indexed(QStringLiteral("Label4"), element); }

QString CountBox(int element) { return toolkit::Indexed(QStringLiteral("Text5"), element); }
QString CountLabel(int element) { return toolkit::Indexed(QStringLiteral("Label5"), element); }

}  // namespace movements::names
