// Compacting: the dense copy holds every table's schema and stored values as they were,
// as our reader and the independent readers dump them, and passes the check; a file it
// cannot copy whole is refused and left as it was. A crash at any write or sync of a
// compact leaves the old file or the new one, never a mix, and no copy is taken for data;
// a failure leaves the file byte for byte as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "jet/check.h"
#include "jet/compact.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "json_format.h"
#include "io/file_page_source.h"
#include "format/format.h"
#include "page/table_def_reader.h"
#include "table/table_reader.h"
#include "oracle.h"
#include "page_damage.h"
#include "sample_copy.h"
#include "test_names.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

struct Dump {
  std::vector<TableSchema> schemas;
  std::vector<std::vector<std::string>> rows;
};

Dump DumpOf(Database& db) {
  Dump d;
  auto names = db.TableNames();
  EXPECT_TRUE(names.ok());
  for (const std::string& table : names.ok() ? *names : std::vector<std::string>{}) {
    auto schema = db.Schema(table);
    EXPECT_TRUE(schema.ok()) << schema.status().ToString();
    d.schemas.push_back(schema.ok() ? *schema : TableSchema{});
    d.rows.push_back(OurRows(db, table));
  }
  return d;
}

void ExpectSameDump(const Dump& before, const Dump& after, const std::string& when) {
  ASSERT_EQ(before.schemas.size(), after.schemas.size()) << when;
  for (size_t i = 0; i < before.schemas.size(); ++i) {
    const TableSchema& a = before.schemas[i];
    const TableSchema& b = after.schemas[i];
    EXPECT_EQ(a.name, b.name) << when;
    EXPECT_EQ(a.columns, b.columns) << when << ", " << a.name;
    EXPECT_EQ(a.indexes, b.indexes) << when << ", " << a.name;
    EXPECT_EQ(a.rowCount, b.rowCount) << when << ", " << a.name;
    EXPECT_EQ(RowDifference(before.rows[i], after.rows[i]), "") << when << ", " << a.name;
  }
}

// What the catalog keeps of the database (MSysDb) and of each table besides its rows:
// properties (LvProp, Required and the Access version among them) and dates, by name.
std::map<std::string, std::vector<std::string>> CatalogEntries(const std::string& path) {
  std::map<std::string, std::vector<std::string>> out;
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  EXPECT_TRUE(src.ok());
  if (!src.ok()) return out;
  auto def = ReadTableDef(**src, fmt::kCatalogTdefPage, "MSysObjects");
  EXPECT_TRUE(def.ok());
  if (!def.ok()) return out;
  auto at = [&](const char* name) { return size_t(def->FindColumn(name) - def->columns.data()); };
  const size_t parent = at("ParentId"), name = at("Name"), type = at("Type"), flags = at("Flags");
  Status s = ScanRows(**src, *def, [&](RowId, std::vector<Value>& row) -> Result<bool> {
    const int64_t* f = std::get_if<int64_t>(&row[flags]);
    const bool table = row[parent] == Value(int64_t(fmt::kTablesContainerId)) &&
                       row[type] == Value(int64_t(fmt::kObjectTypeTable)) &&
                       !(f && (uint32_t(*f) & fmt::kObjectFlagsSystem));
    const std::string* n = std::get_if<std::string>(&row[name]);
    if (n && (table || *n == "MSysDb")) {
      for (const char* column : {"LvProp", "DateCreate", "DateUpdate"}) {
        out[*n].emplace_back();
        tool::AppendJsonValue(row[at(column)], out[*n].back());
      }
    }
    return true;
  });
  EXPECT_TRUE(s.ok()) << s.ToString();
  return out;
}

// Jackcess's view of the file, without what a compact rightly changes: the count of system
// tables (Access's own MSysAccessObjects is not carried), the numbers indexes are known by
// (the copy numbers them in stored order) and their unique-entry counts (the copy counts
// the distinct keys it stored).
std::vector<std::string> JackcessView(const std::string& path) {
  static const std::regex changed(
      ", system tables [0-9]+|number [0-9]+, data [0-9]+, |"
      "uniqueEntryCount [0-9]+");
  std::vector<std::string> lines = JackcessInfo(path);
  for (std::string& line : lines) line = std::regex_replace(line, changed, "");
  return lines;
}

