// Creating databases and changing their rows, read back through our reader and both
// independent readers, with the consistency check after every change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// Lets the tests compare a file before and after an operation byte for byte. A file that cannot be
// opened reads as empty.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The database is not made in a SetUp, because each test picks its own tables and one of them
// needs path_ to be still without a file. path_ is built from dir_, so dir_ has to be declared
// first.
class WriteTest : public ::testing::Test {
 protected:
  void ExpectSound(const std::string& path) {
    // An ASSERT here ends the helper but not the test that called it. Of several problems, the
    // first is reported.
    auto problems = CheckDatabase(path);
    ASSERT_TRUE(problems.ok()) << problems.status().ToString();
    EXPECT_TRUE(problems->empty()) << (problems->empty() ? "" : problems->front());
  }
  // Our reader and both independent readers see the same rows.
  void ExpectReadersAgree(Database& db, const std::string& table, size_t rows) {
    // Our own row count is checked before the skip, so it is tested even where the independent
    // readers are not installed. GTEST_SKIP returns from this helper alone and the calling test
    // runs on.
    std::vector<std::string> ours = OurRows(db, table);
    EXPECT_EQ(ours.size(), rows);
    std::string why;
    if (!OraclesAvailable(&why)) GTEST_SKIP() << why;
    // For mdbtools both sides pass through Loosely first, while mdb-reader's rows must match ours
    // as they are.
    EXPECT_EQ(RowDifference(Loosely(ours), Loosely(MdbToolsRows(db.path(), table))), "")
        << "mdbtools, table " << table;
    EXPECT_EQ(RowDifference(ours, MdbReaderRows(db.path(), table)), "")
        << "mdb-reader, table " << table;
  }
  // EXPECT and a null result stand in for ASSERT, which cannot be used in a function that returns
  // a value. Callers therefore have to check the pointer before they use it.
  std::shared_ptr<Database> Create(const std::vector<TableSchema>& tables) {
    auto db = Database::Create(path_, tables);
    EXPECT_TRUE(db.ok()) << db.status().ToString();
    return db.ok() ? *db : nullptr;
  }

  TempDir dir_;
  std::string path_ = dir_.File("test.mdb");
};

TEST_F(WriteTest, NewDatabaseWithEveryTypeReadsBackEverywhere) {
  auto db = Create({EveryTypeTable(), StockTable()});
  ASSERT_TRUE(db);
  ExpectSound(path_);
  {
    auto tx = db->Begin();
    ASSERT_TRUE(tx.ok()) << tx.status().ToString();
    for (int n = 0; n < 6; ++n) {
      auto id = (*tx)->Insert("Her Tür", EveryTypeRow(n));
      ASSERT_TRUE(id.ok()) << id.status().ToString();
    }
    // A row with Null in each column, on top of the six filled ones, which makes the row count of
    // 7 expected below.
    std::vector<Value> nulls(EveryTypeTable().columns.size(), Null{});
    ASSERT_TRUE((*tx)->Insert("Her Tür", nulls).ok());
    ASSERT_TRUE((*tx)->Insert("DataStok", StockRow(1, "İĞNE ŞİŞ")).ok());
    ASSERT_TRUE((*tx)->Commit().ok());
  }
  ExpectSound(path_);
  auto schema = db->Schema("Her Tür");
  ASSERT_TRUE(schema.ok());
  EXPECT_EQ(schema->rowCount, 7u);
  std::string why;
  // The lists are compared as vectors, so the order of the tables counts too. Without the readers
  // this step is passed over, and the skip is reported by ExpectReadersAgree.
  if (OraclesAvailable(&why)) {
    std::vector<std::string> tables = {"Her Tür", "DataStok"};
    EXPECT_EQ(MdbToolsTables(path_), tables);
    EXPECT_EQ(MdbReaderTables(path_), tables);
  }
  ExpectReadersAgree(*db, "Her Tür", 7);
  ExpectReadersAgree(*db, "DataStok", 1);
}

