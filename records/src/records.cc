#include "records/records.h"

#include <QPushButton>

#include "screens/pick_list.h"

#include "customer_screen.h"
#include "record_search.h"
#include "stock_screen.h"

namespace records {

void InstallRecordScreens(screens::ScreenHost& host) {
  // Like the keys, the lists take no focus: a touch on an entry leaves the focus, and with it
  // the keyboard's target, where it was (hiding a focused list would hand the focus to some
  // field box and run its focus rule in the middle of a take).
  host.cariList().setFocusPolicy(Qt::NoFocus);
  host.stokList().setFocusPolicy(Qt::NoFocus);
  // All three are children of the main window, which deletes them.
  auto* customer = new CustomerScreen(host);
  auto* stock = new StockScreen(host);
  new RecordSearch(host, *customer, *stock);

  // Every screen opening clears all text boxes, so neither screen shows a record after it.
  host.addOpenHook([customer, stock](screens::Screen) {
    customer->Forget();
    stock->Forget();
  });
  if (QPushButton* exit = host.closeButton(screens::Screen::kCustomers))
    QObject::connect(exit, &QPushButton::clicked, customer, [customer] { customer->Forget(); });
  if (QPushButton* exit = host.closeButton(screens::Screen::kStockItems))
    QObject::connect(exit, &QPushButton::clicked, stock, [stock] { stock->Forget(); });
}

}  // namespace records
