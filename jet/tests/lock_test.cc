// Two handles on one file (as two programs would have): a writer's exclusive lock, taken
// by its first read or change, keeps the other writer and readers out for about two
// seconds, then they fail cleanly; once it commits, the other handle sees the change at
// its next read.
#include <gtest/gtest.h>

#include <chrono>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

TEST(LockTest, AWriterKeepsOthersOutUntilItCommits) {
  TempDir dir;
  const std::string path = dir.File("locked.mdb");
  ASSERT_TRUE(Database::Create(path, {StockTable()}).ok());
  FaultFileSystem otherProgram(FileSystem::Default());  // a second handle on the same file
  auto mine = Database::Open(path);
  auto theirs = Database::Open(path, &otherProgram);
  ASSERT_TRUE(mine.ok() && theirs.ok());
  ASSERT_NE(mine->get(), theirs->get());

  auto tx = MustBegin(**mine);
  auto empty = tx->Read("DataStok");  // a transaction's read takes the exclusive lock
  ASSERT_TRUE(empty.ok()) << empty.status().ToString();
  EXPECT_TRUE((*empty)->rows.empty());

  auto start = std::chrono::steady_clock::now();
  auto other = MustBegin(**theirs);
  auto blocked = other->Insert("DataStok", StockRow(2, "y"));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(blocked.status().code(), Code::kBusy);
  EXPECT_GE(waited, std::chrono::milliseconds(1500));
  EXPECT_LT(waited, std::chrono::milliseconds(5000));
  EXPECT_EQ((*theirs)->Read("DataStok").status().code(), Code::kBusy);
  EXPECT_EQ(CheckDatabase(path, &otherProgram).status().code(), Code::kBusy);  // no half saves

  auto id = tx->Insert("DataStok", StockRow(1, "x"));
  ASSERT_TRUE(id.ok());
  auto own = tx->ReadRow("DataStok", *id);  // its own change, before Commit
  ASSERT_TRUE(own.ok()) << own.status().ToString();
  EXPECT_EQ(*own, StockRow(1, "x"));
  EXPECT_EQ(tx->Read("DataStok").value()->rows.size(), 1u);
  EXPECT_EQ(tx->ReadRow("DataStok", RowId{id->page, uint16_t(id->slot + 1)}).status().code(),
            Code::kNotFound);
  ASSERT_TRUE(tx->Commit().ok());
  auto seen = (*theirs)->Read("DataStok");
  ASSERT_TRUE(seen.ok()) << seen.status().ToString();
  EXPECT_EQ((*seen)->rows.size(), 1u);
  ASSERT_TRUE(other->Insert("DataStok", StockRow(2, "y")).ok());  // now free
  ASSERT_TRUE(other->Commit().ok());
  EXPECT_EQ((*mine)->Read("DataStok").value()->rows.size(), 2u);
}

// On a network share without locks two programs could write at once unseen: the file is
// read, but every change is refused with a reason, and the file stays as it was.
TEST(LockTest, AFolderWithoutLocksIsReadButNeverChanged) {
  MemoryFileSystem memory;
  const std::string path = "/share/DataStok.Mdb";
  {
    auto db = Database::Create(path, {StockTable()}, &memory);
    ASSERT_TRUE(db.ok());
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(1, "Çay")).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  const std::vector<uint8_t> before = memory.Contents(path);
  FaultFileSystem share(&memory);
  share.SetLocksUnavailable(true);
  auto db = Database::Open(path, &share);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto rows = (*db)->Read("DataStok");
  ASSERT_TRUE(rows.ok()) << rows.status().ToString();
  EXPECT_EQ((*rows)->rows.size(), 1u);

  auto tx = MustBegin(**db);
  Status refused = tx->Insert("DataStok", StockRow(2, "Şeker")).status();
  EXPECT_EQ(refused.code(), Code::kCannotLock);
  EXPECT_NE(refused.message().find("saving is not possible in this folder"), std::string::npos)
      << refused.message();
  EXPECT_EQ(tx->Read("DataStok").status().code(), Code::kCannotLock);
  EXPECT_TRUE(tx->Commit().ok());  // nothing to commit
  EXPECT_EQ(memory.Contents(path), before);
  EXPECT_FALSE(memory.Exists(path + "-journal"));
}

// A reader kept out by another program says so in the same words whether it waited for
// the shared lock or, finding an interrupted save to undo, for the exclusive one.
TEST(LockTest, ReadersKeptOutSayTheSameWhateverTheyWaitedFor) {
  MemoryFileSystem memory;
  const std::string path = "/shop/DataStok.Mdb";
  ASSERT_TRUE(Database::Create(path, {StockTable(), MovementTable()}, &memory).ok());
  auto otherProgram = memory.Open(path, OpenMode::kReadWrite);
  ASSERT_TRUE(otherProgram.ok());

  ASSERT_TRUE((*otherProgram)->Lock(LockMode::kExclusive).ok());  // saving
  auto waitedToRead = Database::Open(path, &memory);
  ASSERT_EQ(waitedToRead.status().code(), Code::kBusy);

  ASSERT_TRUE((*otherProgram)->Lock(LockMode::kUnlocked).ok());
  ASSERT_TRUE(LeaveInterruptedSave(memory, path));
  ASSERT_TRUE((*otherProgram)->Lock(LockMode::kShared).ok());  // reading
  auto waitedToUndo = Database::Open(path, &memory);
  ASSERT_EQ(waitedToUndo.status().code(), Code::kBusy);

  EXPECT_EQ(waitedToRead.status().message(), waitedToUndo.status().message());
  EXPECT_EQ(waitedToRead.status().message(), path + " is in use by another program; try again");
}

}  // namespace
}  // namespace jet::testing
