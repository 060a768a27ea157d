// Changing databases that Access (and Jackcess) made: every row of every table without
// indexes is rewritten with its own values, one grows past its page, one is deleted and
// one added; our reader and both independent readers must still agree, and the check
// must pass. (Tables with indexes: index_write_test.)
#include <gtest/gtest.h>

#include <filesystem>

#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "sample_copy.h"
#include "test_names.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// Makes the first Text column of a row longer (or a Memo), so that its row must move.
bool Grow(const TableSchema& schema, std::vector<Value>& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    const Column& c = schema.columns[i];
    if (c.type != ColumnType::kText || !std::holds_alternative<std::string>(row[i])) continue;
    std::string& s = std::get<std::string>(row[i]);
    while (s.size() * 2 + 2 <= c.size && s.size() < 250) s += "Ş";
    return true;
  }
  return false;
}

class SampleWriteTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleWriteTest, RewrittenGrownDeletedAndAddedRowsReadTheSameEverywhere) {
  SampleCopy copy(GetParam());
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto names = (*db)->TableNames();
  ASSERT_TRUE(names.ok());
  std::vector<std::pair<std::string, size_t>> changed;  // table, rows expected
  {
    auto tx = MustBegin(**db);
    for (const std::string& table : *names) {
      auto snapshot = (*db)->Read(table);
      ASSERT_TRUE(snapshot.ok()) << snapshot.status().ToString();
      const TableSnapshot& s = **snapshot;
      if (!s.schema.indexes.empty() || s.rows.empty()) continue;
      for (size_t i = 0; i < s.rows.size(); ++i) {
        Status st = tx->Update(table, s.ids[i], s.rows[i]);
        ASSERT_TRUE(st.ok()) << table << " row " << i << ": " << st.ToString();
      }
      std::vector<Value> grown = s.rows.front();
      if (Grow(s.schema, grown)) {
        ASSERT_TRUE(tx->Update(table, s.ids.front(), grown).ok()) << table;
      }
      ASSERT_TRUE(tx->Delete(table, s.ids.back()).ok()) << table;
      auto added = tx->Insert(table, s.rows.back());
      ASSERT_TRUE(added.ok()) << table << ": " << added.status().ToString();
      changed.emplace_back(table, s.rows.size());
    }
    ASSERT_TRUE(tx->Commit().ok());
  }
  ASSERT_FALSE(changed.empty()) << "no table without indexes in " << GetParam();
  auto problems = CheckDatabase(copy.path());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
  std::string why;
  bool oracles = OraclesAvailable(&why);
  for (const auto& [table, rows] : changed) {
    std::vector<std::string> ours = OurRows(**db, table);
    EXPECT_EQ(ours.size(), rows) << table;
    EXPECT_EQ((*db)->Schema(table)->rowCount, rows) << table;
    if (!oracles) continue;
    EXPECT_EQ(RowDifference(Loosely(ours), Loosely(MdbToolsRows(copy.path(), table))), "")
        << "mdbtools, " << table;
    EXPECT_EQ(RowDifference(ours, MdbReaderRows(copy.path(), table)), "")
        << "mdb-reader, " << table;
  }
  if (!oracles) GTEST_SKIP() << why;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleWriteTest,
                         ::testing::Values("shop/DataCari-noindex.Mdb", "shop/DataStok-noindex.Mdb",
                                           "overflowTestV2000.mdb", "delTestV2000.mdb",
                                           "fixedNumericTestV2000.mdb"),
                         [](const auto& info) {  // the file's name without folder and ending
                           return TestCaseName(std::filesystem::path(info.param).stem().string());
                         });

}  // namespace
}  // namespace jet::testing
