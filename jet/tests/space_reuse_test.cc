// Space given back and taken again: long values a row gives up leave their pages, a page
// left without a value is freed, and new pages come from the freed ones before the file
// grows. A file rewritten over and over stops growing; Access-made files stay sound
// (every page one owner, other writers' maps and moved windows included), all three
// readers agree afterwards, and Jackcess writes over the file and validates it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "io/file_page_source.h"
#include "format/format.h"
#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "sample_copy.h"
#include "test_names.h"
#include "page/usage_map_reader.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

uint32_t PageCount(const std::string& path) {
  return uint32_t(std::filesystem::file_size(path) / kPageSize);
}

// Pages of the file the global map marks free.
size_t FreePages(const std::string& path) {
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  EXPECT_TRUE(src.ok());
  if (!src.ok()) return 0;
  auto map = ReadUsageMap(**src, fmt::kGlobalUsageMapPage << 8);
  EXPECT_TRUE(map.ok()) << map.status().ToString();
  return map.ok() ? map->pages.size() : 0;
}

void ExpectSound(const std::string& path, const std::string& when) {
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok()) << problems.status().ToString();
  for (const auto& p : *problems) ADD_FAILURE() << when << ": " << p;
}

bool HasLongValue(const TableSchema& schema, const std::vector<Value>& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (schema.columns[i].type != ColumnType::kMemo && schema.columns[i].type != ColumnType::kOle)
      continue;
    if (const auto* text = std::get_if<std::string>(&row[i]); text && text->size() > 40)
      return true;
    if (const auto* bytes = std::get_if<Bytes>(&row[i]); bytes && bytes->size() > 64) return true;
  }
  return false;
}

// Our rows of every table, then the other readers' against them; Jackcess validates the
// indexes, adds a copy of each table's first row and the file is checked once more.
void ExpectOthersAgreeAndWriteOver(Database& db, const std::vector<std::string>& tables) {
  std::string why;
  if (!OraclesAvailable(&why) || !JackcessAvailable(&why)) {
    GTEST_SKIP() << "without the independent readers: " << why;
  }
  std::string lines;
  for (const std::string& table : tables) {
    EXPECT_EQ(ReadersDifference(db, table), "");
    std::vector<std::string> ours = OurRows(db, table);
    auto schema = db.Schema(table);
    bool unique =
        schema.ok() && std::any_of(schema->indexes.begin(), schema->indexes.end(),
                                   [](const Index& x) { return x.unique || x.primaryKey; });
    if (!ours.empty() && !unique)
      lines += "{\"insert\":\"" + table + "\",\"row\":" + ours[0] + "}\n";
  }
  OracleRun validated = JackcessCheck(db.path());
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  OracleRun applied = JackcessApply(db.path(), lines);
  ASSERT_EQ(applied.exitCode, 0) << applied.output;
  ExpectSound(db.path(), "after Jackcess wrote");
  for (const std::string& table : tables) {
    EXPECT_EQ(RowDifference(OurRows(db, table), JackcessRows(db.path(), table)), "")
        << "after Jackcess wrote, " << table;
  }
}

// Makes the first Text column of a row as long as the column takes, so its row must move.
bool Grow(const TableSchema& schema, std::vector<Value>& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    const Column& c = schema.columns[i];
    auto* text = std::get_if<std::string>(&row[i]);
    if (c.type != ColumnType::kText || !text) continue;
    while (text->size() * 2 + 2 <= c.size && text->size() < 250) *text += "Ş";
    return true;
  }
  return false;
}

// One transaction through `change`, committed.
void Save(Database& db, const std::function<void(Transaction&)>& change) {
  auto tx = MustBegin(db);
  ASSERT_NE(tx, nullptr);
  change(*tx);
  Status s = tx->Commit();
  ASSERT_TRUE(s.ok()) << s.ToString();
}

TEST(SpaceReuseTest, LongValuesRewrittenAgainAndAgainKeepTheFileItsSize) {
  TempDir dir;
  const std::string path = dir.File("Notlar.mdb");
  auto db = Database::Create(path, {EveryTypeTable()});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  const std::string table = EveryTypeTable().name;
  std::vector<RowId> ids;
  Save(**db, [&](Transaction& tx) {
    for (int n = 1; n < 60; n += 2) {  // odd rows: a long memo and a chained OLE value
      auto id = tx.Insert(table, EveryTypeRow(n));
      ASSERT_TRUE(id.ok()) << id.status().ToString();
      ids.push_back(*id);
    }
  });
  const uint32_t written = PageCount(path);
  // Each round rewrites every value: without reuse the file would grow by its values' pages.
  for (int round = 1; round <= 6; ++round) {
    Save(**db, [&](Transaction& tx) {
      for (size_t i = 0; i < ids.size(); ++i) {
        Status s = tx.Update(table, ids[i], EveryTypeRow(int(2 * i + 1 + 120 * round)));
        ASSERT_TRUE(s.ok()) << s.ToString();
      }
    });
  }
  EXPECT_LE(PageCount(path), written + 1) << "written at " << written << " pages";
  ExpectSound(path, "after the rewrites");

  Save(**db, [&](Transaction& tx) {
    for (RowId id : ids) ASSERT_TRUE(tx.Delete(table, id).ok());
  });
  EXPECT_GT(FreePages(path), ids.size()) << "the deleted rows' long-value pages are free";
  ExpectSound(path, "after the deletes");
  Save(**db, [&](Transaction& tx) {
    for (int n = 1; n < 60; n += 2) ASSERT_TRUE(tx.Insert(table, EveryTypeRow(n)).ok());
  });
  EXPECT_LE(PageCount(path), written + 1);
  ExpectSound(path, "after the inserts");
  ExpectOthersAgreeAndWriteOver(**db, {table});
}

