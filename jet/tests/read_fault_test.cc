// Faults on the read side (open, read, size, stat, lock, resolving a name) at each call of a
// small read and a small save, and a failure or a crash at each step of undoing a save cut
// short. A read or save that meets one fails cleanly or succeeds, the file is never
// changed by a failed one, and the same handle reads and saves again once the disk
// answers; a rollback cut short leaves a file the next open brings back whole.
#include <gtest/gtest.h>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

const std::string kPath = "/shop/DataStok.Mdb";
const std::string kJournal = kPath + "-journal";

class ReadFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeSmallShopFile(memory_, kPath, 12, 40));
    original_ = memory_.Contents(kPath);
  }

  // Rows of a table through a fresh handle on the plain file system.
  size_t Rows(const std::string& table) {
    auto db = Database::Open(kPath, &memory_);
    EXPECT_TRUE(db.ok()) << db.status().ToString();
    if (!db.ok()) return 0;
    auto rows = (*db)->Read(table);
    EXPECT_TRUE(rows.ok()) << rows.status().ToString();
    return rows.ok() ? (*rows)->rows.size() : 0;
  }

  void ExpectSound(const std::string& point) {
    auto problems = CheckDatabase(kPath, &memory_);
    ASSERT_TRUE(problems.ok()) << point << ": " << problems.status().ToString();
    EXPECT_TRUE(problems->empty()) << point << ": " << problems->front();
  }

  MemoryFileSystem memory_;
  FaultFileSystem fault_{&memory_};
  std::vector<uint8_t> original_;
};

TEST_F(ReadFaultTest, AFailingReadAtEachCallOfOpenAndReadFailsCleanly) {
  int failures = 0;
  for (int64_t n = 1;; ++n) {
    const std::string point = "read call " + std::to_string(n);
    fault_.Reset();
    fault_.FailReadAt(n);
    Status opened, read;
    {
      auto db = Database::Open(kPath, &fault_);
      opened = db.status();
      if (db.ok()) {
        auto rows = (*db)->Read("StokHareket");
        read = rows.status();
        if (rows.ok()) {
          EXPECT_EQ((*rows)->rows.size(), 40u) << point;
        }
        fault_.FailReadAt(-1);
        auto again = (*db)->Read("StokHareket");  // the same handle, the disk answering again
        ASSERT_TRUE(again.ok()) << point << ": " << again.status().ToString();
        EXPECT_EQ((*again)->rows.size(), 40u) << point;
      }
    }
    if (fault_.readCount() < n) {
      ASSERT_TRUE(opened.ok() && read.ok()) << point;
      break;
    }
    const Status& failed = opened.ok() ? read : opened;
    if (!failed.ok()) {
      ++failures;
      EXPECT_EQ(failed.code(), Code::kIoError) << point << ": " << failed.ToString();
      EXPECT_NE(failed.message().find("injected"), std::string::npos) << point;
    }
    EXPECT_EQ(memory_.Contents(kPath), original_) << point;
  }
  EXPECT_GT(failures, 3);
}

