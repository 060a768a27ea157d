/*
 * Checks the amount typed for a cash line and writes the line through a record set, each write
 * being a start call, the fields and a closing Update.
 */
#include "cash_line.h"

#include "screens/number_box.h"
#include "store/columns.h"
#include "store/record_set.h"

namespace ledger {

namespace col = store::carihareket;

AmountRead ReadAmount(const QString& text) {
  const std::optional<double> value = store::ReadTurkishNumber(text, screens::kBoxNumber);
  if (!value) return {std::nullopt, QStringLiteral("Tutar bir sayı değil: \"%1\".").arg(text)};
  // The direction of the money lives in the Tahsilat flag, so a negative amount would reverse the
  // line's effect on the balance.
  if (*value <= 0) return {std::nullopt, QStringLiteral("Tutar sıfırdan büyük olmalı.")};
  if (*value > kLargestAmount) {
    return {std::nullopt,
            QStringLiteral("Tutar en çok %1 olabilir.").arg(screens::FormatAmount(kLargestAmount))};
  }
  return {value, {}};
}

void AddCashLine(store::RecordSet& lines, const QString& code, const QDateTime& when, double amount,
                 bool collection, const QString& text) {
  lines.AddNew();
  lines.SetField(col::kCariKod, code);
  lines.SetField(col::kTarih, when);
  lines.SetField(col::kTutar, amount);
  lines.SetField(col::kTahsilat, collection ? 1 : 0);
  lines.SetField(col::kAciklama, text);
  lines.Update();
}

// The record set must already stand on the line; its code, date and kind stay as stored.
void CorrectCashLine(store::RecordSet& lines, double amount, const QString& text) {
  lines.Edit();
  lines.SetField(col::kTutar, amount);
  lines.SetField(col::kAciklama, text);
  lines.Update();
}

}  // namespace ledger