// Access-made files, with other writers' maps, free pages Access left inside the file and
// long values in their columns' own maps: every row with a long value is deleted and added
// again, tables without unique indexes grow by copies of their rows, and rows grow past
// their pages, twice. New pages come
// from the pages Access left free before the file grows, the second round takes the pages
// the first one freed, and every reader agrees afterwards.
class AccessFileReuseTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AccessFileReuseTest, ReplacedAndAddedRowsTakeFreedPagesAndStaySoundEverywhere) {
  SampleCopy copy(GetParam());
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto names = (*db)->TableNames();
  ASSERT_TRUE(names.ok());
  std::vector<std::string> changed;
  std::vector<uint32_t> sizes;
  bool replaced = false;
  const size_t freeAtFirst = FreePages(copy.path());
  const uint32_t pagesAtFirst = PageCount(copy.path());
  for (int round = 0; round < 2; ++round) {
    Save(**db, [&](Transaction& tx) {
      for (const std::string& table : *names) {
        auto snapshot = tx.Read(table);
        ASSERT_TRUE(snapshot.ok()) << snapshot.status().ToString();
        const TableSnapshot& s = **snapshot;
        bool any = false;
        for (size_t i = 0; i < s.rows.size(); ++i) {
          if (!HasLongValue(s.schema, s.rows[i])) continue;
          Status deleted = tx.Delete(table, s.ids[i]);
          if (deleted.code() == Code::kNotSupported) break;  // an index we cannot keep
          ASSERT_TRUE(deleted.ok()) << table << ": " << deleted.ToString();
          auto added = tx.Insert(table, s.rows[i]);
          ASSERT_TRUE(added.ok()) << table << ": " << added.status().ToString();
          any = replaced = true;
        }
        const bool copies = std::none_of(s.schema.indexes.begin(), s.schema.indexes.end(),
                                         [](const Index& x) { return x.unique || x.primaryKey; });
        for (size_t i = 0; copies && i < std::min<size_t>(s.rows.size(), 40); ++i) {
          auto added = tx.Insert(table, s.rows[i]);
          if (added.status().code() == Code::kNotSupported) break;  // an index we cannot keep
          ASSERT_TRUE(added.ok()) << table << ": " << added.status().ToString();
          any = true;
        }
        for (size_t i = 0; i < std::min<size_t>(s.rows.size(), 40); ++i) {
          std::vector<Value> grown = s.rows[i];
          if (!Grow(s.schema, grown)) break;
          Status st = tx.Update(table, s.ids[i], grown);
          if (st.code() == Code::kNotSupported || st.code() == Code::kConstraint) break;
          if (st.code() == Code::kNotFound) continue;  // replaced above
          ASSERT_TRUE(st.ok()) << table << ": " << st.ToString();
          any = true;
        }
        if (any && round == 0) changed.push_back(table);
      }
    });
    sizes.push_back(PageCount(copy.path()));
    if (round == 0 && freeAtFirst > 0 && sizes[0] > pagesAtFirst) {
      EXPECT_LT(FreePages(copy.path()), freeAtFirst) << "the file grew before the free pages went";
    }
  }
  ASSERT_FALSE(changed.empty()) << "nothing to change in " << GetParam();
  if (replaced) {
    EXPECT_LE(sizes[1], sizes[0]) << "the second round took the pages the first freed";
  }
  ExpectSound(copy.path(), "after the changes");
  ExpectOthersAgreeAndWriteOver(**db, changed);
}

INSTANTIATE_TEST_SUITE_P(Samples, AccessFileReuseTest,
                         ::testing::Values("test2V2000.mdb", "testAccess2_2000.mdb",
                                           "indexTestV2000.mdb", "testV2000.mdb",
                                           "delTestV2000.mdb"),
                         [](const auto& info) {
                           return TestCaseName(std::filesystem::path(info.param).stem().string());
                         });

}  // namespace
}  // namespace jet::testing
