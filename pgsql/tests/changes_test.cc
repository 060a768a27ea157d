// Another till's changes reach a reader as the rows changed, not the table: edits and
// additions with their values, deletions by id, and a change counted before another till's
// commit is never skipped over.
#include <gtest/gtest.h>

#include <algorithm>

#include "pgsql/program_tables.h"
#include "pgsql/table_rows.h"
#include "test_database.h"

namespace pgsql {
namespace {

// Gives the tests the DataStok schema and a short way to build a row for it. Item starts with a
// null for each column and fills positions 0, 1 and 4, so the tests depend on the schema's column
// order.
class ChangesTest : public testing::ServerTest {
 protected:
  const jet::TableSchema& stok = *FindProgramTable("DataStok");
  std::vector<jet::Value> Item(const std::string& code, double count) {
    std::vector<jet::Value> row(stok.columns.size(), jet::Value(jet::Null{}));
    row[0] = code;
    row[1] = "ÜRÜN " + code;
    // Position 4 is the "Adet" column, which the first test updates by name and reads back by this
    // index.
    row[4] = count;
    return row;
  }
};

// One connection reads the table, the other edits, deletes and adds a row, and the reader then
// asks for the difference.
TEST_F(ChangesTest, AReaderGetsOnlyWhatChangedSinceItsCount) {
  auto till = ConnectWithTables();
  auto other = Connect();
  ASSERT_TRUE(till && other);
  std::vector<std::vector<jet::Value>> items;
  for (int i = 0; i < 500; ++i) items.push_back(Item("S" + std::to_string(i), i));
  ASSERT_TRUE(InsertRows(*other, stok, items).ok());

  const auto read = ReadTable(*till, stok);
  ASSERT_TRUE(read.ok()) << read.status().message();
  ASSERT_EQ(read->snapshot.rows.size(), 500u);
  // Two different rows, so the edit and the deletion cannot hide each other.
  const jet::RowId edited = read->snapshot.ids[10], gone = read->snapshot.ids[20];

  ASSERT_TRUE(other
                  ->Run("UPDATE \"DataStok\" SET \"Adet\" = 99 WHERE pelvora_id = $1",
                        {std::to_string(IdOf(edited))})
                  .ok());
  ASSERT_TRUE(
      other->Run("DELETE FROM \"DataStok\" WHERE pelvora_id = $1", {std::to_string(IdOf(gone))})
          .ok());
  ASSERT_TRUE(InsertRows(*other, stok, {Item("YENİ", 1)}).ok());

  const auto changes = ChangesSince(*till, stok, read->version);
  ASSERT_TRUE(changes.ok()) << changes.status().message();
  // The edited and the added row; the deleted one is reported by id alone. Rows come in pelvora_id
  // order, so the older, edited row is first.
  ASSERT_EQ(changes->changedIds.size(), 2u);
  EXPECT_EQ(changes->changedIds[0], edited);
  EXPECT_EQ(std::get<double>(changes->changedRows[0][4]), 99.0);
  EXPECT_EQ(std::get<std::string>(changes->changedRows[1][0]), "YENİ");
  EXPECT_EQ(changes->deletedIds, std::vector<jet::RowId>{gone});
  EXPECT_GT(changes->version, read->version);

  // Asking again with the count just returned must give nothing, or a reader that polls would
  // receive the same changes over and over.
  const auto none = ChangesSince(*till, stok, changes->version);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->changedIds.empty() && none->deletedIds.empty());
  EXPECT_EQ(none->version, changes->version);
}

// Guards against a count that runs ahead of the rows. If the reader's count already included the
// uncommitted insert, the later "greater than" test would pass over that row for good.
TEST_F(ChangesTest, AChangeCommittedAfterTheReaderReadIsNotSkipped) {
  auto till = ConnectWithTables();
  auto slow = Connect();
  auto fast = Connect();
  ASSERT_TRUE(till && slow && fast);
  // The slow till counts its change first and commits last.
  ASSERT_TRUE(slow->Run("BEGIN").ok());
  ASSERT_TRUE(InsertRows(*slow, stok, {Item("YAVAŞ", 1)}).ok());
  // The insert is still uncommitted, so this read must show neither the row nor a count that
  // covers it.
  const auto before = ReadTable(*till, stok);
  ASSERT_TRUE(before.ok());
  EXPECT_TRUE(before->snapshot.rows.empty());
  ASSERT_TRUE(slow->Run("COMMIT").ok());
  ASSERT_TRUE(InsertRows(*fast, stok, {Item("HIZLI", 1)}).ok());

  const auto changes = ChangesSince(*till, stok, before->version);
  ASSERT_TRUE(changes.ok());
  // Both rows must arrive, the one open during the read and the one added after it.
  ASSERT_EQ(changes->changedRows.size(), 2u);
  EXPECT_EQ(std::get<std::string>(changes->changedRows[0][0]), "YAVAŞ");
  EXPECT_EQ(std::get<std::string>(changes->changedRows[1][0]), "HIZLI");
}

}  // namespace
}  // namespace pgsql
