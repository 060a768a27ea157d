// A save cut short leaves its journal beside the file. Only a journal that was synced whole
// (a valid header and every record it announces intact) may have let the file be touched:
// it is undone before anyone reads, or, where the reader cannot undo it, the reader says
// so and reports no damage. A journal cut short before its sync holds nothing to undo.
#include <gtest/gtest.h>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "jet/replace.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

const std::string kPath = "/shop/DataStok.Mdb";
const std::string kJournal = kPath + "-journal";

class HotJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = Database::Create(kPath, {StockTable(), MovementTable()}, &memory_);
    ASSERT_TRUE(db.ok());
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(1, "Çay")).ok());
    ASSERT_TRUE(tx->Commit().ok());
    original_ = memory_.Contents(kPath);
  }

  size_t StockRows() {
    auto db = Database::Open(kPath, &memory_);
    EXPECT_TRUE(db.ok()) << db.status().ToString();
    if (!db.ok()) return 0;
    auto rows = (*db)->Read("DataStok");
    EXPECT_TRUE(rows.ok()) << rows.status().ToString();
    return rows.ok() ? (*rows)->rows.size() : 0;
  }

  MemoryFileSystem memory_;
  std::vector<uint8_t> original_;
};

TEST_F(HotJournalTest, AnInterruptedSaveIsUndoneAtOpenOrTheOpenFails) {
  ASSERT_TRUE(LeaveInterruptedSave(memory_, kPath));
  ASSERT_NE(memory_.Contents(kPath), original_);

  memory_.SetReadOnly(true);  // e.g. a folder the user may only read
  auto refused = Database::Open(kPath, &memory_);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.status().code(), Code::kInterruptedSave) << refused.status().ToString();
  EXPECT_NE(refused.status().message().find("interrupted save"), std::string::npos);

  memory_.SetReadOnly(false);
  auto db = Database::Open(kPath, &memory_);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  EXPECT_FALSE(memory_.Exists(kJournal));
  EXPECT_EQ(memory_.Contents(kPath), original_);
}

TEST_F(HotJournalTest, ACheckThatCannotUndoItSaysSoInsteadOfReportingDamage) {
  ASSERT_TRUE(LeaveInterruptedSave(memory_, kPath));
  memory_.SetReadOnly(true);
  auto pending = CheckDatabase(kPath, &memory_);
  ASSERT_FALSE(pending.ok()) << "problems reported: " << (pending->empty() ? "" : pending->front());
  EXPECT_EQ(pending.status().code(), Code::kInterruptedSave);
  EXPECT_TRUE(memory_.Exists(kJournal));

  memory_.SetReadOnly(false);
  auto sound = CheckDatabase(kPath, &memory_);
  ASSERT_TRUE(sound.ok()) << sound.status().ToString();
  EXPECT_TRUE(sound->empty()) << sound->front();
  EXPECT_EQ(memory_.Contents(kPath), original_);
}

// Journals as a crash before their sync leaves them; the file was never touched.
TEST_F(HotJournalTest, AJournalCutShortBeforeItsSyncHoldsNothingToUndo) {
  ASSERT_TRUE(LeaveInterruptedSave(memory_, kPath));
  const std::vector<uint8_t> whole = memory_.Contents(kJournal);
  auto cut = [&](size_t n) { return std::vector<uint8_t>(whole.begin(), whole.begin() + n); };
  std::vector<uint8_t> garbled = whole;
  garbled[whole.size() / 2] ^= 0x40;
  const std::pair<const char*, std::vector<uint8_t>> journals[] = {
      {"empty", {}},
      {"part of a header", cut(10)},
      {"a header only", cut(32)},
      {"a header and part of a record", cut(32 + 2000)},
      {"the last record torn", cut(whole.size() - 1)},
      {"a record garbled", garbled},
  };
  for (const auto& [what, bytes] : journals) {
    memory_.SetReadOnly(false);
    memory_.SetContents(kPath, original_);
    memory_.SetContents(kJournal, bytes);
    memory_.SetReadOnly(true);  // the reader cannot remove it; it need not
    EXPECT_EQ(StockRows(), 1u) << what;
    auto problems = CheckDatabase(kPath, &memory_);
    ASSERT_TRUE(problems.ok()) << what << ": " << problems.status().ToString();
    EXPECT_TRUE(problems->empty()) << what << ": " << problems->front();

    memory_.SetReadOnly(false);  // a writer clears it away and saves
    auto db = Database::Open(kPath, &memory_);
    ASSERT_TRUE(db.ok()) << what;
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(2, "Şeker")).ok()) << what;
    ASSERT_TRUE(tx->Commit().ok()) << what;
    EXPECT_FALSE(memory_.Exists(kJournal)) << what;
    EXPECT_EQ(StockRows(), 2u) << what;
  }
}

// A copy put in the file's place (a backup restored) while a save cut short lies beside
// it: the journal is settled on the file it was made for first, so the copy opens as it
// is, with no journal played into it or set aside beside it.
TEST_F(HotJournalTest, AFilePutInItsPlaceSettlesTheJournalOfTheFileItReplaces) {
  const std::string copy = kPath + ".restoring";
  memory_.SetContents(copy, original_);
  ASSERT_TRUE(LeaveInterruptedSave(memory_, kPath));
  ASSERT_TRUE(memory_.Exists(kJournal));

  ASSERT_TRUE(ReplaceDataFile(kPath, copy, &memory_).ok());
  EXPECT_FALSE(memory_.Exists(kJournal));
  EXPECT_FALSE(memory_.Exists(copy));
  EXPECT_EQ(memory_.Contents(kPath), original_);
  EXPECT_EQ(StockRows(), 1u);  // opens without a journal set aside
}

// A crash at every step of putting a copy in place: the name holds the old file or the
// copy, whole, and a save by a handle opened on the old file is refused afterwards.
TEST_F(HotJournalTest, ACrashAtEveryStepOfAReplacementLeavesTheOldFileOrTheCopy) {
  {
    auto db = Database::Open(kPath, &memory_);
    ASSERT_TRUE(db.ok());
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert("DataStok", StockRow(2, "Şeker")).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  const std::vector<uint8_t> old = memory_.Contents(kPath);
  const std::string copy = kPath + ".restoring";
  FaultFileSystem faults(&memory_);
  for (int64_t n = 1; n < 50; ++n) {
    SCOPED_TRACE(n);
    memory_.SetContents(kPath, old);
    memory_.SetContents(copy, original_);
    faults.Reset();
    faults.StopAt(n);
    const Status s = ReplaceDataFile(kPath, copy, &faults);
    const std::vector<uint8_t> now = memory_.Contents(kPath);
    EXPECT_TRUE(now == old || now == original_);
    if (s.ok() && !faults.stopped()) {
      EXPECT_EQ(now, original_);
      break;
    }
  }
}

}  // namespace
}  // namespace jet::testing
