/*
 * Builds the design's control names from the enumerations, so callers never spell them out.
 * Panels, search boxes and close buttons take the screen's own index, keys their element number.
 */
#include "screens/design_names.h"

#include "toolkit/design.h"

namespace screens::names {
namespace {

// The label beside each panel's search box does not share the panel's index.
const char* const kSearchLabels[kScreenCount] = {"Label0(6)", "Label1(7)", "Label1(6)",
                                                 "Label1(8)", "Label1(9)", "Label1(10)"};

}  // namespace

QString Panel(Screen screen) { return toolkit::Indexed(QStringLiteral("Frame1"), IndexOf(screen)); }
QString SearchBox(Screen screen) {
  return toolkit::Indexed(QStringLiteral("KlvTxt"), IndexOf(screen));
}
// The table is read by the screen's index with no range check, so its entries must stay in the
// order of the screens.
QString SearchLabel(Screen screen) { return QString::fromLatin1(kSearchLabels[IndexOf(screen)]); }
QString CloseButton(Screen screen) {
  return toolkit::Indexed(QStringLiteral("ExitCmd"), IndexOf(screen));
}
QString Key(int element) { return toolkit::Indexed(QStringLiteral("Label8"), element); }
// The list picks the array and the step's numeric value the element, so renumbering the steps
// would change the names.
QString StepButton(ListKind list, Step step) {
  return toolkit::Indexed(
      list == ListKind::kAccounts ? QStringLiteral("UpCmd0") : QStringLiteral("UpCmd1"),
      static_cast<int>(step));
}
QString List(ListKind list) {
  return list == ListKind::kAccounts ? QStringLiteral("CariDBList") : QStringLiteral("StokDBList");
}

}  // namespace screens::names