TEST_F(ReadFaultTest, AFailingReadAtEachCallOfASaveLeavesTheFileUntouched) {
  for (int64_t n = 1;; ++n) {
    const std::string point = "read call " + std::to_string(n);
    memory_.SetContents(kPath, original_);
    auto db = Database::Open(kPath, &fault_);
    ASSERT_TRUE(db.ok()) << point;
    fault_.Reset();
    fault_.FailReadAt(n);
    Status s = [&]() -> Status {
      JET_ASSIGN_OR_RETURN(auto tx, (*db)->Begin());
      auto stock = tx->Read("DataStok");
      JET_RETURN_IF_ERROR(stock.status());
      std::vector<Value> item = (*stock)->rows[3];
      item[4] = 1.0;
      JET_RETURN_IF_ERROR(tx->Update("DataStok", (*stock)->ids[3], item));
      JET_RETURN_IF_ERROR(tx->Insert("StokHareket", MovementRow(99)).status());
      return tx->Commit();
    }();
    const bool hit = fault_.readCount() >= n;
    fault_.Reset();
    if (!hit) {
      ASSERT_TRUE(s.ok()) << s.ToString();
      break;
    }
    if (s.ok()) {
      EXPECT_EQ(Rows("StokHareket"), 41u) << point;
    } else {
      EXPECT_EQ(memory_.Contents(kPath), original_) << point << ": " << s.ToString();
      EXPECT_FALSE(memory_.Exists(kJournal)) << point;
    }
    auto tx = MustBegin(**db);  // the handle saves again
    ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(100)).ok()) << point;
    ASSERT_TRUE(tx->Commit().ok()) << point;
    EXPECT_EQ(Rows("StokHareket"), s.ok() ? 42u : 41u) << point;
    ExpectSound(point);
  }
}

// Undoing a save cut short, failing or stopping (a crash, unsynced writes lost or kept) at
// each of its steps: the open that met the fault may fail, the next one finishes the job.
TEST_F(ReadFaultTest, AFaultAtEachStepOfARollbackLeavesItForTheNextOpen) {
  ASSERT_TRUE(LeaveInterruptedSave(memory_, kPath));
  const std::vector<uint8_t> leftFile = memory_.Contents(kPath);
  const std::vector<uint8_t> journal = memory_.Contents(kJournal);
  enum class Fault {
    kFailMutation,
    kStopAndCrashLosingWrites,
    kStopAndCrashKeepingWrites,
    kFailRead
  };
  for (Fault kind : {Fault::kFailMutation, Fault::kStopAndCrashLosingWrites,
                     Fault::kStopAndCrashKeepingWrites, Fault::kFailRead}) {
    int faults = 0;
    for (int64_t n = 1;; ++n) {
      const std::string point =
          "fault kind " + std::to_string(int(kind)) + ", step " + std::to_string(n);
      memory_.SetContents(kPath, leftFile);
      memory_.SetContents(kJournal, journal);
      fault_.Reset();
      if (kind == Fault::kFailMutation) fault_.FailAt(n);
      if (kind == Fault::kFailRead) fault_.FailReadAt(n);
      if (kind == Fault::kStopAndCrashLosingWrites || kind == Fault::kStopAndCrashKeepingWrites) {
        fault_.StopAt(n);
      }
      Status s = Database::Open(kPath, &fault_).status();
      const bool hit = kind == Fault::kFailRead ? fault_.readCount() >= n : fault_.count() >= n;
      if (!hit) {
        ASSERT_TRUE(s.ok()) << point << ": " << s.ToString();
        break;
      }
      ++faults;
      if (kind == Fault::kStopAndCrashLosingWrites) memory_.Crash(false);
      if (kind == Fault::kStopAndCrashKeepingWrites) memory_.Crash(true);
      if (!s.ok()) {
        EXPECT_NE(s.code(), Code::kForeignJournal) << point << ": " << s.ToString();
      }
      EXPECT_EQ(Rows("StokHareket"), 40u) << point;
      EXPECT_EQ(memory_.Contents(kPath), original_) << point;
      ExpectSound(point);
      // A journal left now is cold (its removal failed after it was undone): the next save
      // clears it away and stands.
      auto db = Database::Open(kPath, &memory_);
      ASSERT_TRUE(db.ok()) << point;
      auto tx = MustBegin(**db);
      ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(500)).ok()) << point;
      ASSERT_TRUE(tx->Commit().ok()) << point;
      EXPECT_FALSE(memory_.Exists(kJournal)) << point;
      EXPECT_EQ((*db)->Read("StokHareket").value()->rows.size(), 41u) << point;
    }
    EXPECT_GT(faults, 2) << "fault kind " << int(kind);
  }
}

}  // namespace
}  // namespace jet::testing
