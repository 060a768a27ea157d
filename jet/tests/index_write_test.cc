// Index upkeep on copies of the shop files with indexes: random inserts, edits (key
// columns included) and deletes keep every index current — check passes, our reader and
// both independent readers read the rows the operations predict, and a lookup through
// each index finds every row. A primary key refuses a repeated or missing code, and the
// refused change leaves nothing behind. New files, the program's own among them, keep
// their indexes as rows go in and out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "index_test_support.h"
#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "sample_copy.h"
#include "jet/schema_json.h"
#include "test_names.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// Random changes to one table whose first column is its primary key (or, for the
// movements, any text): `fresh` makes a new unique code.
struct Plan {
  const char* file;
  const char* table;
  size_t keyColumn;   // a column the edits change (a key column of some index)
  size_t nameColumn;  // a text column of a non-unique index
};

void PrintTo(const Plan& plan, std::ostream* os) { *os << plan.table << " in " << plan.file; }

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

INSTANTIATE_TEST_SUITE_P(Shop, IndexedWriteTest,
                         ::testing::Values(Plan{"shop/DataCari.Mdb", "DataCari", 0, 1},
                                           Plan{"shop/DataStok.Mdb", "DataStok", 0, 1},
                                           Plan{"shop/DataStok.Mdb", "StokHareket", 8, 1}),
                         [](const auto& info) { return TestCaseName(info.param.table); });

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
            std::string::npos)
      << repeated.status().message();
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
  moves.indexes.push_back(
      Index{"TarihKod", false, false, false, {{"Tarih", true}, {"StokKod", false}}});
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

// The program's own stock file, as jet/schemas makes it: its movements' StokKod index takes
// each code many times over (far more entries than a leaf holds), check passes, the three
// independent readers read what we read, and Jackcess validates the index.
TEST(IndexedCreateTest, TheProgramsStockFileTakesRepeatedCodesUnderItsIndex) {
  std::ifstream file(std::string(PELVORA_SCHEMA_DIR) + "/DataStok.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto tables = TablesFromSchemaJson(text);
  ASSERT_TRUE(tables.ok()) << tables.status().ToString();
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  auto db = Database::Create(path, *tables);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto schema = (*db)->Schema("StokHareket");
  ASSERT_TRUE(schema.ok());
  EXPECT_EQ(schema->indexes, (std::vector<Index>{{"StokKod", false, false, false, {{"StokKod"}}}}));
  EXPECT_TRUE((*db)->Schema("DataStok")->indexes.empty());

  constexpr int kCodes = 5, kEach = 400;
  {
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx);
    for (int n = 0; n < kCodes; ++n) ASSERT_TRUE(tx->Insert("DataStok", StockRow(n, "Ürün")).ok());
    for (int n = 0; n < kCodes * kEach; ++n) {
      std::vector<Value> row = MovementRow(n);
      row[8] = "S" + std::to_string(1000 + n % kCodes);
      ASSERT_TRUE(tx->Insert("StokHareket", row).ok()) << n;
    }
    ASSERT_TRUE(tx->Commit().ok());
  }
  for (int n = 0; n < kCodes; ++n) {
    auto found = (*db)->FindRows("StokHareket", "StokKod", "S" + std::to_string(1000 + n));
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ((*found)->size(), size_t(kEach));
  }
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  std::string why;
  if (!OraclesAvailable(&why) || !JackcessAvailable(&why)) GTEST_SKIP() << why;
  for (const char* table : {"DataStok", "StokHareket"}) {
    EXPECT_EQ(ReadersDifference(**db, table), "") << table;
  }
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
}

// An index that grew to several levels shrinks back to one leaf as its rows go, giving its
// pages back; check and both readers agree at every stage.
TEST(IndexedCreateTest, AnIndexShrinksBackToOneLeafAsRowsGo) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema moves = MovementTable();
  moves.indexes.push_back(
      Index{"StokAd", false, false, false, {{"StokAd", false}, {"Tarih", false}}});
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
