// Crash and failure at every write and sync of a save, the journal's commit point and
// the removal after it included; among the saves, one that adds a table to the file. For
// each point the save stops there (as a power cut would stop it, unsynced writes lost) or
// fails once; the file is then opened again and must pass the check, read the same in our
// reader and both independent readers, and hold the save either wholly or not at all:
// wholly when it was reported saved, not at all when it was reported failed (unless the
// failure said the outcome could not be known).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "oracle.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

const std::string kPath = "/shop/DataStok.Mdb";
using Save = std::function<Status(Database&)>;

const std::string kNotes = EveryTypeTable().name;
const std::string kAccountLines = AccountLineTable().name;

struct TableRows {
  std::vector<std::string> tables, stock, movements, notes, accountLines;
  bool operator==(const TableRows&) const = default;
};

// A sale: one movement row and the stock item's new totals, as the sale screen saves them.
Status SaleOfOneItem(Database& db) {
  auto tx = db.Begin();
  JET_RETURN_IF_ERROR(tx.status());
  JET_RETURN_IF_ERROR((*tx)->Insert("StokHareket", MovementRow(777)).status());
  auto stock = db.Read("DataStok");
  JET_RETURN_IF_ERROR(stock.status());
  std::vector<Value> item = (*stock)->rows[7];
  item[4] = std::get<double>(item[4]) - 1;  // Adet
  item[6] = 1.0;                            // SatisMiktar
  JET_RETURN_IF_ERROR((*tx)->Update("DataStok", (*stock)->ids[7], item));
  return (*tx)->Commit();
}

// A bigger save that adds pages: many movements, and an item whose row must move.
Status DeliveryOfManyItems(Database& db) {
  auto tx = db.Begin();
  JET_RETURN_IF_ERROR(tx.status());
  for (int n = 0; n < 90; ++n) {
    JET_RETURN_IF_ERROR((*tx)->Insert("StokHareket", MovementRow(2000 + n)).status());
  }
  auto stock = db.Read("DataStok");
  JET_RETURN_IF_ERROR(stock.status());
  std::vector<Value> item = (*stock)->rows[3];
  item[1] = std::string("Şişe İçecek Ğ — ") + std::string(70, 'u');
  JET_RETURN_IF_ERROR((*tx)->Update("DataStok", (*stock)->ids[3], item));
  return (*tx)->Commit();
}

// A save through split and emptied index pages: new items with long codes, in no order, fill
// the primary key's root leaf (its content moves down to a new page, which splits again and
// again), then a run of them goes again, emptying whole leaves, which are freed.
Status ItemsThroughSplitIndexPages(Database& db) {
  auto tx = db.Begin();
  JET_RETURN_IF_ERROR(tx.status());
  std::vector<RowId> ids(200);
  for (int k = 0; k < 200; ++k) {
    const int n = k * 7 % 200;
    std::vector<Value> item = StockRow(n, "Yeni ürün");
    item[0] = std::to_string(10000 + n) + std::string(40, 'x');  // StokKod
    auto id = (*tx)->Insert("DataStok", item);
    JET_RETURN_IF_ERROR(id.status());
    ids[size_t(n)] = *id;
  }
  for (int n = 40; n < 160; ++n) JET_RETURN_IF_ERROR((*tx)->Delete("DataStok", ids[size_t(n)]));
  return (*tx)->Commit();
}

// Notes with long values replaced over pages an earlier save freed: new values take the
// freed pages (and the pages this save frees) before the file grows.
Status NotesOverFreedPages(Database& db) {
  auto tx = db.Begin();
  JET_RETURN_IF_ERROR(tx.status());
  auto notes = db.Read(kNotes);
  JET_RETURN_IF_ERROR(notes.status());
  JET_RETURN_IF_ERROR((*tx)->Update(kNotes, (*notes)->ids[0], EveryTypeRow(301)));
  JET_RETURN_IF_ERROR((*tx)->Insert(kNotes, EveryTypeRow(401)).status());
  JET_RETURN_IF_ERROR((*tx)->Insert("StokHareket", MovementRow(777)).status());
  return (*tx)->Commit();
}

// A table added to the file with its first rows, beside a sale: the new pages, the catalog's
// and permissions' rows and their indexes, and the rows go in together or not at all.
Status TableAddedWithItsRows(Database& db) {
  auto tx = db.Begin();
  JET_RETURN_IF_ERROR(tx.status());
  JET_RETURN_IF_ERROR((*tx)->CreateTable(AccountLineTable()));
  for (int n = 0; n < 120; ++n) {
    JET_RETURN_IF_ERROR((*tx)->Insert(kAccountLines, AccountLineRow(n)).status());
  }
  JET_RETURN_IF_ERROR((*tx)->Insert("StokHareket", MovementRow(777)).status());
  return (*tx)->Commit();
}

