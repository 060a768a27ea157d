#include "movement_save.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include "movement_panel.h"
#include "number_text.h"
#include "screens/screen_host.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/value_text.h"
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

// What a movement row did to its item: `known` when it names an item code and holds a
// quantity and a line kind, so that a delete can take it back.
struct LineEffect {
  bool known = false;
  QString code;
  double quantity = 0;
  bool sale = false;
};

LineEffect EffectOf(store::RecordSet& set) {
  LineEffect line;
  const int codeOrdinal = set.FieldOrdinal(stokhareket::kStokKodName);
  if (codeOrdinal < 0) return line;
  line.code = store::ValueText(set.Field(codeOrdinal));
  const QVariant quantity = set.Field(stokhareket::kMiktar);
  const QVariant kind = set.Field(stokhareket::kSatis);
  line.quantity = quantity.toDouble();
  line.sale = kind.toDouble() != 0;
  line.known = !line.code.isEmpty() && !quantity.isNull() && !kind.isNull();
  return line;
}

QString MessageManyItems(const QString& code) {
  return QStringLiteral("\"%1\" kodlu birden çok stok kartı var; satır silinmedi.").arg(code);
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

  store::TransactionScope transaction({movements.get(), stock});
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
  // The totals and the quantity on hand grow from the row as stored inside the transaction,
  // so a sale saved meanwhile by another program is added to, never overwritten, and a
  // quantity on hand counted before this program (opening stock) is kept: a sale lowers it,
  // a purchase raises it, and an item sold beyond its stock shows a negative quantity.
  stock->AddToField(sale ? stok::kSatisMiktar : stok::kAlisMiktar, *quantity);
  stock->AddToField(stok::kAdet, sale ? -*quantity : *quantity);
  stock->Update();
  transaction.Commit();
  return true;
}

DeleteOutcome DeleteMovementRow(screens::ScreenHost& host) {
  const std::shared_ptr<store::RecordSet> set = host.dataStokHar().Recordset();
  if (!set || set->RecordCount() == 0 || set->AbsolutePosition() < 0 || set->AtEOF() ||
      set->AtBOF()) {
    return DeleteOutcome::kNothing;  // no current row
  }
  const LineEffect line = EffectOf(*set);
  store::DataSource item(QStringLiteral("DeletedLineItem"), host.tableCache());
  std::shared_ptr<store::RecordSet> items;
  if (line.known) {
    item.setDatabaseName(host.dataStok().DatabaseName());
    item.setRecordSource({stok::kTable, {}, false, stok::kStokKodName, line.code});
    item.Refresh();
    items = item.Recordset();
    if (items->RecordCount() > 1) {
      toolkit::ShowMessage(host.window(), MessageManyItems(line.code));
      return DeleteOutcome::kNothing;
    }
  }
  const bool reversed = items && items->RecordCount() == 1;

  store::TransactionScope transaction({set.get(), items.get()});
  if (reversed) {
    items->MoveFirst();
    items->Edit();
    items->AddToField(line.sale ? stok::kSatisMiktar : stok::kAlisMiktar, -line.quantity);
    items->AddToField(stok::kAdet, line.sale ? line.quantity : -line.quantity);
    items->Update();
  }
  set->Delete();
  transaction.Commit();
  // Moving on in an emptied set would report that no record is current, after a delete
  // that succeeded.
  if (set->RecordCount() > 0) set->MoveNext();
  return reversed ? DeleteOutcome::kDeleted : DeleteOutcome::kDeletedTotalsKept;
}

}  // namespace movements
