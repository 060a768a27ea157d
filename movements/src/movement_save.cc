#include "movement_save.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "movement_panel.h"
#include "number_text.h"
#include "screens/screen_host.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "taken_stock_item.h"
#include "toolkit/click_label.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

namespace stok = store::stok;
namespace stokhareket = store::stokhareket;

// The displayed text, handed to the store; a trailing decimal comma ("12,") is dropped so the
// store reads it as the number it shows.
QString Stored(const QString& shown) {
  if (shown.endsWith(u',') && store::ReadTurkishNumber(shown, kBoxNumber)) return shown.chopped(1);
  return shown;
}

double Total(const store::RecordSet& set, int ordinal) {
  const QVariant v = set.Field(ordinal);
  return v.isNull() ? 0.0 : v.toDouble();  // an empty total counts as 0
}

// By name: a file made before the movements named their item has no such column.
void SetStockCode(store::RecordSet& set, const QString& code) {
  const int ordinal = set.FieldOrdinal(stokhareket::kStokKodName);
  if (ordinal >= 0) set.SetField(ordinal, code);
}

}  // namespace

bool StoreMovementLine(screens::ScreenHost& host, const MovementPanel& panel,
                       const TakenStockItem& item, const QDateTime& now) {
  QWidget* window = host.window();
  if (panel.box[kAccountBox]->text().isEmpty()) {
    toolkit::ShowMessage(window, QStringLiteral("Önce satırın cari hesabını seçin."));
    return false;
  }
  const std::optional<double> quantity =
      store::ReadTurkishNumber(panel.box[kQuantityBox]->text(), kBoxNumber);
  if (!quantity) {
    toolkit::ShowMessage(window, QStringLiteral("Miktar bir sayı olmalı."));
    return false;
  }
  store::RecordSet* stock = item.locate();
  const std::shared_ptr<store::RecordSet> movements = host.dataStokHar().Recordset();
  if (panel.box[kItemBox]->text().isEmpty() || !stock || !movements) {
    toolkit::ShowMessage(window, QStringLiteral("Önce satırın stok kartını seçin."));
    return false;
  }

  host.keyboardPanel()->hide();
  toolkit::SetBackColor(panel.label[kItemSelector], toolkit::colour::kYellow);
  const bool sale = panel.kind->text() == QStringLiteral("Satış");

  store::TransactionScope transaction(host.dataStokHar());
  movements->AddNew();
  // The five boxes stand in the order of the row's first columns: account, item, quantity,
  // price, cost.
  static_assert(kAccountBox == stokhareket::kCariUnvan && kItemBox == stokhareket::kStokAd &&
                kQuantityBox == stokhareket::kMiktar && kPriceBox == stokhareket::kFiyat &&
                kCostBox == stokhareket::kGFiyat);
  for (int i = kAccountBox; i <= kCostBox; ++i)
    movements->SetField(i, Stored(panel.box[i]->text()));
  movements->SetField(stokhareket::kTutar, Stored(panel.label[kAmountLabel]->text()));
  movements->SetField(stokhareket::kTarih, now.addMSecs(-now.time().msec()));
  movements->SetField(stokhareket::kSatis, sale ? 1 : 0);
  SetStockCode(*movements, item.code());
  movements->Update();

  stock->Edit();
  stock->SetField(stok::kMaliyet, Stored(panel.box[kCostBox]->text()));
  stock->SetField(stok::kFiyat, Stored(panel.box[kPriceBox]->text()));
  // The running total grows from the row as stored inside the transaction, so a sale saved
  // meanwhile by another program is added to, never overwritten; Adet then follows the
  // totals as written.
  stock->AddToField(sale ? stok::kSatisMiktar : stok::kAlisMiktar, *quantity);
  stock->Update();
  const double bought = Total(*stock, stok::kAlisMiktar);
  const double sold = Total(*stock, stok::kSatisMiktar);
  stock->Edit();
  stock->SetField(stok::kAdet, bought > sold ? bought - sold : sold - bought);
  stock->Update();
  transaction.Commit();
  return true;
}

bool DeleteMovementRow(screens::ScreenHost& host) {
  const std::shared_ptr<store::RecordSet> set = host.dataStokHar().Recordset();
  if (!set || set->RecordCount() == 0 || set->AbsolutePosition() < 0 || set->EOF() || set->BOF()) {
    return false;  // no current row
  }
  set->Delete();
  // Moving on in an emptied set would report that no record is current, after a delete
  // that succeeded.
  if (set->RecordCount() > 0) set->MoveNext();
  return true;
}

}  // namespace movements