TEST_F(WriteTest, RowsThatOutgrowTheirPageMoveAndKeepTheirIds) {
  auto db = Create({StockTable()});
  ASSERT_TRUE(db);
  std::vector<RowId> ids;
  {
    auto tx = MustBegin(*db);
    for (int n = 0; n < 150; ++n) ids.push_back(*tx->Insert("DataStok", StockRow(n, "a")));
    ASSERT_TRUE(tx->Commit().ok());
  }
  // Both long names have 100 characters, the most StokAd takes. The one-letter name is stored in 2
  // bytes, so the first round of updates adds 100 bytes to each row, 15,000 in all, which is
  // several pages' worth.
  const std::string longName(100, 'x');  // Latin-1: stored compressed, 102 bytes
  const std::string longerName = "Şİ" + std::string(98, 'y');  // forces UTF-16: 200 bytes
  {
    auto tx = MustBegin(*db);
    for (int n = 0; n < 150; ++n) {
      ASSERT_TRUE(tx->Update("DataStok", ids[n], StockRow(n, longName)).ok()) << n;
    }
    ASSERT_TRUE(tx->Commit().ok());
  }
  ExpectSound(path_);
  {
    auto tx = MustBegin(*db);  // relocated rows grow again, shrink, and go
    // The rows split by n % 3: 50 grow again, 50 shrink, and of the last 50 every second one (2,
    // 8, ... 146) is deleted. That removes 25 rows and leaves 25 with longName.
    for (int n = 0; n < 150; n += 3)
      ASSERT_TRUE(tx->Update("DataStok", ids[n], StockRow(n, longerName)).ok());
    for (int n = 1; n < 150; n += 3)
      ASSERT_TRUE(tx->Update("DataStok", ids[n], StockRow(n, "kısa")).ok());
    for (int n = 2; n < 150; n += 6) ASSERT_TRUE(tx->Delete("DataStok", ids[n]).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  ExpectSound(path_);
  auto snapshot = db->Read("DataStok");
  ASSERT_TRUE(snapshot.ok());
  for (size_t i = 0; i < (*snapshot)->ids.size(); ++i) {
    const RowId id = (*snapshot)->ids[i];
    // Rows are matched by id, not by position, because a moved row may be read in another order.
    // An id that was not handed out by the inserts gives n == ids.size() and fails the next line.
    size_t n = size_t(std::find(ids.begin(), ids.end(), id) - ids.begin());
    ASSERT_LT(n, ids.size()) << "a row id changed";
    std::string expected = n % 3 == 0 ? longerName : n % 3 == 1 ? "kısa" : longName;
    EXPECT_EQ(std::get<std::string>((*snapshot)->rows[i][1]), expected) << n;
  }
  ExpectReadersAgree(*db, "DataStok", 150 - 25);
}

TEST_F(WriteTest, DeletedSpaceIsReusedBeforeTheFileGrows) {
  auto db = Create({MovementTable()});
  ASSERT_TRUE(db);
  std::vector<RowId> ids;
  {
    auto tx = MustBegin(*db);
    for (int n = 0; n < 600; ++n) ids.push_back(*tx->Insert("StokHareket", MovementRow(n)));
    ASSERT_TRUE(tx->Commit().ok());
  }
  const auto grown = std::filesystem::file_size(path_);
  EXPECT_EQ(grown % 4096, 0u);
  {
    auto tx = MustBegin(*db);
    // Deleting every other row spreads the free space over the pages instead of emptying whole
    // ones, so the inserts below have to find room in pages still partly in use.
    for (int n = 0; n < 600; n += 2) ASSERT_TRUE(tx->Delete("StokHareket", ids[n]).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  ExpectSound(path_);
  {
    auto tx = MustBegin(*db);
    // 280 new rows against 300 deleted leave some slack, so the file has no reason to grow. The
    // count becomes 600 - 300 + 280 = 580.
    for (int n = 0; n < 280; ++n)
      ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(1000 + n)).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  EXPECT_EQ(std::filesystem::file_size(path_), grown);
  ExpectSound(path_);
  EXPECT_EQ(db->Schema("StokHareket")->rowCount, 580u);
  ExpectReadersAgree(*db, "StokHareket", 580);
}

TEST_F(WriteTest, AFailedOperationUndoesOnlyItselfAndRollbackUndoesAll) {
  auto db = Create({StockTable()});
  ASSERT_TRUE(db);
  // Taken after Create, so it holds the table without rows. Both an explicit Rollback and the
  // destruction of an open transaction must leave exactly these bytes.
  const std::vector<uint8_t> before = FileBytes(path_);
  {
    auto tx = MustBegin(*db);
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(1, "ok")).ok());
    tx->Rollback();
  }
  {
    auto tx = MustBegin(*db);
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(1, "ok")).ok());
  }  // destroyed uncommitted
  EXPECT_EQ(FileBytes(path_), before);

  auto tx = MustBegin(*db);
  ASSERT_TRUE(tx->Insert("DataStok", StockRow(1, "ok")).ok());
  // Each row breaks one rule: StokAd takes 100 characters and gets 101, 1 << 40 does not fit a
  // 32-bit Long, and in C3 28 the second byte cannot continue the sequence that C3 opens.
  struct Case {
    const char* what;
    std::vector<Value> row;
  } cases[] = {
      {"text too long", StockRow(2, std::string(101, 'x'))},
      {"wrong type",
       {std::string("K"), std::string("A"), std::string("not a number"), 0.0, 0.0, 0.0, 0.0,
        int64_t(1)}},
      {"long out of range",
       {std::string("K"), std::string("A"), 1.0, 0.0, 0.0, 0.0, 0.0, int64_t(1) << 40}},
      {"too few values", {std::string("K")}},
      {"bad UTF-8", StockRow(3, std::string("\xC3\x28"))},
  };
  for (const Case& c : cases) {
    // All refusals happen in the transaction that already holds a good row. The commit below must
    // still write that row and nothing of the refused ones.
    auto id = tx->Insert("DataStok", c.row);
    EXPECT_EQ(id.status().code(), Code::kInvalidArgument) << c.what;
  }
  EXPECT_EQ(tx->Insert("Yok", StockRow(1, "x")).status().code(), Code::kNotFound);
  ASSERT_TRUE(tx->Commit().ok());
  EXPECT_EQ(OurRows(*db, "DataStok").size(), 1u);
  ExpectSound(path_);
}

