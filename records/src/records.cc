#include "records/records.h"

#include <QPushButton>

#include "screens/pick_list.h"

#include "customer_screen.h"
#include "record_search.h"
#include "stock_screen.h"

namespace records {

void InstallRecordScreens(screens::Form& form) {
  // Like the keys, the lists take no focus: a touch on an entry leaves the focus, and with it
  // the keyboard's target, where it was (hiding a focused list would hand the focus to some
  // field box and run its focus rule in the middle of a take).
  form.cariList().setFocusPolicy(Qt::NoFocus);
  form.stokList().setFocusPolicy(Qt::NoFocus);
  // All three are children of the main window, which deletes them.
  auto* customer = new CustomerScreen(form);
  auto* stock = new StockScreen(form);
  new RecordSearch(form, *customer, *stock);

  // Every screen opening clears all text boxes, so neither screen shows a record after it.
  form.addOpenHook([customer, stock](int) {
    customer->Forget();
    stock->Forget();
  });
  if (QPushButton* exit = form.closeButton(0))
    QObject::connect(exit, &QPushButton::clicked, customer, [customer] { customer->Forget(); });
  if (QPushButton* exit = form.closeButton(1))
    QObject::connect(exit, &QPushButton::clicked, stock, [stock] { stock->Forget(); });
}

}  // namespace records
