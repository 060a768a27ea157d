/*
 * Checks the account arithmetic without files or widgets: the sign each kind of line gives the
 * balance, the word for the side the balance falls on, and the order and running sums of a
 * statement.
 */
#include "ledger/account_rules.h"

#include <gtest/gtest.h>

namespace ledger {
namespace {

TEST(AccountRules, EachKindMovesTheBalanceItsWay) {
  struct Case {
    LineKind kind;
    double owed;
    const char* caption;
  };
  const Case cases[] = {
      {KindOfMovement(true), 10, "Satış"},
      {KindOfMovement(false), -10, "Alış"},
      {KindOfCashLine(true), -10, "Tahsilat"},
      {KindOfCashLine(false), 10, "Ödeme"},
  };
  for (const Case& c : cases) {
    // The same 10 goes through OwedChange and through AccountTotals, so the two cannot come to
    // disagree on a sign unnoticed.
    EXPECT_EQ(OwedChange(c.kind, 10), c.owed) << c.caption;
    EXPECT_EQ(KindCaption(c.kind), QString::fromUtf8(c.caption));
    AccountTotals totals;
    totals.Add(c.kind, 10);
    EXPECT_EQ(totals.Balance(), c.owed) << c.caption;
  }
}

TEST(AccountRules, TheSideFollowsTheSignAndAZeroBalanceHasNone) {
  EXPECT_EQ(BalanceSide(0.01), "Borçlu");
  EXPECT_EQ(BalanceSide(-0.01), "Alacaklı");
  EXPECT_EQ(BalanceSide(0.0), "");
  // 0,1 + 0,2 - 0,3 is not 0 in doubles; shown, it is 0,00.
  EXPECT_EQ(BalanceSide(0.1 + 0.2 - 0.3), "");
}

TEST(AccountRules, TheStatementRunsInDateOrderAndTiesKeepTheirOrder) {
  const QDateTime day1(QDate(2026, 3, 1), QTime(9, 0));
  const QDateTime day2(QDate(2026, 3, 2), QTime(9, 0));
  std::vector<StatementLine> lines = {
      {day2, LineKind::kCollection, 30, "nakit"},
      {day1, LineKind::kSale, 100, "A1"},
      {day2, LineKind::kSale, 5, "A2"},
      {day1, LineKind::kPayment, 1, "iade"},
  };
  // Sorted, the sums run 100, 100 + 1 = 101, 101 - 30 = 71, 71 + 5 = 76. "nakit" and "A2" share a
  // moment, so their order shows that the sort is stable.
  OrderAndRun(lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "A1");
  EXPECT_EQ(lines[1].text, "iade");
  EXPECT_EQ(lines[2].text, "nakit");
  EXPECT_EQ(lines[3].text, "A2");
  EXPECT_EQ(lines[0].running, 100);
  EXPECT_EQ(lines[1].running, 101);
  EXPECT_EQ(lines[2].running, 71);
  EXPECT_EQ(lines[3].running, 76);
}

}  // namespace
}  // namespace ledger
