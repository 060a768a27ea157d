// The handler seam of the screens: every event handler that traps no errors runs inside
// RunHandler. A store::StoreError stops it at the failing step, the pending AddNew/Edit of
// every record set of the host on the parent's window (ScreenDeck::tableCache) is cancelled
// and its Turkish message is shown; any other failure stops it
// the same way with a message saying something unexpected happened.
#pragma once

#include <functional>

class QWidget;

namespace screens {

void RunHandler(QWidget* parent, const std::function<void()>& handler);

// Makes RunHandler the seam of the handlers the toolkit starts by itself (typed changes,
// focus moved by a touch). The host of the screens installs it when it is built.
void InstallRunHandlerAsSeam();

}  // namespace screens
