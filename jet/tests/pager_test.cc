// The pager with a cache far smaller than the file: pages it has forgotten are read again
// from the file, a page first changed after the cache dropped it still reaches the journal
// with its original bytes, and a savepoint restores exactly the pages changed since it,
// however many were changed before. A save stopped at every write and sync is then either
// wholly in the file or not at all.
#include <gtest/gtest.h>

#include "jet/fault_file_system.h"
#include "jet/memory_file_system.h"
#include "pager.h"

namespace jet {
namespace {

const std::string kPath = "/shop/pages.mdb";
constexpr uint32_t kFilePages = 40;
constexpr size_t kCache = 3;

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
  // undoes one operation through a savepoint: what the commit must then write.
  void Change(Pager& pager) {
    ASSERT_TRUE(pager.Begin().ok());
    Page page;
    for (uint32_t n = 0; n < kFilePages; ++n) {
      ASSERT_TRUE(pager.ReadPage(n, page).ok());
      ASSERT_EQ(page[100], uint8_t(n)) << "page " << n;
    }
    for (uint32_t n : {2u, 17u, 31u}) ASSERT_TRUE(pager.WritePage(n, Filled(0xA0 + n)).ok());
    ASSERT_EQ(pager.AppendPage(), kFilePages);
    ASSERT_TRUE(pager.WritePage(kFilePages, Filled(0xEE)).ok());

    Pager::Savepoint mark = pager.Mark();
    ASSERT_TRUE(pager.WritePage(17, Filled(0x11)).ok());  // changed before the mark too
    ASSERT_TRUE(pager.WritePage(5, Filled(0x55)).ok());   // first changed after the mark
    pager.AppendPage();
    pager.RestoreTo(mark);

    ASSERT_EQ(pager.PageCount(), kFilePages + 1);
    ASSERT_TRUE(pager.ReadPage(17, page).ok());
    EXPECT_EQ(page, Filled(0xA0 + 17));
    ASSERT_TRUE(pager.ReadPage(5, page).ok());
    EXPECT_EQ(page[100], 5);
  }

  std::vector<uint8_t> Expected() {
    std::vector<uint8_t> bytes = original_;
    for (uint32_t n : {2u, 17u, 31u}) {
      std::fill_n(bytes.begin() + ptrdiff_t(n * kPageSize), kPageSize, uint8_t(0xA0 + n));
    }
    bytes.insert(bytes.end(), kPageSize, uint8_t(0xEE));
    return bytes;
  }

  MemoryFileSystem memory_;
  FaultFileSystem fault_{&memory_};
  std::vector<uint8_t> original_;
};

TEST_F(PagerTest, ASmallCacheStillJournalsEveryOriginalAndASaveStoppedAnywhereIsWholeOrAbsent) {
  bool finished = false;
  int saved = 0, undone = 0;
  for (int64_t stop = 1; !finished; ++stop) {
    for (bool writesSurvive : {false, true}) {  // unsynced writes lost, or on the disk
      const std::string point = "stop " + std::to_string(stop) + (writesSurvive ? " (kept)" : "");
      memory_.SetContents(kPath, original_);
      (void)memory_.Remove(RollbackJournal::PathFor(kPath));
      fault_.Reset();
      Status s;
      {
        auto file = fault_.Open(kPath, OpenMode::kReadWrite);
        ASSERT_TRUE(file.ok());
        Pager pager(&fault_, kPath, file->get(), kCache);
        Change(pager);
        fault_.StopAt(stop);
        s = pager.Commit();
        finished = !fault_.stopped();
      }
      if (finished) {
        ASSERT_TRUE(s.ok()) << s.ToString();
        EXPECT_EQ(memory_.Contents(kPath), Expected());
        break;
      }
      memory_.Crash(writesSurvive);
      fault_.Reset();
      ASSERT_TRUE(Pager::RecoverInterruptedSave(&memory_, kPath).ok()) << point;
      std::vector<uint8_t> now = memory_.Contents(kPath);
      bool whole = now == Expected();
      EXPECT_TRUE(whole || now == original_) << point << ": the save is half there";
      if (s.ok()) {
        EXPECT_TRUE(whole) << point << ": reported saved, but lost";
      }
      (whole ? saved : undone)++;
    }
  }
  EXPECT_GT(undone, 0);
  EXPECT_GT(saved, 0) << "a stop after the commit point keeps the save";
}

}  // namespace
}  // namespace jet
