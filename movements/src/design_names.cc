#include "movements/design_names.h"

#include "toolkit/design.h"

namespace movements::names {

QString Box(int element) { return toolkit::Indexed(QStringLiteral("Text4"), element); }
QString Label(int element) { return toolkit::Indexed(QStringLiteral("Label4"), element); }

}  // namespace movements::names
