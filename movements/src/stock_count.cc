#include "stock_count.h"

#include <QDateTime>
#include <cmath>

#include "screens/number_box.h"
#include "screens/held_record.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/value_text.h"

namespace movements {
namespace {

namespace stok = store::stok;
namespace stokhareket = store::stokhareket;

// Counts are kept exactly up to 15 significant digits, which is what a Double column holds;
// a larger count would be stored as another number.
constexpr double kLargestCount = 999'999'999'999'999.0;

SaveOutcome Refused(const QString& message) {
  return {SaveOutcome::Kind::kRefused, message, std::nullopt};
}

// Whether the item has a movement yet, as the file stores it under the scope's lock. A file
// whose movements name no item code cannot tell: its rows count as the item's.
bool HasMovements(store::RecordSet& movements, const QString& code) {
  if (movements.FieldOrdinal(stokhareket::kStokKodName) < 0) return true;
  return movements.TableHolds(stokhareket::kStokKodName, code);
}

QString UnchangedMessage(double onHand) {
  return QStringLiteral("Sayılan miktar eldekiyle aynı (%1); kaydedilecek bir fark yok.")
      .arg(screens::FormatAmount(onHand));
}

// Inside the scope: the item as stored now, the row and the item's new totals and Adet.
// Answers the refusal when the count changes nothing.
std::optional<QString> StoreCount(store::RecordSet& movements, store::RecordSet& stock,
                                  double count, const QDateTime& now) {
  store::TransactionScope transaction({&movements, &stock});
  stock.RereadCurrent();  // under the write lock: stays so until the commit
  const double onHand = stock.Field(stok::kAdet).toDouble();  // no value counts as 0
  if (count == onHand) return UnchangedMessage(onHand);       // the scope rolls back
  const QString code = store::ValueText(stock.Field(stok::kStokKod));
  const bool first = !HasMovements(movements, code);
  const bool sale = count < onHand;
  const double quantity = std::abs(count - onHand);
  const double cost = stock.Field(stok::kMaliyet).toDouble();  // no cost known: 0
  AppendMovementRow(movements, stock,
                    {first ? kCarriedOverTitle : kCountTitle, stock.Field(stok::kStokAd), quantity,
                     cost, cost, quantity * cost},
                    sale, now);
  stock.Edit();
  AddLineToTotal(stock, quantity, sale);
  // Set, not added: the row was read under this lock, so nobody's change is overwritten,
  // and the count is stored as typed rather than as Adet plus the difference, which can
  // differ from it in the last binary digit.
  stock.SetField(stok::kAdet, count);
  stock.Update();
  transaction.Commit();
  return std::nullopt;
}

}  // namespace

CountReading ReadCount(const QString& typed) {
  if (typed.trimmed().isEmpty()) return {std::nullopt, QStringLiteral("Sayılan miktarı yazın.")};
  const std::optional<double> count = store::ReadTurkishNumber(typed, screens::kBoxNumber);
  if (!count) return {std::nullopt, QStringLiteral("Sayılan miktar bir sayı olmalı.")};
  if (*count < 0) return {std::nullopt, QStringLiteral("Sayılan miktar eksi olamaz.")};
  if (*count > kLargestCount) {
    return {std::nullopt, QStringLiteral("Sayılan miktar çok büyük: en çok %1 olabilir.")
                              .arg(store::FormatTurkishNumber(kLargestCount, {true, 0}))};
  }
  return {*count + 0.0, {}};  // -0 typed is 0
}

SaveOutcome SaveStockCount(store::DataSource& dataStokHar, const QString& typed,
                           const screens::HeldRecord& item, const QDateTime& now) {
  store::RecordSet* stock = item.locate();
  const std::shared_ptr<store::RecordSet> movements = dataStokHar.Recordset();
  if (!stock || !movements) return Refused(QStringLiteral("Önce sayılan stok kartını seçin."));
  const CountReading reading = ReadCount(typed);
  if (!reading.count) return Refused(reading.refusal);
  try {
    if (const auto unchanged = StoreCount(*movements, *stock, *reading.count, now))
      return {SaveOutcome::Kind::kUnchanged, *unchanged, std::nullopt};
  } catch (const store::StoreError& e) {
    movements->CancelUpdate();
    stock->CancelUpdate();
    return {SaveOutcome::Kind::kFailed, e.message(), e};
  }
  return {};
}

}  // namespace movements
