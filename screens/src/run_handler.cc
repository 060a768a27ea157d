#include "screens/run_handler.h"

#include <exception>

#include "store/record_set.h"
#include "store/store_error.h"
#include "toolkit/handler_seam.h"
#include "toolkit/ui.h"

namespace screens {

void RunHandler(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const store::StoreError& e) {
    store::CancelAllPendingUpdates();
    toolkit::ShowMessage(parent, e.message());
  } catch (const std::exception& e) {
    // Nothing of the program's own throws anything else; should a library do so, the
    // handler stops the same way instead of ending the program with the data half-edited.
    store::CancelAllPendingUpdates();
    toolkit::ShowMessage(parent, toolkit::UnexpectedFailureMessage(e));
  }
}

void InstallRunHandlerAsSeam() { toolkit::InstallHandlerSeam(&RunHandler); }

}  // namespace screens
