// A collection or payment line as the screen stores it, without widgets: the amount box's
// text read and checked, and the CariHareket row written through a record set.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace store {
class RecordSet;
}  // namespace store

namespace ledger {

// The largest amount a line takes: 15 significant digits, as many as a Double column keeps
// exactly, so every kuruş of a stored amount reads back as typed.
inline constexpr double kLargestAmount = 999999999999.99;

// The amount a box's text gives, or why it gives none (a Turkish sentence): not a number,
// 0 or less, past kLargestAmount.
struct AmountRead {
  std::optional<double> value;
  QString refusal;
};
AmountRead ReadAmount(const QString& text);

// Appends a line for account `code` (throws store::StoreError; the file lacking the table
// gets it in the same save).
void AddCashLine(store::RecordSet& lines, const QString& code, const QDateTime& when, double amount,
                 bool collection, const QString& text);

// Changes the amount and explanation of the record `lines` stands on (throws StoreError).
void CorrectCashLine(store::RecordSet& lines, double amount, const QString& text);

}  // namespace ledger
