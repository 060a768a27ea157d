#include "movement_save.h"

#include <QDateTime>

#include "screens/number_box.h"
#include "screens/held_record.h"
#include "screens/screen_host.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/value_text.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

namespace stok = store::stok;
namespace stokhareket = store::stokhareket;

// The displayed text, handed to the store; a trailing decimal comma ("12,") is dropped so the
// store reads it as the number it shows.
QString Stored(const QString& shown) {
  if (shown.endsWith(u',') && store::ReadTurkishNumber(shown, screens::kBoxNumber))
    return shown.chopped(1);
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

SaveOutcome Refused(const QString& message) {
  return {SaveOutcome::Kind::kRefused, message, std::nullopt};
}

// Appends the line and edits the item, all or nothing.
void StoreLine(store::RecordSet& movements, store::RecordSet& stock, const MovementLine& line,
               double quantity, const QDateTime& now) {
  store::TransactionScope transaction({&movements, &stock});
  AppendMovementRow(movements, stock,
                    {Stored(line.account), Stored(line.item), Stored(line.quantity),
                     Stored(line.price), Stored(line.cost), Stored(line.amount)},
                    line.sale, now);
  stock.Edit();
  stock.SetField(stok::kMaliyet, Stored(line.cost));
  stock.SetField(stok::kFiyat, Stored(line.price));
  AddLineToTotal(stock, quantity, line.sale);
  // The quantity on hand grows from the row as stored inside the transaction, as the
  // totals do, so a sale saved meanwhile by another program is added to, never
  // overwritten, and a quantity on hand counted before this program (opening stock) is
  // kept: a sale lowers it, a purchase raises it, and an item sold beyond its stock shows a
  // negative quantity.
  stock.AddToField(stok::kAdet, line.sale ? -quantity : quantity);
  stock.Update();
  transaction.Commit();
}

}  // namespace

void AppendMovementRow(store::RecordSet& movements, store::RecordSet& stock,
                       const MovementRowValues& values, bool sale, const QDateTime& now) {
  movements.AddNew();
  // The row's first columns, in the order of the panel's boxes.
  static_assert(stokhareket::kCariUnvan == 0 && stokhareket::kStokAd == 1 &&
                stokhareket::kMiktar == 2 && stokhareket::kFiyat == 3 && stokhareket::kGFiyat == 4);
  const QVariant* texts[] = {&values.account, &values.item, &values.quantity, &values.price,
                             &values.cost};
  for (int i = 0; i < 5; ++i) movements.SetField(i, *texts[i]);
  movements.SetField(stokhareket::kTutar, values.amount);
  movements.SetField(stokhareket::kTarih, now.addMSecs(-now.time().msec()));
  movements.SetField(stokhareket::kSatis, sale ? 1 : 0);
  SetStockCode(movements, store::ValueText(stock.Field(stok::kStokKod)));
  movements.Update();
}

void AddLineToTotal(store::RecordSet& stock, double quantity, bool sale) {
  // Added to the total as stored inside the transaction: another program's line saved
  // meanwhile is counted too.
  stock.AddToField(sale ? stok::kSatisMiktar : stok::kAlisMiktar, quantity);
}

SaveOutcome SaveMovementLine(store::DataSource& dataStokHar, const MovementLine& line,
                             const screens::HeldRecord& item, const QDateTime& now) {
  if (line.account.isEmpty()) return Refused(QStringLiteral("Önce satırın cari hesabını seçin."));
  const std::optional<double> quantity =
      store::ReadTurkishNumber(line.quantity, screens::kBoxNumber);
  if (!quantity) return Refused(QStringLiteral("Miktar bir sayı olmalı."));
  store::RecordSet* stock = item.locate();
  const std::shared_ptr<store::RecordSet> movements = dataStokHar.Recordset();
  if (line.item.isEmpty() || !stock || !movements)
    return Refused(QStringLiteral("Önce satırın stok kartını seçin."));
  try {
    StoreLine(*movements, *stock, line, *quantity, now);
  } catch (const store::StoreError& e) {
    movements->CancelUpdate();
    stock->CancelUpdate();
    return {SaveOutcome::Kind::kFailed, e.message(), e};
  }
  return {};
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
    AddLineToTotal(*items, -line.quantity, line.sale);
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
