// Index upkeep on copies of the shop files with indexes: random inserts, edits (key
// columns included) and deletes keep every index current — check passes, our reader and
// both independent readers read the rows the operations predict, and a lookup through
// each index finds every row. A primary key refuses a repeated or missing code, and the
// refused change leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "byte_writer.h"
#include "catalog.h"
#include "file_page_source.h"
#include "index_lookup.h"
#include "jet/check.h"
#include "jet/database.h"
#include "json_format.h"
#include "oracle.h"
#include "sample_copy.h"
#include "table_def.h"
#include "table_reader.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// Every row of every user table is found through each of its indexes.
void ExpectLookupsFindEveryRow(const std::string& path) {
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  ASSERT_TRUE(src.ok());
  auto catalog = ReadCatalog(**src);
  ASSERT_TRUE(catalog.ok());
  for (const auto& t : *catalog) {
    if (t.system) continue;
    auto def = ReadTableDef(**src, t.tdefPage, t.name);
    ASSERT_TRUE(def.ok());
    std::vector<RowId> ids;
    std::vector<std::vector<Value>> rows;
    ASSERT_TRUE(ReadRows(**src, *def, ids, rows).ok());
    for (size_t real = 0; real < def->realIndexes.size(); ++real) {
      for (size_t i = 0; i < rows.size(); ++i) {
        auto key = EncodeIndexKey(*def, def->realIndexes[real], rows[i]);
        ASSERT_TRUE(key.ok());
        auto found = FindInIndex(**src, *def, real, *key);
        ASSERT_TRUE(found.ok()) << found.status().ToString();
        IndexRowId want{ids[i].page, uint8_t(ids[i].slot)};
        ASSERT_NE(std::find(found->begin(), found->end(), want), found->end())
            << t.name << " index " << real << " row " << i;
      }
    }
  }
}

// Random changes to one table whose first column is its primary key (or, for the
// movements, any text): `fresh` makes a new unique code.
struct Plan {
  const char* file;
  const char* table;
  size_t keyColumn;   // a column the edits change (a key column of some index)
  size_t nameColumn;  // a text column of a non-unique index
};

class IndexedWriteTest : public ::testing::TestWithParam<Plan> {};

