// The shape of index trees: keys arriving in ascending order never leave a node page with
// its only child in its tail, such a node an earlier version left is put right by the next
// change, and a key too long to share a page is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "format/byte_writer.h"
#include "table/catalog.h"
#include "io/file_page_source.h"
#include "index_test_support.h"
#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "sample_copy.h"
#include "page/table_def_reader.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// Names arriving in ascending order, as new codes do, grow an index to three levels; at
// every stage each node page keeps an entry beside its tail, the right edge of every level
// included: check passes throughout, and Jackcess validates the index at the end.
TEST(IndexedCreateTest, AscendingKeysNeverLeaveANodeWithItsOnlyChildInItsTail) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema moves = MovementTable();
  moves.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}}});
  auto db = Database::Create(path, {moves});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  char name[160];
  for (int n = 0; n < 1300;) {
    auto tx = MustBegin(**db);
    for (int k = 0; k < 10; ++k, ++n) {
      std::vector<Value> row = MovementRow(n);
      std::snprintf(name, sizeof name,
                    "Ürün %05d: uzun bir adıyla sayfaları çabuk dolduran, "
                    "sıradaki kodlardan biri olan kalem no %d",
                    n, n % 7);
      row[1] = std::string(name);
      auto id = tx->Insert("StokHareket", row);
      ASSERT_TRUE(id.ok()) << id.status().ToString();
    }
    ASSERT_TRUE(tx->Commit().ok());
    auto problems = CheckDatabase(path);
    ASSERT_TRUE(problems.ok());
    ASSERT_TRUE(problems->empty()) << n << " rows: " << problems->front();
  }
  std::string why;
  if (!JackcessAvailable(&why)) GTEST_SKIP() << why;
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
}

// An index an earlier version left with a node holding its only child in its tail (here
// compIndexTestV2000's two-level index put under a new root that has nothing but a tail):
// check names it, and the next change to the index writes it in the usual shape.
TEST(IndexedWriteTest, ANodeWithItsOnlyChildInItsTailIsPutRightByTheNextChange) {
  SampleCopy copy("compIndexTestV2000.mdb");
  std::vector<uint8_t> bytes = copy.Bytes();
  const uint32_t root = 29, moved = uint32_t(bytes.size() / kPageSize);
  auto page = [&](uint32_t n) { return bytes.begin() + int64_t(n) * kPageSize; };
  bytes.insert(bytes.end(), page(root), page(root) + kPageSize);  // the old root, moved
  std::vector<uint8_t> lone(kPageSize, 0);
  std::copy(page(root), page(root) + 8, lone.begin());  // type, owner
  Put16(&lone[2], 3616);                                // no entries
  Put32(&lone[20], moved);                              // only a tail
  std::copy(lone.begin(), lone.end(), page(root));
  // The moved page joins the index's usage map and leaves the global map's free pages.
  auto setBit = [&](uint32_t pointer, uint32_t bit, bool on) {
    uint8_t* host = &*page(pointer >> 8);
    uint8_t* row = host + (Get16(host + 14 + 2 * (pointer & 0xFF)) & 0x1FFF);
    ASSERT_EQ(row[0], 0) << "an inline map";
    SetMapBit(std::span<uint8_t>(row + 5, 64), bit - Get32(row + 1), on);
  };
  {
    auto src = FilePageSource::Open(FileSystem::Default(), copy.path());
    ASSERT_TRUE(src.ok());
    auto catalog = ReadCatalog(**src);
    ASSERT_TRUE(catalog.ok());
    uint32_t tdef = 0;
    for (const auto& t : *catalog) tdef = t.name == "Table1" ? t.tdefPage : tdef;
    auto def = ReadTableDef(**src, tdef, "Table1");
    ASSERT_TRUE(def.ok());
    for (const auto& index : def->realIndexes) {
      if (index.rootPage == root) setBit(index.usageMap, moved, true);
    }
  }
  setBit(1u << 8, moved, false);
  copy.Write(bytes);
  auto problems = CheckDatabase(copy.path());
  ASSERT_TRUE(problems.ok());
  ASSERT_EQ(problems->size(), 1u);
  EXPECT_NE(problems->front().find("node page holds its only child in its tail"), std::string::npos)
      << problems->front();

  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok());
  auto snapshot = (*db)->Read("Table1");
  ASSERT_TRUE(snapshot.ok());
  std::vector<Value> row = (*snapshot)->rows.front();
  row[0] = int64_t(-5);
  auto tx = MustBegin(**db);
  ASSERT_TRUE(tx->Update("Table1", (*snapshot)->ids.front(), row).ok());
  ASSERT_TRUE(tx->Commit().ok());
  problems = CheckDatabase(copy.path());
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  ExpectLookupsFindEveryRow(copy.path());
  std::string why;
  if (!JackcessAvailable(&why)) GTEST_SKIP() << why;
  OracleRun validated = JackcessCheck(copy.path());
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
}

// A key longer than half an index page (two long texts of ignored punctuation) is refused
// with a clear error, and nothing of the row is written.
TEST(IndexedCreateTest, AKeyLongerThanHalfAPageIsRefused) {
  TempDir dir;
  const std::string path = dir.File("Uzun.mdb");
  TableSchema t;
  t.name = "Notlar";
  t.columns = {MakeColumn("Bir", ColumnType::kText, 510),
               MakeColumn("Iki", ColumnType::kText, 510)};
  t.indexes.push_back(Index{"Ikisi", false, false, false, {{"Bir", false}, {"Iki", false}}});
  auto db = Database::Create(path, {t});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto tx = MustBegin(**db);
  auto refused = tx->Insert("Notlar", {std::string(255, '-'), std::string(255, '-')});
  EXPECT_EQ(refused.status().code(), Code::kInvalidArgument);
  EXPECT_NE(refused.status().message().find("index Ikisi of table Notlar"), std::string::npos)
      << refused.status().message();
  EXPECT_TRUE(tx->Insert("Notlar", {std::string(255, '-'), std::string("kısa")}).ok());
  ASSERT_TRUE(tx->Commit().ok());
  EXPECT_EQ((*(*db)->Read("Notlar"))->rows.size(), 1u);
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace jet::testing
