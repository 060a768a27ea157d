#include "screens/run_handler.h"

#include <QWidget>
#include <exception>

#include "screens/screen_deck.h"
#include "store/table_cache.h"
#include "store/store_error.h"
#include "toolkit/handler_seam.h"
#include "toolkit/ui.h"

namespace screens {
namespace {

// The pending edits of the data sources of the host on the parent's window (none when the
// handler has no window, or its window holds no host of screens).
void CancelPendingUpdates(QWidget* parent) {
  if (!parent) return;
  if (auto* deck = parent->window()->findChild<ScreenDeck*>()) {
    deck->tableCache().CancelAllPendingUpdates();
  }
}

}  // namespace

void RunHandler(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const store::StoreError& e) {
    CancelPendingUpdates(parent);
    toolkit::ShowMessage(parent, e.message());
  } catch (const std::exception& e) {
    // Nothing of the program's own throws anything else; should a library do so, the
    // handler stops the same way instead of ending the program with the data half-edited.
    CancelPendingUpdates(parent);
    toolkit::ShowMessage(parent, toolkit::UnexpectedFailureMessage(e));
  }
}

void InstallRunHandlerAsSeam() { toolkit::InstallHandlerSeam(&RunHandler); }

}  // namespace screens
