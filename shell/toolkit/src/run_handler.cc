#include <exception>

#include "store/store_error.h"
#include "toolkit/ui.h"

// Declared with the record sets; repeated here so the toolkit needs no more of the store.
namespace store {
void CancelAllPendingUpdates();
}  // namespace store

namespace ui {

void RunHandler(QWidget* parent, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const store::StoreError& e) {
    store::CancelAllPendingUpdates();
    ShowMessage(parent, e.message());
  } catch (const std::exception& e) {
    // Nothing of the program's own throws anything else; should a library do so, the
    // handler stops the same way instead of ending the program with the data half-edited.
    store::CancelAllPendingUpdates();
    ShowMessage(parent, QStringLiteral("Beklenmeyen bir hata oluştu: %1")
                            .arg(QString::fromLocal8Bit(e.what())));
  }
}

}  // namespace ui