TEST_P(IndexedWriteTest, RandomChangesKeepEveryIndexCurrent) {
  const Plan plan = GetParam();
  SampleCopy copy(plan.file);
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto first = (*db)->Read(plan.table);
  ASSERT_TRUE(first.ok()) << first.status().ToString();
  std::map<RowId, std::vector<Value>> expected;
  for (size_t i = 0; i < (*first)->ids.size(); ++i) expected[(*first)->ids[i]] = (*first)->rows[i];
  const std::vector<Value> model = (*first)->rows.front();

  std::mt19937 rng(20261216);
  int serial = 0;
  auto fresh = [&] { return "ZX." + std::to_string(900000 + ++serial); };
  for (int round = 0; round < 6; ++round) {
    auto tx = MustBegin(**db);
    ASSERT_NE(tx, nullptr);
    for (int op = 0; op < 25; ++op) {
      std::vector<RowId> ids;
      for (const auto& [id, row] : expected) ids.push_back(id);
      RowId pick = ids[rng() % ids.size()];
      switch (rng() % 3) {
        case 0: {
          std::vector<Value> row = model;
          row[plan.keyColumn] = fresh();
          row[plan.nameColumn] = "Yeni Ürün Şişe " + std::to_string(serial);
          auto id = tx->Insert(plan.table, row);
          ASSERT_TRUE(id.ok()) << id.status().ToString();
          expected[*id] = row;
          break;
        }
        case 1: {
          std::vector<Value> row = expected[pick];
          if (rng() % 2) row[plan.keyColumn] = fresh();
          row[plan.nameColumn] = "Düzeltilmiş İsim " + std::to_string(rng() % 50);
          Status s = tx->Update(plan.table, pick, row);
          ASSERT_TRUE(s.ok()) << s.ToString();
          expected[pick] = row;
          break;
        }
        default: {
          Status s = tx->Delete(plan.table, pick);
          ASSERT_TRUE(s.ok()) << s.ToString();
          expected.erase(pick);
        }
      }
    }
    ASSERT_TRUE(tx->Commit().ok());
  }

  auto problems = CheckDatabase(copy.path());
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  auto after = (*db)->Read(plan.table);
  ASSERT_TRUE(after.ok());
  ASSERT_EQ((*after)->ids.size(), expected.size());
  for (size_t i = 0; i < (*after)->ids.size(); ++i) {
    EXPECT_EQ((*after)->rows[i], expected[(*after)->ids[i]]);
  }
  ExpectLookupsFindEveryRow(copy.path());

  std::string why;
  if (!OraclesAvailable(&why)) GTEST_SKIP() << why;
  std::vector<std::string> ours = OurRows(**db, plan.table);
  EXPECT_EQ(RowDifference(Loosely(ours), Loosely(MdbToolsRows(copy.path(), plan.table))), "");
  EXPECT_EQ(RowDifference(ours, MdbReaderRows(copy.path(), plan.table)), "");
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

INSTANTIATE_TEST_SUITE_P(Shop, IndexedWriteTest,
                         ::testing::Values(Plan{"shop/DataCari.Mdb", "DataCari", 0, 1},
                                           Plan{"shop/DataStok.Mdb", "DataStok", 0, 1},
                                           Plan{"shop/DataStok.Mdb", "StokHareket", 8, 1}));

TEST(IndexedWriteTest, APrimaryKeyRefusesARepeatedOrMissingCode) {
  SampleCopy copy("shop/DataCari.Mdb");
  const std::vector<uint8_t> before = copy.Bytes();
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok());
  auto snapshot = (*db)->Read("DataCari");
  ASSERT_TRUE(snapshot.ok());
  const TableSnapshot& s = **snapshot;
  auto tx = MustBegin(**db);
  auto repeated = tx->Insert("DataCari", s.rows[1]);
  EXPECT_EQ(repeated.status().code(), Code::kConstraint);
  EXPECT_NE(repeated.status().message().find("index PrimaryKey of table DataCari"),
            std::string::npos) << repeated.status().message();
  std::vector<Value> missing = s.rows[1];
  missing[0] = Null{};
  EXPECT_EQ(tx->Insert("DataCari", missing).status().code(), Code::kConstraint);
  std::vector<Value> edited = s.rows[2];
  edited[0] = s.rows[3][0];  // another account's code
  EXPECT_EQ(tx->Update("DataCari", s.ids[2], edited).code(), Code::kConstraint);
  EXPECT_TRUE(tx->Commit().ok());
  EXPECT_EQ(copy.Bytes(), before);
}

}  // namespace
}  // namespace jet::testing

namespace jet::testing {
namespace {

// A new file with the shop's tables and their indexes: rows go in through every index,
// check passes, the three independent readers read them, Jackcess validates every index,
// lookups find them, a repeated code is refused.
TEST(IndexedCreateTest, ANewFileWithIndexesKeepsThemAsRowsGoIn) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema stock = StockTable();
  stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
  stock.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}}});
  TableSchema moves = MovementTable();
  moves.indexes.push_back(Index{"StokKod", false, false, false, {{"StokKod", false}}});
  moves.indexes.push_back(Index{"TarihKod", false, false, false, {{"Tarih", true}, {"StokKod", false}}});
  {
    auto db = Database::Create(path, {stock, moves});
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto problems = CheckDatabase(path);
    ASSERT_TRUE(problems.ok());
    EXPECT_TRUE(problems->empty()) << problems->front();
    auto tx = MustBegin(**db);
    for (int n = 0; n < 400; ++n) {
      ASSERT_TRUE(tx->Insert("DataStok", StockRow(n, "Ürün " + std::to_string(n % 37))).ok());
      ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(n)).ok());
    }
    EXPECT_EQ(tx->Insert("DataStok", StockRow(7, "tekrar")).status().code(), Code::kConstraint);
    ASSERT_TRUE(tx->Commit().ok());
    auto schema = (*db)->Schema("StokHareket");
    ASSERT_TRUE(schema.ok());
    EXPECT_EQ(schema->indexes, moves.indexes);
  }
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  ExpectLookupsFindEveryRow(path);
  std::string why;
  if (!OraclesAvailable(&why)) GTEST_SKIP() << why;
  auto db = Database::Open(path);
  ASSERT_TRUE(db.ok());
  bool jackcess = JackcessAvailable(&why);
  for (const char* table : {"DataStok", "StokHareket"}) {
    std::vector<std::string> ours = OurRows(**db, table);
    EXPECT_EQ(ours.size(), 400u);
    EXPECT_EQ(RowDifference(Loosely(ours), Loosely(MdbToolsRows(path, table))), "") << table;
    EXPECT_EQ(RowDifference(ours, MdbReaderRows(path, table)), "") << table;
    if (jackcess) {
      EXPECT_EQ(RowDifference(ours, JackcessRows(path, table)), "") << table;
    }
  }
  if (!jackcess) GTEST_SKIP() << why;
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
}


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
      std::snprintf(name, sizeof name, "Ürün %05d: uzun bir adıyla sayfaları çabuk dolduran, "
                    "sıradaki kodlardan biri olan kalem no %d", n, n % 7);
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