// A shop file after a season: items with a primary key, indexed movements and notes with
// long values, many of them deleted or edited longer since.
void MakeChurnedFile(const std::string& path, FileSystem* fs) {
  TableSchema stock = StockTable();
  stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
  TableSchema movements = MovementTable();
  movements.indexes.push_back(Index{"StokKod", false, false, false, {{"StokKod", false}}});
  auto db = Database::Create(path, {stock, movements, EveryTypeTable()}, fs);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto tx = MustBegin(**db);
  for (int n = 0; n < 60; ++n)
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(n, "Ürün " + std::to_string(n))).ok());
  std::vector<RowId> movementIds, notes;
  for (int n = 0; n < 400; ++n) movementIds.push_back(*tx->Insert("StokHareket", MovementRow(n)));
  for (int n = 0; n < 20; ++n) notes.push_back(*tx->Insert(EveryTypeTable().name, EveryTypeRow(n)));
  ASSERT_TRUE(tx->Commit().ok());
  tx = MustBegin(**db);
  for (size_t i = 0; i < movementIds.size(); i += 2) {
    ASSERT_TRUE(tx->Delete("StokHareket", movementIds[i]).ok());
  }
  for (size_t i = 1; i < 120; i += 2) {
    std::vector<Value> row = MovementRow(int(i));
    row[1] = std::string("Uzun bir açıklama, satırı taşır: ") + std::string(60, 'x');
    ASSERT_TRUE(tx->Update("StokHareket", movementIds[i], row).ok());
  }
  for (size_t i = 0; i < notes.size(); i += 3) {
    ASSERT_TRUE(tx->Delete(EveryTypeTable().name, notes[i]).ok());
  }
  ASSERT_TRUE(tx->Commit().ok());
}

TEST(CompactTest, TheCopyHoldsWhatTheFileHeldInFewerPagesForEveryReader) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  MakeChurnedFile(path, FileSystem::Default());
  const uintmax_t sizeBefore = std::filesystem::file_size(path);
  auto db = Database::Open(path);
  ASSERT_TRUE(db.ok());
  const Dump before = DumpOf(**db);
  std::string why;
  const bool oracles = OraclesAvailable(&why) && JackcessAvailable(&why);
  std::vector<std::vector<std::string>> othersBefore;
  for (const TableSchema& t : before.schemas) {
    if (oracles) othersBefore.push_back(MdbReaderRows(path, t.name));
  }

  db = Status::NotFound("closed");  // a compact refuses a file open anywhere
  Status s = CompactDatabase(path);
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_LT(std::filesystem::file_size(path), sizeBefore);
  EXPECT_FALSE(std::filesystem::exists(CompactCopyPath(path)));
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
  db = Database::Open(path);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  ExpectSameDump(before, DumpOf(**db), "after compact");
  if (!oracles) GTEST_SKIP() << "without the independent readers: " << why;
  for (size_t i = 0; i < before.schemas.size(); ++i) {
    const std::string& table = before.schemas[i].name;
    EXPECT_EQ(RowDifference(othersBefore[i], MdbReaderRows(path, table)), "") << table;
    EXPECT_EQ(RowDifference(before.rows[i], JackcessRows(path, table)), "") << table;
    EXPECT_EQ(RowDifference(Loosely(before.rows[i]), Loosely(MdbToolsRows(path, table))), "")
        << table;
  }
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  OracleRun applied =
      JackcessApply(path, "{\"insert\":\"StokHareket\",\"row\":" + before.rows[1].front() + "}\n");
  EXPECT_EQ(applied.exitCode, 0) << applied.output;
  problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << "after Jackcess wrote: " << problems->front();
}

// Access-made files: those holding only tables compact to the same dump (fixed-length
// text, index flags and column marks included), their indexes (built in one pass) valid to
// Jackcess, the database's and each table's properties kept, so Jackcess still reads an
// Access 2000 file with the same columns and properties; those holding objects the copy
// would lose are refused, byte for byte untouched.
struct SampleCase {
  const char* file;
  bool compacts;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.file << (c.compacts ? "" : " (refused)");
}

class CompactSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(CompactSampleTest, KeepsTheDumpOrRefusesAndTouchesNothing) {
  SampleCopy copy(GetParam().file);
  const std::vector<uint8_t> bytes = copy.Bytes();
  Dump before;
  {
    auto db = Database::Open(copy.path());
    ASSERT_TRUE(db.ok());
    before = DumpOf(**db);
  }
  const auto entries = CatalogEntries(copy.path());
  Status s = CompactDatabase(copy.path());
  EXPECT_FALSE(std::filesystem::exists(CompactCopyPath(copy.path())));
  if (!GetParam().compacts) {
    EXPECT_EQ(s.code(), Code::kNotSupported) << s.ToString();
    EXPECT_TRUE(copy.Bytes() == bytes) << "a refused compact changed the file";
    return;
  }
  ASSERT_TRUE(s.ok()) << s.ToString();
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok());
  ExpectSameDump(before, DumpOf(**db), GetParam().file);
  EXPECT_EQ(CatalogEntries(copy.path()), entries);
  auto problems = CheckDatabase(copy.path());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
  std::string why;
  if (!JackcessAvailable(&why)) GTEST_SKIP() << "indexes not validated by Jackcess: " << why;
  OracleRun validated = JackcessCheck(copy.path());
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  const std::vector<std::string> view = JackcessView(copy.path());
  ASSERT_FALSE(view.empty());
  EXPECT_NE(view.front().find("format V2000"), std::string::npos) << view.front();
  EXPECT_EQ(view, JackcessView(SamplePath(GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CompactSampleTest,
    ::testing::Values(SampleCase{"shop/DataStok.Mdb", true}, SampleCase{"shop/DataCari.Mdb", true},
                      SampleCase{"fixedNumericTestV2000.mdb", true},
                      SampleCase{"fixedTextTestV2000.mdb", true},
                      SampleCase{"testIndexPropertiesV2000.mdb", true},
                      SampleCase{"test2V2000.mdb", true}, SampleCase{"testV2000.mdb", true},
                      SampleCase{"fruit.mdb", false}, SampleCase{"pivot.mdb", false}),
    [](const auto& info) {
      return TestCaseName(std::filesystem::path(info.param.file).stem().string());
    });

// A damaged file holds rows a copy would not reach (here the 25 or so movements of a page
// its table's map no longer names): compact refuses it, naming the damage, and writes
// nothing.
TEST(CompactTest, RefusesADamagedFileNamingTheDamageAndWritesNothing) {
  SampleCopy copy("shop/DataStok.Mdb");
  const uint32_t page = DamageDataPage(FileSystem::Default(), copy.path(), "StokHareket",
                                       PageDamage::kLeftOutOfOwnedMap, 3);
  ASSERT_NE(page, 0u);
  auto damage = CheckDatabase(copy.path());
  ASSERT_TRUE(damage.ok());
  ASSERT_FALSE(damage->empty());
  const std::vector<uint8_t> bytes = copy.Bytes();

  Status s = CompactDatabase(copy.path());
  EXPECT_EQ(s.code(), Code::kCorruption) << s.ToString();
  EXPECT_NE(s.message().find(damage->front()), std::string::npos) << s.ToString();
  EXPECT_NE(s.message().find(" and " + std::to_string(damage->size() - 1) + " more"),
            std::string::npos)
      << s.ToString();
  EXPECT_TRUE(copy.Bytes() == bytes) << "a refused compact changed the file";
  EXPECT_FALSE(std::filesystem::exists(CompactCopyPath(copy.path())));
  auto after = CheckDatabase(copy.path());
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(*after, *damage);
}

// The copy takes the file's owner, group and mode: the shop's program, running as another
// account, can still save, and a file kept from others stays so.
TEST(CompactTest, TheCopyKeepsTheFilesOwnerGroupAndMode) {
  MemoryFileSystem memory;
  const std::string path = "/shop/DataStok.Mdb";
  MakeChurnedFile(path, &memory);
  const FileOwnership shop{1001, 1002, 0660};
  ASSERT_TRUE(memory.SetOwnership(path, shop).ok());
  ASSERT_TRUE(CompactDatabase(path, &memory).ok());
  auto after = memory.Ownership(path);
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(*after, shop);
}

// The same on the disk, and the refusal when the account compacting may not give the copy
// the file's owner: run as root, the file is given to nobody (kept), then a compact run as
// nobody meets a root-owned file it may write but not hand back to root (refused).
TEST(CompactTest, OnTheDiskTheOwnerIsKeptOrTheCompactRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other accounts";
  constexpr uid_t kNobody = 65534;
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  MakeChurnedFile(path, FileSystem::Default());
  ASSERT_EQ(::chmod(std::filesystem::path(path).parent_path().c_str(), 0777), 0);
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
  ASSERT_TRUE(CompactDatabase(path).ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0660u);

  ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    Status s = CompactDatabase(path);
    const bool named = s.message().find("owner, group and mode") != std::string::npos;
    ::_exit(s.ok() ? 0 : named ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "child status " << status;
  std::ifstream again(path, std::ios::binary);
  EXPECT_TRUE(std::vector<char>(std::istreambuf_iterator<char>(again), {}) == bytes);
  EXPECT_FALSE(std::filesystem::exists(CompactCopyPath(path)));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
}

// Crashes and failures at every write, sync, rename and removal of a compact.
class CompactFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeChurnedFile(kPath, &memory_);
    original_ = memory_.Contents(kPath);
    auto db = Database::Open(kPath, &memory_);
    ASSERT_TRUE(db.ok());
    before_ = DumpOf(**db);
  }

  void Restore() {
    memory_.SetContents(kPath, original_);
    for (const std::string& extra : {kCopy, kCopy + "-journal", kPath + "-journal"}) {
      (void)memory_.Remove(extra);
    }
    (void)memory_.SyncDirectory("/shop");
    fault_.Reset();
  }

  // The file as it stands: the original bytes, or a copy that checks and holds the same.
  void ExpectOldOrNew(const std::string& point, bool* compacted) {
    fault_.Reset();
    *compacted = memory_.Contents(kPath) != original_;
    auto db = Database::Open(kPath, &memory_);
    ASSERT_TRUE(db.ok()) << point << ": " << db.status().ToString();
    ExpectSameDump(before_, DumpOf(**db), point);
    auto problems = CheckDatabase(kPath, &memory_);
    ASSERT_TRUE(problems.ok()) << point;
    EXPECT_TRUE(problems->empty()) << point << ": " << problems->front();
  }

  const std::string kPath = "/shop/DataStok.Mdb";
  const std::string kCopy = CompactCopyPath(kPath);
  MemoryFileSystem memory_;
  FaultFileSystem fault_{&memory_};
  std::vector<uint8_t> original_;
  Dump before_;
};

TEST_F(CompactFaultTest, CrashAtEveryPointLeavesTheOldFileOrTheNewOne) {
  int points = 0, compacted = 0;
  for (int64_t n = 1;; ++n) {
    Restore();
    fault_.StopAt(n);
    Status s = CompactDatabase(kPath, &fault_);
    if (!fault_.stopped()) {
      ASSERT_TRUE(s.ok()) << s.ToString();
      break;
    }
    for (bool writesSurvive : {false, true}) {
      if (writesSurvive) {  // the same stop again, its unsynced writes kept this time
        Restore();
        fault_.StopAt(n);
        (void)CompactDatabase(kPath, &fault_);
      }
      memory_.Crash(writesSurvive);
      ++points;
      const std::string point =
          "crash point " + std::to_string(n) + (writesSurvive ? " (unsynced writes kept)" : "");
      bool isNew = false;
      ExpectOldOrNew(point, &isNew);
      compacted += isNew;
      // The next compact clears whatever the crash left and succeeds.
      Status again = CompactDatabase(kPath, &fault_);
      EXPECT_TRUE(again.ok()) << point << ": " << again.ToString();
      EXPECT_FALSE(memory_.Exists(kCopy)) << point;
      ExpectOldOrNew(point + ", compacted again", &isNew);
    }
  }
  std::printf("[ crash points ] compact: %d points (%d left the new file)\n", points, compacted);
  EXPECT_GT(points, 10);
  EXPECT_GT(compacted, 0);
}

TEST_F(CompactFaultTest, FailureAtEveryPointLeavesTheFileAsItWas) {
  for (int64_t n = 1;; ++n) {
    Restore();
    fault_.FailAt(n);
    Status s = CompactDatabase(kPath, &fault_);
    if (fault_.count() < n) {
      ASSERT_TRUE(s.ok()) << s.ToString();
      break;
    }
    const std::string point = "failure " + std::to_string(n);
    if (s.ok() || s.message().find("replaced the file") != std::string::npos) {
      bool isNew = false;  // failed only in housekeeping, or after the rename
      ExpectOldOrNew(point, &isNew);
      continue;
    }
    EXPECT_TRUE(memory_.Contents(kPath) == original_) << point << ": " << s.ToString();
    EXPECT_FALSE(memory_.Exists(kCopy)) << point;
  }
}

}  // namespace
}  // namespace jet::testing
