// An allocation failing at each allocation of a small read and a small save: the engine
// answers with OutOfMemory (never an exception), a failed save leaves the file as it was,
// and the same handle reads and saves again afterwards. This program counts every
// allocation through its own operator new, which throws at the chosen one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/memory_file_system.h"
#include "write_test_support.h"

namespace {

// Armed: allocations are counted and the `failAt`-th one throws. Single-threaded tests only.
bool armed = false;
int64_t allocations = 0;
int64_t failAt = -1;

void* Allocate(std::size_t size) {
  if (armed && ++allocations == failAt) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace jet::testing {
namespace {

const std::string kPath = "/shop/DataStok.Mdb";

// Runs `step` with the n-th allocation failing; true when it got that far.
template <class Step>
bool WithFailingAllocation(int64_t n, Step step) {
  allocations = 0;
  failAt = n;
  armed = true;
  step();
  armed = false;
  return allocations >= n;
}

class OutOfMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeSmallShopFile(memory_, kPath, 10, 30));
    original_ = memory_.Contents(kPath);
  }

  MemoryFileSystem memory_;
  std::vector<uint8_t> original_;
};

TEST_F(OutOfMemoryTest, AFailedAllocationInAReadIsACleanError) {
  int failures = 0;
  for (int64_t n = 1;; ++n) {
    const std::string point = "allocation " + std::to_string(n);
    Status opened, read;
    std::shared_ptr<Database> db;
    size_t rows = 0;
    const bool hit = WithFailingAllocation(n, [&] {
      auto handle = Database::Open(kPath, &memory_);
      opened = handle.status();
      if (!handle.ok()) return;
      db = *handle;
      auto snapshot = db->Read("StokHareket");
      read = snapshot.status();
      if (snapshot.ok()) rows = (*snapshot)->rows.size();
    });
    if (!hit) {
      ASSERT_TRUE(opened.ok() && read.ok()) << point;
      break;
    }
    const Status& failed = opened.ok() ? read : opened;
    if (!failed.ok()) {
      ++failures;
      EXPECT_EQ(failed.code(), Code::kOutOfMemory) << point << ": " << failed.ToString();
    } else {
      EXPECT_EQ(rows, 30u) << point;
    }
    if (db) {  // the handle reads again
      auto again = db->Read("StokHareket");
      ASSERT_TRUE(again.ok()) << point << ": " << again.status().ToString();
      EXPECT_EQ((*again)->rows.size(), 30u) << point;
    }
    db.reset();
    EXPECT_EQ(memory_.Contents(kPath), original_) << point;
  }
  EXPECT_GT(failures, 10);
}

TEST_F(OutOfMemoryTest, AFailedAllocationInASaveLeavesTheFileAsItWas) {
  auto db = Database::Open(kPath, &memory_);
  ASSERT_TRUE(db.ok());
  for (int64_t n = 1;; ++n) {
    const std::string point = "allocation " + std::to_string(n);
    memory_.SetContents(kPath, original_);
    // The values are made before: only the engine's allocations are counted.
    auto stock = (*db)->Read("DataStok");
    ASSERT_TRUE(stock.ok()) << point;
    const RowId id = (*stock)->ids[2];
    std::vector<Value> item = (*stock)->rows[2];
    item[4] = 7.0;
    const std::vector<Value> movement = MovementRow(99);
    Status s;
    const bool hit = WithFailingAllocation(n, [&] {
      s = [&]() -> Status {
        JET_ASSIGN_OR_RETURN(auto tx, (*db)->Begin());
        JET_RETURN_IF_ERROR(tx->Insert("StokHareket", movement).status());
        JET_RETURN_IF_ERROR(tx->ReadRow("DataStok", id).status());
        JET_RETURN_IF_ERROR(tx->Update("DataStok", id, item));
        return tx->Commit();
      }();
    });
    if (!hit) {
      ASSERT_TRUE(s.ok()) << s.ToString();
      break;
    }
    if (!s.ok()) {
      EXPECT_EQ(s.code(), Code::kOutOfMemory) << point << ": " << s.ToString();
      EXPECT_EQ(memory_.Contents(kPath), original_) << point;
      EXPECT_FALSE(memory_.Exists(kPath + "-journal")) << point;
    }
    auto rows = (*db)->Read("StokHareket");  // the handle reads and saves again
    ASSERT_TRUE(rows.ok()) << point << ": " << rows.status().ToString();
    EXPECT_EQ((*rows)->rows.size(), s.ok() ? 31u : 30u) << point;
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(100)).ok()) << point;
    ASSERT_TRUE(tx->Commit().ok()) << point;
    auto problems = CheckDatabase(kPath, &memory_);
    ASSERT_TRUE(problems.ok()) << point;
    EXPECT_TRUE(problems->empty()) << point << ": " << problems->front();
  }
}

}  // namespace
}  // namespace jet::testing
