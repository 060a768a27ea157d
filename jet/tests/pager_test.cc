// The pager with a cache far smaller than the file: pages it has forgotten are read again
// from the file, a page first changed after the cache dropped it still reaches the journal
// with its original bytes, and a savepoint restores exactly the pages changed since it,
// however many were changed before. A save stopped at every write and sync is then either
// wholly in the file or not at all. With a held bound of two pages the changes wait in the
// spill file: a crash anywhere, the spill included, leaves the file whole or as it was,
// and a failing spill write or read fails the save and leaves the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "io/pager.h"

namespace jet {
namespace {

const std::string kPath = "/shop/pages.mdb";
constexpr uint32_t kFilePages = 40;
constexpr size_t kCache = 3;
constexpr size_t kHeldFew = 2;  // fewer than the pages Change changes
const std::string kSpillPath = kPath + "-spill";

Page Filled(uint8_t byte) {
  Page page;
  page.fill(byte);
  return page;
}

std::vector<uint8_t> FileOfNumberedPages() {
  std::vector<uint8_t> bytes;
  for (uint32_t n = 0; n < kFilePages; ++n) {
    Page page = Filled(uint8_t(n));
    if (n == 0) page[fmt::kPageType] = fmt::kPageHeader;
    bytes.insert(bytes.end(), page.begin(), page.end());
  }
  return bytes;
}

class PagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_.SetContents(kPath, FileOfNumberedPages());
    original_ = memory_.Contents(kPath);
  }

  // Reads every page (the cache forgets most), changes a few of them, adds pages, and
  // undoes one operation through a savepoint: what the commit must then write. The first
  // failure is returned, as a transaction would report it.
  Status TryChange(Pager& pager) {
    JET_RETURN_IF_ERROR(pager.Begin());
    Page page;
    for (uint32_t n = 0; n < kFilePages; ++n) {
      JET_RETURN_IF_ERROR(pager.ReadPage(n, page));
      EXPECT_EQ(page[100], uint8_t(n)) << "page " << n;
    }
    for (uint32_t n : {2u, 17u, 31u}) JET_RETURN_IF_ERROR(pager.WritePage(n, Filled(0xA0 + n)));
    EXPECT_EQ(pager.AppendPage(), kFilePages);
    JET_RETURN_IF_ERROR(pager.WritePage(kFilePages, Filled(0xEE)));

    Pager::Savepoint mark = pager.Mark();
    Status s = pager.WritePage(17, Filled(0x11));      // changed before the mark too
    if (s.ok()) s = pager.WritePage(5, Filled(0x55));  // first changed after the mark
    if (s.ok()) s = pager.WritePage(pager.AppendPage(), Filled(0x77));
    pager.RestoreTo(mark);
    JET_RETURN_IF_ERROR(s);

    EXPECT_EQ(pager.PageCount(), kFilePages + 1);
    for (uint32_t n : {2u, 17u, 31u}) {
      JET_RETURN_IF_ERROR(pager.ReadPage(n, page));
      EXPECT_EQ(page, Filled(0xA0 + n)) << "page " << n;
    }
    JET_RETURN_IF_ERROR(pager.ReadPage(5, page));
    EXPECT_EQ(page[100], 5);
    return Status::Ok();
  }
  void Change(Pager& pager) { ASSERT_TRUE(TryChange(pager).ok()); }

  // A fresh copy of the file and no journal; the faults forgotten.
  void Restart() {
    memory_.SetContents(kPath, original_);
    (void)memory_.Remove(RollbackJournal::PathFor(kPath));
    (void)memory_.Remove(kSpillPath);
    fault_.Reset();
  }

  std::vector<uint8_t> Expected() {
    std::vector<uint8_t> bytes = original_;
    for (uint32_t n : {2u, 17u, 31u}) {
      std::fill_n(bytes.begin() + ptrdiff_t(n * kPageSize), kPageSize, uint8_t(0xA0 + n));
    }
    bytes.insert(bytes.end(), kPageSize, uint8_t(0xEE));
    return bytes;
  }