// One kind of save, the name its test cases carry, whether the tables have indexes, and
// whether the file holds a table of notes whose long values an earlier save freed in part.
struct SaveCase {
  const char* name;
  const char* what;
  Save save;
  bool indexed = false;
  bool notes = false;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

class FaultTest : public ::testing::TestWithParam<SaveCase> {
 protected:
  void SetUp() override {
    TableSchema stock = StockTable();
    TableSchema movements = MovementTable();
    if (GetParam().indexed) {
      // As in the shop's Access files: a primary key, and indexes of the movements.
      stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
      movements.indexes.push_back(Index{"StokKod", false, false, false, {{"StokKod", false}}});
      movements.indexes.push_back(Index{"Tarih", false, false, false, {{"Tarih", false}}});
    }
    std::vector<TableSchema> tables = {stock, movements};
    if (GetParam().notes) tables.push_back(EveryTypeTable());
    auto db = Database::Create(kPath, tables, &memory_);
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto tx = MustBegin(**db);
    for (int n = 0; n < 40; ++n)
      ASSERT_TRUE(tx->Insert("DataStok", StockRow(n, "Ürün " + std::to_string(n))).ok());
    for (int n = 0; n < 100; ++n) ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(n)).ok());
    std::vector<RowId> notes;
    for (int n = 1; GetParam().notes && n < 24; n += 2) {
      auto id = tx->Insert(kNotes, EveryTypeRow(n));
      ASSERT_TRUE(id.ok()) << id.status().ToString();
      notes.push_back(*id);
    }
    ASSERT_TRUE(tx->Commit().ok());
    if (!notes.empty()) {  // every other note goes: its long values' pages are freed
      tx = MustBegin(**db);
      for (size_t i = 1; i < notes.size(); i += 2) ASSERT_TRUE(tx->Delete(kNotes, notes[i]).ok());
      ASSERT_TRUE(tx->Commit().ok());
    }
    before_ = Rows(**db);
    baseline_ = memory_.Contents(kPath);
    ASSERT_TRUE(GetParam().save(**db).ok());
    after_ = Rows(**db);
    ASSERT_NE(before_, after_);
  }

  TableRows Rows(Database& db) {
    auto names = db.TableNames();
    std::vector<std::string> tables = names.ok() ? *names : std::vector<std::string>{"error"};
    const bool added = std::find(tables.begin(), tables.end(), kAccountLines) != tables.end();
    return {tables, OurRows(db, "DataStok"), OurRows(db, "StokHareket"),
            GetParam().notes ? OurRows(db, kNotes) : std::vector<std::string>{},
            added ? OurRows(db, kAccountLines) : std::vector<std::string>{}};
  }

  void Restore() {
    memory_.SetContents(kPath, baseline_);
    (void)memory_.Remove(kPath + "-journal");
    (void)memory_.SyncDirectory("/shop");
    fault_.Reset();
  }

  // Reopens after the stop or failure and checks the file as every reader sees it; `whole`
  // tells whether the save is there.
  void ExpectWholeOrAbsent(const std::string& point, bool withOracles, bool* whole) {
    fault_.Reset();
    auto db = Database::Open(kPath, &fault_);
    ASSERT_TRUE(db.ok()) << point << ": " << db.status().ToString();
    auto problems = CheckDatabase(kPath, &fault_);
    ASSERT_TRUE(problems.ok()) << point;
    EXPECT_TRUE(problems->empty()) << point << ": " << problems->front();
    TableRows rows = Rows(**db);
    *whole = rows == after_;
    EXPECT_TRUE(*whole || rows == before_) << point << ": the save is half there";
    (*whole ? saved_ : lost_)++;
    if (!oracles_ || !withOracles) return;
    std::string file = dir_.File("copy.mdb");
    std::vector<uint8_t> bytes = memory_.Contents(kPath);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::pair<std::string, const std::vector<std::string>*> tables[] = {
        {"DataStok", &rows.stock},
        {"StokHareket", &rows.movements},
        {kNotes, &rows.notes},
        {kAccountLines, &rows.accountLines}};
    for (const auto& [table, ours] : tables) {
      if (std::find(rows.tables.begin(), rows.tables.end(), table) == rows.tables.end()) continue;
      EXPECT_EQ(RowDifference(Loosely(*ours), Loosely(MdbToolsRows(file, table))), "")
          << point << " mdbtools " << table;
      EXPECT_EQ(RowDifference(*ours, MdbReaderRows(file, table)), "")
          << point << " mdb-reader " << table;
    }
  }

  MemoryFileSystem memory_;
  FaultFileSystem fault_{&memory_};
  TempDir dir_;
  std::vector<uint8_t> baseline_;
  TableRows before_, after_;
  bool oracles_ = false;
  int saved_ = 0, lost_ = 0;
};

