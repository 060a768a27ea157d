// The program's own record of which widget holds the focus. The platform delivers focus
// events only to an active window, and also when windows are activated or popups open; the
// record lets a focus request run its handlers at once and lets activation run none.
#pragma once

#include <QPointer>
#include <QWidget>

namespace toolkit::detail {

// The widget whose focus-gained handlers ran last and whose focus-lost ones have not.
QPointer<QWidget>& LogicalFocus();
// True while RequestFocus moves the platform's focus: the events it causes run no handlers.
bool& MovingFocus();

}  // namespace toolkit::detail
