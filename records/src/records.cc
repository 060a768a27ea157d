#include "records/records.h"

#include "customer_screen.h"
#include "record_search.h"
#include "stock_screen.h"

namespace records {

void InstallRecordScreens(screens::ScreenHost& host) {
  // All three are children of the main window, which deletes them.
  auto* customer = new CustomerScreen(host);
  auto* stock = new StockScreen(host, customer->takenItemName());
  new RecordSearch(host, *customer, *stock, customer->takenItemName());

  // Every screen opening clears all text boxes, so neither screen shows a record after it.
  host.addOpenHook([customer, stock](screens::Screen) {
    customer->Forget();
    stock->Forget();
  });
  host.addCloseHook([customer, stock](screens::Screen closed) {
    customer->Close(closed == screens::Screen::kCustomers);
    stock->Close(closed == screens::Screen::kStockItems);
  });
}

}  // namespace records