std::string Json(const std::string& text) {
  std::string out;
  tool::AppendJsonString(text, out);
  return out;
}

// Typographic punctuation, the euro sign, Greek, Cyrillic and Chinese go into a text index
// under the keys an independent library gives them: check passes, Jackcess validates the
// index, and every reader reads the rows alike.
TEST(IndexedCreateTest, TextBeyondLatin1IsIndexed) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema stock = StockTable();
  stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
  stock.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}}});
  auto db = Database::Create(path, {stock});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  const char* names[] = {"’Elma‘ “kırmızı” – 1 kg — 2,50 € …", "Ελληνικό γιαούρτι",
                         "Кефир «Домик»", "中文 茶叶 绿茶", "Şişe—cam", "ʻOkina ˈvurgu"};
  {
    auto tx = MustBegin(**db);
    int n = 0;
    for (const char* name : names) {
      auto id = tx->Insert("DataStok", StockRow(n++, name));
      ASSERT_TRUE(id.ok()) << name << ": " << id.status().ToString();
    }
    ASSERT_TRUE(tx->Commit().ok());
  }
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  ExpectLookupsFindEveryRow(path);
  std::string why;
  if (!OraclesAvailable(&why) || !JackcessAvailable(&why)) GTEST_SKIP() << why;
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  std::vector<std::string> ours = OurRows(**db, "DataStok");
  EXPECT_EQ(RowDifference(ours, JackcessRows(path, "DataStok")), "");
  EXPECT_EQ(RowDifference(ours, MdbReaderRows(path, "DataStok")), "");
}

