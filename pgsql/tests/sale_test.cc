// A sale on the server: the movement and the item's totals in one transaction, totals moved
// by the amount under concurrent tills, and every fault (a cut before the commit, a reply
// lost after it, a lock held past the statement timeout, the item deleted meanwhile) ending
// saved-and-said or not-saved-and-said, never saved twice.
#include <gtest/gtest.h>

#include <thread>

#include "pgsql/program_tables.h"
#include "pgsql/sale.h"
#include "pgsql/table_rows.h"
#include "test_database.h"

namespace pgsql {
namespace {

// Drives SaveSale with lines built by Line, then compares the outcome, the message and the totals
// that Read fetches back. The save id inside a line is what makes a repeat recognisable: sending
// the same SaleLine object again is the same save, while another call of Line makes a new one. A
// statement hook lets two tests step in at COMMIT, the point where a till cannot know by itself
// whether the sale was stored. AddItem has to run first, because a line carries the row id of its
// item.
class SaleTest : public testing::ServerTest {
 protected:
  const jet::TableSchema& stok = *FindProgramTable("DataStok");
  const jet::TableSchema& hareket = *FindProgramTable("StokHareket");

  // One item with 10 in stock and nothing sold or bought; its row id.
  jet::RowId AddItem(Connection& connection) {
    std::vector<jet::Value> row(stok.columns.size(), jet::Value(jet::Null{}));
    row[0] = std::string("ÇAY-1");
    row[1] = std::string("ÇAY 1 KG");
    // Only the stock in column 4 gets a number. The bought and sold totals in columns 5 and 6 stay
    // null, so the first sale also tests adding onto a total that holds no value.
    row[4] = 10.0;
    EXPECT_TRUE(InsertRows(connection, stok, {row}).ok());
    const auto rows = ReadTable(connection, stok);
    return rows.ok() && !rows->snapshot.ids.empty() ? rows->snapshot.ids.back() : jet::RowId{};
  }
  SaleLine Line(jet::RowId item, double quantity, bool sale = true) {
    SaleLine line;
    line.saveId = NewSaveId();
    // The quantity, cost and price stand both in this row and in the fields below, so the two must
    // be kept in step. With a quantity of 3 the sixth value is 3 * 50 = 150.
    line.movement = {std::string("PERAKENDE SATIŞ"),
                     std::string("ÇAY 1 KG"),
                     quantity,
                     50.0,
                     40.0,
                     quantity * 50.0,
                     jet::DateTime{45000.5},
                     int64_t(sale ? 1 : 0),
                     std::string("ÇAY-1")};
    line.item = item;
    line.quantity = quantity;
    line.sale = sale;
    line.cost = 40.0;
    line.price = 50.0;
    return line;
  }
  // Adet, SatisMiktar, AlisMiktar of the item, and the movements' count.
  struct Totals {
    double adet, satis, alis;
    size_t movements;
  };
  Totals Read(Connection& connection) {
    const auto items = ReadTable(connection, stok);
    const auto moves = ReadTable(connection, hareket);
    EXPECT_TRUE(items.ok() && moves.ok());
    const auto& row = items->snapshot.rows.at(0);
    // Totals that no sale or purchase has touched are null, and std::get<double> would throw on
    // them.
    auto number = [](const jet::Value& v) { return jet::IsNull(v) ? 0.0 : std::get<double>(v); };
    // Column 6 comes before column 5 because Totals lists the sold quantity before the bought one.
    return {number(row[4]), number(row[6]), number(row[5]), moves->snapshot.rows.size()};
  }
};

TEST_F(SaleTest, ASaleAndAPurchaseMoveTheTotalsByTheirAmount) {
  auto till = ConnectWithTables();
  ASSERT_NE(till, nullptr);
  const jet::RowId item = AddItem(*till);
  const SaveResult sold = SaveSale(*till, Line(item, 3));
  ASSERT_EQ(sold.outcome, SaveOutcome::kSaved) << sold.message;
  const SaveResult bought = SaveSale(*till, Line(item, 5, false));
  ASSERT_EQ(bought.outcome, SaveOutcome::kSaved) << bought.message;
  const Totals t = Read(*till);
  // 10 in stock, 3 sold and 5 bought: 10 - 3 + 5 = 12.
  EXPECT_EQ(t.adet, 12);
  EXPECT_EQ(t.satis, 3);
  EXPECT_EQ(t.alis, 5);
  EXPECT_EQ(t.movements, 2u);
}

TEST_F(SaleTest, TwoTillsSellingTheSameItemLoseNoQuantity) {
  auto setup = ConnectWithTables();
  ASSERT_NE(setup, nullptr);
  const jet::RowId item = AddItem(*setup);
  constexpr int kSales = 40;
  std::vector<std::thread> tills;
  std::vector<int> saved(2, 0);
  for (int t = 0; t < 2; ++t) {
    tills.emplace_back([&, t] {
      auto till = Connection::Open(conninfo());
      // A till that cannot connect leaves its count at 0, and the comparison after the join
      // reports it.
      if (!till.ok()) return;
      for (int i = 0; i < kSales; ++i) {
        // The first till sells 1 at a time and the second 2, so a lost sale shows in the total as
        // well as in the count. Each thread adds to its own element of saved.
        saved[t] += SaveSale(**till, Line(item, 1 + t)).outcome == SaveOutcome::kSaved;
      }
    });
  }
  for (auto& till : tills) till.join();
  EXPECT_EQ(saved, std::vector<int>({kSales, kSales}));
  const Totals t = Read(*setup);
  // 40 * 1 + 40 * 2 = 120 sold from a stock of 10 leaves -110: a sale is not refused for want of
  // stock.
  EXPECT_EQ(t.satis, kSales * 1 + kSales * 2);
  EXPECT_EQ(t.adet, 10 - t.satis);
  EXPECT_EQ(t.movements, size_t(2 * kSales));
  auto sum = setup->Exec("SELECT sum(\"Miktar\") FROM \"StokHareket\"");
  ASSERT_TRUE(sum.ok());
  EXPECT_EQ(std::string(sum->Text(0, 0)), std::to_string(3 * kSales));
}

TEST_F(SaleTest, TheSameSaveSentAgainIsNotStoredTwice) {
  auto till = ConnectWithTables();
  ASSERT_NE(till, nullptr);
  // The line is built once and kept, since a second call of Line would bring a new save id and
  // count as another sale.
  const SaleLine line = Line(AddItem(*till), 2);
  ASSERT_EQ(SaveSale(*till, line).outcome, SaveOutcome::kSaved);
  const SaveResult again = SaveSale(*till, line);
  EXPECT_EQ(again.outcome, SaveOutcome::kSaved);
  EXPECT_NE(again.message.find("daha önce kaydedilmiş"), std::string::npos) << again.message;
  const Totals t = Read(*till);
  EXPECT_EQ(t.satis, 2);
  EXPECT_EQ(t.movements, 1u);
}

TEST_F(SaleTest, AConnectionCutBeforeTheCommitSavesNothingAndSaysSo) {
  auto till = ConnectWithTables();
  ASSERT_NE(till, nullptr);
  const jet::RowId item = AddItem(*till);
  // The hook runs before the statement goes out, so the server session ends with the movement and
  // totals written but not committed. It returns kNone because the cut itself is real and no fault
  // has to be imitated.
  till->SetStatementHook([&](std::string_view sql) {
    if (sql == "COMMIT") CutConnection(till->BackendPid());
    return Connection::Fault::kNone;
  });
  const SaveResult cut = SaveSale(*till, Line(item, 4));
  // Without taking the hook off, a later COMMIT on this connection would be cut as well.
  till->SetStatementHook({});
  EXPECT_EQ(cut.outcome, SaveOutcome::kNotSaved);
  EXPECT_NE(cut.message.find("kayıt yapılmamış"), std::string::npos) << cut.message;
  EXPECT_FALSE(till->Lost()) << "reconnected to ask";
  const Totals t = Read(*till);
  EXPECT_EQ(t.adet, 10);
  EXPECT_EQ(t.movements, 0u);
}

TEST_F(SaleTest, AReplyLostAfterTheCommitIsFoundSaved) {
  auto till = ConnectWithTables();
  ASSERT_NE(till, nullptr);
  const SaleLine line = Line(AddItem(*till), 4);
  // Here the server does commit and the till alone misses the answer, so SaveSale has to find out
  // afterwards that the sale is stored.
  till->SetStatementHook([](std::string_view sql) {
    return sql == "COMMIT" ? Connection::Fault::kReplyLost : Connection::Fault::kNone;
  });
  const SaveResult lost = SaveSale(*till, line);
  till->SetStatementHook({});
  EXPECT_EQ(lost.outcome, SaveOutcome::kSaved);
  EXPECT_NE(lost.message.find("kayıt yapılmış"), std::string::npos) << lost.message;
  // The cashier, unsure, taps "Kaydet" again: the same line is not stored twice.
  EXPECT_EQ(SaveSale(*till, line).outcome, SaveOutcome::kSaved);
  const Totals t = Read(*till);
  // 10 - 4 = 6. Had the second tap been stored too, the stock would be 2.
  EXPECT_EQ(t.adet, 6);
  EXPECT_EQ(t.movements, 1u);
}

TEST_F(SaleTest, AnItemLockedPastTheTimeoutOrDeletedSavesNothing) {
  auto till = ConnectWithTables();
  auto other = Connect();
  ASSERT_TRUE(till && other);
  const jet::RowId item = AddItem(*till);
  // The timeout of 300 ms holds for this session alone, so the other connection can keep its lock
  // for as long as the test needs.
  ASSERT_TRUE(till->Run("SET statement_timeout = 300").ok());
  ASSERT_TRUE(other->Run("BEGIN").ok());
  // The row lock lasts until the ROLLBACK below, so the sale's change to the item waits on it and
  // runs into the timeout.
  ASSERT_TRUE(other->Run("SELECT 1 FROM \"DataStok\" FOR UPDATE").ok());
  const SaveResult timedOut = SaveSale(*till, Line(item, 1));
  EXPECT_EQ(timedOut.outcome, SaveOutcome::kNotSaved);
  EXPECT_NE(timedOut.message.find("yeniden deneyin"), std::string::npos) << timedOut.message;
  ASSERT_TRUE(other->Run("ROLLBACK").ok());

  // The row id in the next line now points at no row. The save must notice that and take the
  // movement back with it.
  ASSERT_TRUE(other->Run("DELETE FROM \"DataStok\"").ok());
  const SaveResult gone = SaveSale(*till, Line(item, 1));
  EXPECT_EQ(gone.outcome, SaveOutcome::kNotSaved);
  EXPECT_NE(gone.message.find("silinmiş"), std::string::npos) << gone.message;
  // Reads the movements directly, because Read takes the first item row and would throw now that
  // the item is gone.
  auto moves = ReadTable(*till, hareket);
  ASSERT_TRUE(moves.ok());
  EXPECT_TRUE(moves->snapshot.rows.empty());
}

}  // namespace
}  // namespace pgsql
