// Which file a save goes into: a compact refuses a file any handle holds open; a handle
// whose file was replaced since it opened (a compact's copy renamed over it) writes nothing
// into the new file and judges no journal of it; a file with several names is not written;
// a finished journal is removed by whoever meets it; a commit whose outcome the disk left
// unknown is judged again before the caller hears of it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "jet/check.h"
#include "jet/compact.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "oracle.h"
#include "io/pager.h"
#include "io/rollback_journal.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

constexpr int kItems = 5;

void ExpectChecks(const std::string& path, FileSystem* fs, const std::string& when) {
  auto problems = CheckDatabase(path, fs);
  ASSERT_TRUE(problems.ok()) << when << ": " << problems.status().ToString();
  EXPECT_TRUE(problems->empty()) << when << ": " << problems->front();
}

size_t Movements(const std::string& path, FileSystem* fs) {
  auto db = Database::Open(path, fs);
  EXPECT_TRUE(db.ok()) << db.status().ToString();
  if (!db.ok()) return 0;
  auto rows = (*db)->Read("StokHareket");
  EXPECT_TRUE(rows.ok()) << rows.status().ToString();
  return rows.ok() ? rows.value()->rows.size() : 0;
}

class FileIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeSmallShopFile(memory_, kPath, kItems, 10); }

  // What a compact leaves: another file renamed over the name.
  void ReplaceFile() {
    ASSERT_TRUE(memory_.Rename(kPath, kPath + ".old").ok());
    MakeSmallShopFile(memory_, kPath + ".new", kItems, 3);
    ASSERT_TRUE(memory_.Rename(kPath + ".new", kPath).ok());
    ASSERT_TRUE(memory_.SyncDirectory("/shop").ok());
  }

  const std::string kPath = "/shop/DataStok.Mdb";
  MemoryFileSystem memory_;
};

TEST_F(FileIdentityTest, ACompactRefusesWhileAnyHandleHasTheFileOpen) {
  const std::vector<uint8_t> before = memory_.Contents(kPath);
  {
    auto reader = Database::Open(kPath, &memory_);  // opened, read nothing since
    ASSERT_TRUE(reader.ok());
    Status s = CompactDatabase(kPath, &memory_);
    EXPECT_EQ(s.code(), Code::kBusy) << s.ToString();
    EXPECT_NE(s.message().find("open in another program"), std::string::npos) << s.message();
    EXPECT_TRUE(memory_.Contents(kPath) == before);
    EXPECT_FALSE(memory_.Exists(CompactCopyPath(kPath)));
    // A writer between its saves holds the file open as much.
    auto tx = MustBegin(**reader);
    ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(99)).ok());
    ASSERT_TRUE(tx->Commit().ok());
    EXPECT_EQ(CompactDatabase(kPath, &memory_).code(), Code::kBusy);
  }
  Status s = CompactDatabase(kPath, &memory_);  // closed everywhere now
  EXPECT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(Movements(kPath, &memory_), 11u);
  ExpectChecks(kPath, &memory_, "after compact");
}

TEST(FileIdentityPosixTest, ACompactRefusesAFileAnotherProcessHoldsOpen) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  ASSERT_TRUE(Database::Create(path, {StockTable(), MovementTable()}).ok());
  // Another program: a child process opens the file and keeps it open until told.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  if (child == 0) {
    auto db = Database::Open(path);
    char c = db.ok() ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  Status s = CompactDatabase(path);
  EXPECT_EQ(s.code(), Code::kBusy) << s.ToString();
  (void)!write(done[1], &c, 1);
  int status = 0;
  waitpid(child, &status, 0);
  s = CompactDatabase(path);
  EXPECT_TRUE(s.ok()) << s.ToString();
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

TEST_F(FileIdentityTest, AHandleWhoseFileWasReplacedWritesNothingIntoTheNewFile) {
  auto db = Database::Open(kPath, &memory_);
  ASSERT_TRUE(db.ok());
  auto rows = (*db)->Read("DataStok");
  ASSERT_TRUE(rows.ok());
  const RowId id = rows.value()->ids[2];  // an id of the file as it was
  ReplaceFile();
  const std::vector<uint8_t> replaced = memory_.Contents(kPath);
  auto tx = MustBegin(**db);
  EXPECT_EQ(tx->Update("DataStok", id, StockRow(2, "changed")).code(), Code::kFileReplaced);
  EXPECT_EQ(tx->Insert("StokHareket", MovementRow(7)).status().code(), Code::kFileReplaced);
  tx.reset();
  EXPECT_TRUE(memory_.Contents(kPath) == replaced) << "a stale handle wrote into the new file";
  // Opening again gives a handle of the file the name leads to now, which saves.
  auto fresh = Database::Open(kPath, &memory_);
  ASSERT_TRUE(fresh.ok());
  EXPECT_NE(fresh->get(), db->get());
  tx = MustBegin(**fresh);
  ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(7)).ok());
  ASSERT_TRUE(tx->Commit().ok());
  EXPECT_EQ(Movements(kPath, &memory_), 4u);
  ExpectChecks(kPath, &memory_, "after the fresh handle saved");
}