// Rows another program wrote with a key holding a character whose weight the engine does
// not know (a rare CJK ideograph outside the Basic Multilingual Plane, a noncharacter) can
// still be edited where the key stays, re-keyed and deleted; a new unknown key is refused.
TEST(IndexedWriteTest, RowsWithKeysOfUnknownWeightCanBeEditedAndDeleted) {
  std::string why;
  if (!JackcessAvailable(&why)) GTEST_SKIP() << why;
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema stock = StockTable();
  stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
  stock.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}}});
  auto db = Database::Create(path, {stock});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  std::string lines;
  for (const char* code : {"Y1", "Y2", "Y3"}) {
    lines += "{\"insert\":\"DataStok\",\"row\":[" + Json(code) + "," +
             Json(std::string("Çay \U00020400 ") + code + " \uFFFE") + ",1,2,3,0,0,null]}\n";
  }
  OracleRun applied = JackcessApply(path, lines);
  ASSERT_EQ(applied.exitCode, 0) << applied.output;
  auto snapshot = (*db)->Read("DataStok");
  ASSERT_TRUE(snapshot.ok());
  const TableSnapshot& s = **snapshot;
  ASSERT_EQ(s.rows.size(), 3u);
  {
    auto tx = MustBegin(**db);
    std::vector<Value> priced = s.rows[0];
    priced[3] = 99.5;  // Fiyat, in no index
    Status st = tx->Update("DataStok", s.ids[0], priced);
    EXPECT_TRUE(st.ok()) << st.ToString();
    std::vector<Value> renamed = s.rows[1];
    renamed[1] = std::string("Çay demlik");
    st = tx->Update("DataStok", s.ids[1], renamed);
    EXPECT_TRUE(st.ok()) << st.ToString();
    st = tx->Delete("DataStok", s.ids[2]);
    EXPECT_TRUE(st.ok()) << st.ToString();
    std::vector<Value> unknown = s.rows[0];
    unknown[1] = std::string("yeni \uFFFF");
    st = tx->Update("DataStok", s.ids[0], unknown);
    EXPECT_EQ(st.code(), Code::kNotSupported) << st.ToString();
    EXPECT_NE(st.message().find("index StokAd of table DataStok"), std::string::npos) << st.message();
    ASSERT_TRUE(tx->Commit().ok());
  }
  auto after = (*db)->Read("DataStok");
  ASSERT_TRUE(after.ok());
  ASSERT_EQ((*after)->rows.size(), 2u);
  EXPECT_EQ((*after)->rows[0][3], Value(99.5));
  EXPECT_EQ((*after)->rows[0][1], s.rows[0][1]);
  EXPECT_EQ((*after)->rows[1][1], Value(std::string("Çay demlik")));
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  EXPECT_EQ(RowDifference(OurRows(**db, "DataStok"), JackcessRows(path, "DataStok")), "");
}

// A key longer than half an index page (two long texts of ignored punctuation) is refused
// with a clear error, and nothing of the row is written.
TEST(IndexedCreateTest, AKeyLongerThanHalfAPageIsRefused) {
  TempDir dir;
  const std::string path = dir.File("Uzun.mdb");
  TableSchema t;
  t.name = "Notlar";
  t.columns = {MakeColumn("Bir", ColumnType::kText, 510), MakeColumn("Iki", ColumnType::kText, 510)};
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

// An index that grew to several levels shrinks back to one leaf as its rows go, giving its
// pages back; check and both readers agree at every stage.
TEST(IndexedCreateTest, AnIndexShrinksBackToOneLeafAsRowsGo) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema moves = MovementTable();
  moves.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}, {"Tarih", false}}});
  auto db = Database::Create(path, {moves});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  std::vector<RowId> ids;
  {
    auto tx = MustBegin(**db);
    for (int n = 0; n < 3000; ++n) {
      std::vector<Value> row = MovementRow(n);
      row[1] = "Uzun bir ürün adı, sayfaları çabuk dolduran: " + std::to_string(n * 7919 % 3001);
      auto id = tx->Insert("StokHareket", row);
      ASSERT_TRUE(id.ok()) << id.status().ToString();
      ids.push_back(*id);
    }
    ASSERT_TRUE(tx->Commit().ok());
  }
  auto grown = CheckDatabase(path);
  ASSERT_TRUE(grown.ok());
  EXPECT_TRUE(grown->empty()) << grown->front();
  const auto grownSize = std::filesystem::file_size(path);
  {
    auto tx = MustBegin(**db);
    for (size_t i = 3; i < ids.size(); ++i) ASSERT_TRUE(tx->Delete("StokHareket", ids[i]).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  auto shrunk = CheckDatabase(path);
  ASSERT_TRUE(shrunk.ok());
  for (const auto& p : *shrunk) ADD_FAILURE() << p;
  EXPECT_EQ(std::filesystem::file_size(path), grownSize);
  ExpectLookupsFindEveryRow(path);
  std::string why;
  if (!OraclesAvailable(&why)) GTEST_SKIP() << why;
  std::vector<std::string> ours = OurRows(**db, "StokHareket");
  EXPECT_EQ(ours.size(), 3u);
  EXPECT_EQ(RowDifference(ours, MdbReaderRows(path, "StokHareket")), "");
  EXPECT_EQ(RowDifference(Loosely(ours), Loosely(MdbToolsRows(path, "StokHareket"))), "");
}

}  // namespace
}  // namespace jet::testing