TEST_F(WriteTest, CreateRefusesWhatItCannotMake) {
  TableSchema indexed = StockTable();
  indexed.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"Yok", false}}});
  TableSchema badText = StockTable();
  badText.columns[0].size = 0;
  TableSchema twice = StockTable();
  // Differs from StokKod in case alone, so column names have to be compared without regard to
  // case.
  twice.columns[1].name = "stokkod";
  TableSchema dotted = StockTable();
  dotted.name = "Data.Stok";
  TableSchema system = StockTable();
  system.name = "MSysStok";
  struct Case {
    const char* what;
    TableSchema table;
    Code code;
  } cases[] = {
      {"index on a missing column", indexed, Code::kInvalidArgument},
      {"text of no size", badText, Code::kInvalidArgument},
      {"duplicate column", twice, Code::kInvalidArgument},
      {"dot in the name", dotted, Code::kInvalidArgument},
      {"system name", system, Code::kInvalidArgument},
  };
  for (const Case& c : cases) {
    auto db = Database::Create(path_, {c.table});
    EXPECT_EQ(db.status().code(), c.code) << c.what;
    // A refused Create must leave no file behind. The next case uses the same path, and Create
    // also refuses a path where a file exists, as the end of this test shows.
    EXPECT_FALSE(std::filesystem::exists(path_)) << c.what;
  }
  ASSERT_TRUE(Database::Create(path_, {StockTable()}).ok());
  const std::vector<uint8_t> made = FileBytes(path_);
  EXPECT_FALSE(Database::Create(path_, {MovementTable()}).ok());
  EXPECT_EQ(FileBytes(path_), made);
}

TEST_F(WriteTest, OneHandlePerFileSeesItsOwnCommits) {
  // The handle returned by Create is dropped at the end of this statement, so the two Opens below
  // start without it.
  ASSERT_TRUE(Create({StockTable()}));
  auto a = Database::Open(path_);
  auto b = Database::Open(path_);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a->get(), b->get());
  // Taken before the insert and held across the commit, to show at the end that a snapshot keeps
  // the state it was read from.
  auto before = (*a)->Read("DataStok");
  auto tx = MustBegin(**a);
  ASSERT_TRUE(tx->Insert("DataStok", StockRow(1, "x")).ok());
  // Own reads during the transaction see the last commit, without waiting for a lock.
  EXPECT_EQ((*b)->Read("DataStok").value()->rows.size(), 0u);
  ASSERT_TRUE(tx->Commit().ok());
  EXPECT_EQ((*b)->Read("DataStok").value()->rows.size(), 1u);
  EXPECT_EQ(before.value()->rows.size(), 0u);  // a held snapshot never changes
}

}  // namespace
}  // namespace jet::testing