// A writer that opened the file before a compact waits for its lock; meanwhile the copy
// took the name and its own writer was cut short, leaving a live journal. The late writer
// neither sets that journal aside nor plays it back: it fails, and the next opening undoes
// the cut-short save with it.
TEST_F(FileIdentityTest, AWriterOfAReplacedFileLeavesTheNewFilesJournalAlone) {
  auto db = Database::Open(kPath, &memory_);
  ASSERT_TRUE(db.ok());
  auto late = MustBegin(**db);  // opened the file, not locked it yet
  ReplaceFile();
  const std::vector<uint8_t> clean = memory_.Contents(kPath);
  ASSERT_TRUE(LeaveInterruptedSave(memory_, kPath));
  const std::string journal = RollbackJournal::PathFor(kPath);
  const std::vector<uint8_t> torn = memory_.Contents(kPath);
  const std::vector<uint8_t> live = memory_.Contents(journal);

  EXPECT_EQ(late->Insert("StokHareket", MovementRow(5)).status().code(), Code::kFileReplaced);
  late.reset();
  EXPECT_TRUE(memory_.Contents(journal) == live) << "the other writer's journal was touched";
  EXPECT_TRUE(memory_.Contents(kPath) == torn);

  EXPECT_EQ(Movements(kPath, &memory_), 3u);  // the opening undoes the cut-short save
  EXPECT_TRUE(memory_.Contents(kPath) == clean);
  ExpectChecks(kPath, &memory_, "after the journal was played back");
}

TEST(FileIdentityPosixTest, AFileWithSeveralNamesIsReadButNeverWritten) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  const std::string other = dir.File("Kopya.Mdb");
  ASSERT_TRUE(Database::Create(path, {StockTable(), MovementTable()}).ok());
  std::filesystem::create_hard_link(path, other);
  const uintmax_t size = std::filesystem::file_size(path);
  for (const std::string& name : {path, other}) {
    auto db = Database::Open(name);
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    ASSERT_TRUE((*db)->Read("StokHareket").ok());
    auto tx = MustBegin(**db);
    Status s = tx->Insert("StokHareket", MovementRow(1)).status();
    EXPECT_EQ(s.code(), Code::kHardLinked) << s.ToString();
    EXPECT_NE(s.message().find("2 names"), std::string::npos) << s.message();
  }
  EXPECT_EQ(CompactDatabase(path).code(), Code::kHardLinked);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  // One name again, and a symbolic link for the other: both save, into one file.
  std::filesystem::remove(other);
  std::filesystem::create_symlink(path, other);
  for (const std::string& name : {path, other}) {
    auto db = Database::Open(name);
    ASSERT_TRUE(db.ok());
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(1)).ok());
    Status s = tx->Commit();
    EXPECT_TRUE(s.ok()) << s.ToString();
  }
  EXPECT_EQ(Movements(path, FileSystem::Default()), 2u);
  ExpectChecks(path, FileSystem::Default(), "saved through both names");
  std::string why;
  if (!OraclesAvailable(&why)) GTEST_SKIP() << "without the independent readers: " << why;
  auto db = Database::Open(path);
  ASSERT_TRUE(db.ok());
  EXPECT_EQ(ReadersDifference(**db, "StokHareket"), "");
}

// A journal whose header was zeroed (its save committed; its removal was lost) holds
// nothing to undo: the first reader that can have the file exclusively removes it, and one
// that cannot (a writer is at work) leaves it.
TEST_F(FileIdentityTest, AFinishedJournalIsRemovedByTheFirstReader) {
  const std::string journal = RollbackJournal::PathFor(kPath);
  const std::vector<uint8_t> finished(8300, 0);
  {
    auto writer = Database::Open(kPath, &memory_);
    ASSERT_TRUE(writer.ok());
    auto tx = MustBegin(**writer);
    ASSERT_TRUE(tx->Read("DataStok").ok());  // holds the exclusive lock
    memory_.SetContents(journal, finished);  // as if this writer were making it
    ASSERT_TRUE(Pager::RecoverInterruptedSave(&memory_, kPath).ok());
    EXPECT_TRUE(memory_.Exists(journal)) << "removed while a writer held the file";
    tx.reset();
    (void)memory_.Remove(journal);
  }
  memory_.SetContents(journal, finished);
  FaultFileSystem reader(&memory_);
  auto db = Database::Open(kPath, &reader);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  EXPECT_FALSE(memory_.Exists(journal));
  EXPECT_EQ(Movements(kPath, &memory_), 10u);
}

// The disk fails at the commit point and again as the journal is made hot once more: the
// transaction judges the journal again under its lock and answers saved or not saved, as the
// file holds it, so a retry never stores the save twice.
TEST_F(FileIdentityTest, ACommitWhoseOutcomeWasUnknownIsJudgedAgain) {
  const std::vector<uint8_t> original = memory_.Contents(kPath);
  int saved = 0, undone = 0;
  for (int64_t n = 1;; ++n) {
    memory_.SetContents(kPath, original);
    (void)memory_.Remove(RollbackJournal::PathFor(kPath));
    FaultFileSystem fault(&memory_);
    Status s;
    {
      auto db = Database::Open(kPath, &fault);
      ASSERT_TRUE(db.ok());
      auto tx = MustBegin(**db);
      ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(50)).ok());
      fault.Reset();
      fault.FailAt(n, 2);
      s = tx->Commit();
    }
    if (fault.count() < n) {
      ASSERT_TRUE(s.ok()) << s.ToString();
      break;
    }
    const std::string point = "failures from " + std::to_string(n);
    EXPECT_EQ(s.message().find("next opened"), std::string::npos) << point << ": " << s.message();
    const size_t found = Movements(kPath, &memory_);
    EXPECT_EQ(found, s.ok() ? 11u : 10u) << point << ": " << s.ToString();
    (s.ok() ? saved : undone)++;
    ExpectChecks(kPath, &memory_, point);
  }
  EXPECT_GT(saved, 0);
  EXPECT_GT(undone, 0);
}

}  // namespace
}  // namespace jet::testing
