// The row count a table definition stores, as RowCount reads it: in files Access and
// Jackcess wrote it is the number of live rows a scan finds, and it stays so through
// everything this engine does to rows: inserts, deletes, edits that move rows, an
// operation an index refuses, a rolled-back transaction, and a compact.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "jet/compact.h"
#include "jet/database.h"
#include "jet/memory_file_system.h"
#include "sample_copy.h"
#include "test_names.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

size_t ScannedRows(Database& db, const std::string& table) {
  size_t rows = 0;
  Status s = db.Scan(table, [&](RowId, std::vector<Value>&) -> Result<bool> {
    ++rows;
    return true;
  });
  EXPECT_TRUE(s.ok()) << table << ": " << s.ToString();
  return rows;
}

// Every sample the shared folder holds, as a path below it.
std::vector<std::string> SampleFiles() {
  std::vector<std::string> files;
  for (const char* folder : {"", "shop"}) {
    for (const auto& entry : std::filesystem::directory_iterator(SamplePath(folder))) {
      std::string ext = entry.path().extension().string();
      if (ext != ".mdb" && ext != ".Mdb") continue;
      files.push_back((std::filesystem::path(folder) / entry.path().filename()).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class StoredRowCountTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StoredRowCountTest, IsTheNumberOfRowsAScanFinds) {
  SampleCopy copy(GetParam());
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto names = (*db)->TableNames();
  ASSERT_TRUE(names.ok());
  for (const std::string& table : *names) {
    auto count = (*db)->RowCount(table);
    ASSERT_TRUE(count.ok()) << table << ": " << count.status().ToString();
    EXPECT_EQ(*count, ScannedRows(**db, table)) << table;
  }
  EXPECT_EQ((*db)->RowCount("NoSuchTable").status().code(), Code::kNotFound);
}

INSTANTIATE_TEST_SUITE_P(Samples, StoredRowCountTest, ::testing::ValuesIn(SampleFiles()),
                         [](const auto& info) { return TestCaseName(info.param); });

// One change to a shop file with indexed items and movements, and how many movements it
// leaves compared with before.
struct Change {
  const char* what;
  // Null: a compact, which the loop runs with the file closed.
  std::function<void(Database&, const std::string& path, FileSystem*)> apply;
  int movementsAdded;
};

// The ids of the movements now, in storage order.
std::vector<RowId> MovementIds(Database& db) {
  std::vector<RowId> ids;
  EXPECT_TRUE(db.Scan("StokHareket", [&](RowId id, std::vector<Value>&) -> Result<bool> {
                  ids.push_back(id);
                  return true;
                }).ok());
  return ids;
}

void Commit(Database& db, const std::function<void(Transaction&)>& work) {
  auto tx = MustBegin(db);
  ASSERT_TRUE(tx);
  work(*tx);
  ASSERT_TRUE(tx->Commit().ok());
}

const Change kChanges[] = {
    {"insert",
     [](Database& db, const std::string&, FileSystem*) {
       Commit(db, [](Transaction& tx) {
         for (int n = 0; n < 700; ++n) ASSERT_TRUE(tx.Insert("StokHareket", MovementRow(n)).ok());
       });
     },
     700},
    {"delete",
     [](Database& db, const std::string&, FileSystem*) {
       std::vector<RowId> ids = MovementIds(db);
       Commit(db, [&](Transaction& tx) {
         for (size_t i = 0; i < ids.size(); i += 5)
           ASSERT_TRUE(tx.Delete("StokHareket", ids[i]).ok());
       });
     },
     -140},
    {"edits that move rows",
     [](Database& db, const std::string&, FileSystem*) {
       std::vector<RowId> ids = MovementIds(db);
       Commit(db, [&](Transaction& tx) {
         for (size_t i = 0; i < ids.size(); i += 3) {
           std::vector<Value> row = MovementRow(int(i));
           row[0] = std::string(90, 'U');  // much longer than before: the row leaves its page
           ASSERT_TRUE(tx.Update("StokHareket", ids[i], row).ok());
         }
       });
     },
     0},
    {"a repeated item code refused among inserts",
     [](Database& db, const std::string&, FileSystem*) {
       Commit(db, [](Transaction& tx) {
         ASSERT_TRUE(tx.Insert("StokHareket", MovementRow(1)).ok());
         EXPECT_EQ(tx.Insert("DataStok", StockRow(0, "twice")).status().code(), Code::kConstraint);
         ASSERT_TRUE(tx.Insert("StokHareket", MovementRow(2)).ok());
       });
     },
     2},
    {"a rolled-back transaction",
     [](Database& db, const std::string&, FileSystem*) {
       std::vector<RowId> ids = MovementIds(db);
       auto tx = MustBegin(db);
       ASSERT_TRUE(tx);
       for (int n = 0; n < 50; ++n) ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(n)).ok());
       for (size_t i = 0; i < 30; ++i) ASSERT_TRUE(tx->Delete("StokHareket", ids[i]).ok());
       tx->Rollback();
     },
     0},
    // Run by the loop with no handle open, as a compact refuses a file open anywhere.
    {"compact", nullptr, 0},
};

TEST(RowCountTest, FollowsEveryChangeThisEngineMakes) {
  MemoryFileSystem memory;
  const std::string path = "/shop/DataStok.Mdb";
  TableSchema stock = StockTable();
  stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
  TableSchema movements = MovementTable();
  movements.indexes.push_back(Index{"StokKod", false, false, false, {{"StokKod", false}}});
  auto db = Database::Create(path, {stock, movements}, &memory);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  Commit(**db, [](Transaction& tx) {
    for (int n = 0; n < 40; ++n) ASSERT_TRUE(tx.Insert("DataStok", StockRow(n, "Ürün")).ok());
  });

  int64_t movementsNow = 0;
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.what);
    if (!change.apply) {
      db = Status::NotFound("closed");
      ASSERT_TRUE(CompactDatabase(path, &memory).ok());
      db = Database::Open(path, &memory);
      ASSERT_TRUE(db.ok()) << db.status().ToString();
    } else {
      change.apply(**db, path, &memory);
    }
    movementsNow += change.movementsAdded;
    for (const auto& [table, rows] :
         {std::pair<std::string, int64_t>{"DataStok", 40}, {"StokHareket", movementsNow}}) {
      auto count = (*db)->RowCount(table);
      ASSERT_TRUE(count.ok()) << count.status().ToString();
      EXPECT_EQ(int64_t(*count), rows) << table;
      EXPECT_EQ(ScannedRows(**db, table), size_t(rows)) << table;
    }
  }
}

}  // namespace
}  // namespace jet::testing