TEST_P(FaultTest, CrashAtEveryWriteAndSyncLeavesTheSaveWholeOrAbsent) {
  std::string why;
  oracles_ = OraclesAvailable(&why);
  int points = 0, reportedSaved = 0;
  bool done = false;
  for (int64_t n = 1; !done; ++n) {
    for (bool writesSurvive : {false, true}) {  // unsynced writes lost, or on the disk
      Restore();
      Status s;
      {
        auto db = Database::Open(kPath, &fault_);
        ASSERT_TRUE(db.ok());
        fault_.Reset();
        fault_.StopAt(n);
        s = GetParam().save(**db);
        if (!fault_.stopped()) {
          ASSERT_TRUE(s.ok()) << s.ToString();
          done = true;  // every point before this one has been tried
          break;
        }
      }
      memory_.Crash(writesSurvive);
      points += writesSurvive ? 0 : 1;
      const std::string point =
          "crash point " + std::to_string(n) +
          (writesSurvive ? " (unsynced writes kept)" : " (unsynced writes lost)");
      bool whole = false;
      ExpectWholeOrAbsent(point, /*withOracles=*/writesSurvive, &whole);  // torn: the telling case
      if (s.ok()) {
        EXPECT_TRUE(whole) << point << ": reported saved, but lost";
        ++reportedSaved;
      } else if (whole) {
        EXPECT_NE(s.message().find("whether this save is in the file"), std::string::npos)
            << point << ": reported failed, but in the file: " << s.ToString();
      }
    }
  }
  std::printf(
      "[ crash points ] %s: %d points, each with unsynced writes lost and kept "
      "(%d reopenings found the save, %d did not)\n",
      GetParam().what, points, saved_, lost_);
  EXPECT_GT(points, 5);
  EXPECT_GT(lost_, 0);
  EXPECT_GT(reportedSaved, 0);  // the removal after the commit point stopped: still saved
  if (!oracles_) GTEST_SKIP() << "checked without the independent readers: " << why;
}

TEST_P(FaultTest, FailureAtEveryWriteAndSyncIsReportedOnlyWhenTheSaveIsNotInTheFile) {
  int failedAfterCommitPoint = 0;
  for (int64_t n = 1;; ++n) {
    Restore();
    auto db = Database::Open(kPath, &fault_);
    ASSERT_TRUE(db.ok());
    fault_.Reset();
    fault_.FailAt(n);
    Status s = GetParam().save(**db);
    bool failed = fault_.count() >= n;
    if (!failed) {
      ASSERT_TRUE(s.ok()) << s.ToString();
      break;
    }
    // The same handle carries on: the next read sees the state reported, the next save works.
    TableRows rows = Rows(**db);
    if (s.ok()) {
      EXPECT_EQ(rows, after_) << "point " << n << ": reported saved, but not in the file";
      ++failedAfterCommitPoint;
    } else {
      EXPECT_EQ(rows, before_) << "point " << n << ": reported failed, but in the file";
    }
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(99, "sonra")).ok()) << "point " << n;
    EXPECT_TRUE(tx->Commit().ok()) << "point " << n;
    auto problems = CheckDatabase(kPath, &fault_);
    ASSERT_TRUE(problems.ok());
    EXPECT_TRUE(problems->empty()) << "point " << n << ": " << problems->front();
  }
  EXPECT_EQ(failedAfterCommitPoint, 1);  // removing the cold journal (its folder unsynced)
}

INSTANTIATE_TEST_SUITE_P(
    Saves, FaultTest,
    ::testing::Values(
        SaveCase{"Sale", "sale of one item", SaleOfOneItem},
        SaveCase{"Delivery", "delivery adding pages", DeliveryOfManyItems},
        SaveCase{"DeliveryIndexed", "delivery into tables with indexes", DeliveryOfManyItems, true},
        SaveCase{"SplitIndexPages", "items through split and emptied index pages",
                 ItemsThroughSplitIndexPages, true},
        SaveCase{"NotesOverFreedPages", "long values over freed pages", NotesOverFreedPages, false,
                 true},
        SaveCase{"TableAdded", "a table added with its first rows", TableAddedWithItsRows, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jet::testing
