/*
 * Gives each statement line its kind and sign, and counts the balance in two ways. AccountTotals
 * keeps four unsigned sums and applies the signs in Balance, while OrderAndRun adds the signed
 * OwedChange of line after line. Both must use the same signs, or the last running balance would
 * differ from the total.
 */
#include "ledger/account_rules.h"

#include <algorithm>
#include <cmath>

namespace ledger {

LineKind KindOfMovement(bool sale) { return sale ? LineKind::kSale : LineKind::kPurchase; }

LineKind KindOfCashLine(bool collection) {
  return collection ? LineKind::kCollection : LineKind::kPayment;
}

double OwedChange(LineKind kind, double amount) {
  switch (kind) {
    case LineKind::kSale:
    case LineKind::kPayment:
      return amount;
    case LineKind::kPurchase:
    case LineKind::kCollection:
      return -amount;
  }
  // Reached only by a value outside the enum; such a line leaves the balance unchanged.
  return 0;
}

QString KindCaption(LineKind kind) {
  switch (kind) {
    case LineKind::kSale:
      return QStringLiteral("Satış");
    case LineKind::kPurchase:
      return QStringLiteral("Alış");
    case LineKind::kCollection:
      return QStringLiteral("Tahsilat");
    case LineKind::kPayment:
      return QStringLiteral("Ödeme");
  }
  return {};
}

void AccountTotals::Add(LineKind kind, double amount) {
  switch (kind) {
    case LineKind::kSale:
      sales += amount;
      break;
    case LineKind::kPurchase:
      purchases += amount;
      break;
    case LineKind::kCollection:
      collections += amount;
      break;
    case LineKind::kPayment:
      payments += amount;
      break;
  }
}

double AccountTotals::Balance() const { return sales - purchases - collections + payments; }

QString BalanceSide(double balance) {
  // Shown with two decimals: a sum of doubles that rounds to 0,00 owes nothing.
  if (std::fabs(balance) < 0.005) return {};
  return balance > 0 ? QStringLiteral("Borçlu") : QStringLiteral("Alacaklı");
}

void OrderAndRun(std::vector<StatementLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const StatementLine& a, const StatementLine& b) { return a.when < b.when; });
  // The run starts from zero, with no opening balance. A sale of 100, a collection of 30 and a
  // payment of 5 give 100, 70 and 75.
  double owed = 0;
  for (StatementLine& line : lines) {
    owed += OwedChange(line.kind, line.amount);
    line.running = owed;
  }
}

}  // namespace ledger
