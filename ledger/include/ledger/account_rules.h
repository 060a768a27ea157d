// What an account owes the shop, line by line.
//
// An account's statement has four kinds of lines: the shop's sales to it and purchases from it
// (StokHareket rows whose CariUnvan is the account's title) and the money it paid the shop or
// the shop paid it (CariHareket rows of its code). The balance is what the account owes:
// sales - purchases - collections + payments. The counter screen of an account and the reports
// both count through these functions, so they cannot disagree.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace ledger {

enum class LineKind { kSale, kPurchase, kCollection, kPayment };

// A StokHareket row's kind by its Satis flag; a CariHareket row's by its Tahsilat flag.
LineKind KindOfMovement(bool sale);
LineKind KindOfCashLine(bool collection);

// The change a line of `amount` (as stored) makes to what the account owes the shop.
double OwedChange(LineKind kind, double amount);

// "Satış", "Alış", "Tahsilat", "Ödeme".
QString KindCaption(LineKind kind);

// The four sums of an account and the balance they give.
struct AccountTotals {
  double sales = 0;
  double purchases = 0;
  double collections = 0;
  double payments = 0;

  void Add(LineKind kind, double amount);
  double Balance() const;
};

// "Borçlu" when the account owes the shop, "Alacaklı" when the shop owes it, empty when a
// balance rounds to 0,00.
QString BalanceSide(double balance);

struct StatementLine {
  QDateTime when;
  LineKind kind = LineKind::kSale;
  double amount = 0;   // as stored
  QString text;        // the item's code for a movement, the explanation for a cash line
  double running = 0;  // what the account owes after this line
  int row = -1;        // where the caller read the line (its position in a record set); -1: none
};

// Orders `lines` by date (lines of one moment keep the order given) and fills each line's
// running balance.
void OrderAndRun(std::vector<StatementLine>& lines);

}  // namespace ledger