  // Runs `save` (which opens its pager and sets the stop itself) with the file system stopped
  // at mutation 1, 2, ... in turn, each stop once with the unsynced writes lost and once with
  // them on the disk, until a run finishes, which must leave the whole save. After each stop
  // the recovered file holds the whole save or none of it, the whole when the save was
  // reported done; `wholeAfterStop` records which, in order.
  void StopEverywhere(const std::function<Status(int64_t stop)>& save,
                      std::vector<bool>* wholeAfterStop = nullptr) {
    for (int64_t stop = 1;; ++stop) {
      for (bool writesSurvive : {false, true}) {
        const std::string point = "stop " + std::to_string(stop) + (writesSurvive ? " (kept)" : "");
        Restart();
        const Status s = save(stop);
        if (!fault_.stopped()) {
          ASSERT_TRUE(s.ok()) << s.ToString();
          EXPECT_EQ(memory_.Contents(kPath), Expected());
          return;
        }
        memory_.Crash(writesSurvive);
        fault_.Reset();
        ASSERT_TRUE(Pager::RecoverInterruptedSave(&memory_, kPath).ok()) << point;
        std::vector<uint8_t> now = memory_.Contents(kPath);
        const bool whole = now == Expected();
        EXPECT_TRUE(whole || now == original_) << point << ": the save is half there";
        if (s.ok()) {
          EXPECT_TRUE(whole) << point << ": reported saved, but lost";
        }
        if (wholeAfterStop) wholeAfterStop->push_back(whole);
      }
    }
  }

  MemoryFileSystem memory_;
  FaultFileSystem fault_{&memory_};
  std::vector<uint8_t> original_;
};

TEST_F(PagerTest, ASmallCacheStillJournalsEveryOriginalAndASaveStoppedAnywhereIsWholeOrAbsent) {
  std::vector<bool> whole;  // unsynced writes lost, or on the disk
  StopEverywhere(
      [&](int64_t stop) {
        auto file = fault_.Open(kPath, OpenMode::kReadWrite);
        EXPECT_TRUE(file.ok());
        if (!file.ok()) return file.status();
        Pager pager(&fault_, kPath, file->get(), kCache);
        Change(pager);
        fault_.StopAt(stop);
        return pager.Commit();
      },
      &whole);
  EXPECT_GT(std::count(whole.begin(), whole.end(), false), 0);
  EXPECT_GT(std::count(whole.begin(), whole.end(), true), 0)
      << "a stop after the commit point keeps the save";
}

TEST_F(PagerTest, ChangesBeyondTheHeldBoundWaitInTheSpillFileAndAStopAnywhereLeavesWholeOrNone) {
  int spilled = 0;
  StopEverywhere([&](int64_t stop) {
    auto file = fault_.Open(kPath, OpenMode::kReadWrite);
    EXPECT_TRUE(file.ok());
    if (!file.ok()) return file.status();
    Pager pager(&fault_, kPath, file->get(), kCache, kHeldFew);
    fault_.StopAt(stop);  // the spill's writes first, then the commit's
    Status s = TryChange(pager);
    if (s.ok()) s = pager.Commit();
    if (s.message().find(kSpillPath) != std::string::npos) ++spilled;
    return s;
  });
  EXPECT_FALSE(memory_.Exists(kSpillPath)) << "the spill file's name outlived its making";
  EXPECT_GT(spilled, 0) << "no stop met the spill file";
}

// Fails one mutation, or one read, at each point in turn: a save that fails is not in the
// file and leaves no hot journal; one that succeeds is wholly there.
TEST_F(PagerTest, AFailingSpillWriteOrReadFailsTheSaveAndLeavesTheFileAsItWas) {
  for (bool reads : {false, true}) {
    int spillFailures = 0;
    bool finished = false;
    for (int64_t at = 1; !finished; ++at) {
      const std::string point = (reads ? "read " : "write ") + std::to_string(at);
      Restart();
      Status s;
      {
        auto file = fault_.Open(kPath, OpenMode::kReadWrite);
        ASSERT_TRUE(file.ok());
        fault_.Reset();
        reads ? fault_.FailReadAt(at) : fault_.FailAt(at);
        Pager pager(&fault_, kPath, file->get(), kCache, kHeldFew);
        s = TryChange(pager);
        if (s.ok()) s = pager.Commit();
        if (!s.ok()) pager.Rollback();
      }
      finished = reads ? fault_.readCount() < at : fault_.count() < at;
      if (s.message().find(kSpillPath) != std::string::npos) ++spillFailures;
      EXPECT_EQ(memory_.Contents(kPath), s.ok() ? Expected() : original_)
          << point << ": " << s.ToString();
      auto hot = Pager::HasHotJournal(&memory_, kPath);
      ASSERT_TRUE(hot.ok());
      EXPECT_FALSE(*hot) << point;
    }
    EXPECT_GT(spillFailures, 0) << (reads ? "no read" : "no write") << " of the spill file failed";
  }
}

}  // namespace
}  // namespace jet
