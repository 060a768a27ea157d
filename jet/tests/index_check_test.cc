// pelvora-mdb check on indexes: damaged copies of an Access-made multi-level index
// (compIndexTestV2000: node page 29, leaves 32 and 33) each give a problem naming the
// index; the sound file gives none.
#include <gtest/gtest.h>

#include "format/format.h"
#include "jet/check.h"
#include "sample_copy.h"

namespace jet {
namespace {

using testing::SampleCopy;

constexpr size_t kPage = fmt::kPageSize;
constexpr size_t kEntries = fmt::kIndexFirstEntry;

struct Damage {
  const char* name;
  size_t offset;
  std::vector<uint8_t> bytes;
  const char* expected;  // part of a reported line
};

TEST(IndexCheck, DamagedIndexesAreReportedByName) {
  const Damage damages[] = {
      {"leaf linked to the wrong page",
       32 * kPage + fmt::kIndexNext,
       {0x22, 0, 0, 0},
       "leaf links to"},
      {"node page turned into a data page",
       29 * kPage + fmt::kPageType,
       {fmt::kPageData},
       "index page"},
      {"key byte of a leaf entry changed", 32 * kPage + kEntries + 1, {0x00}, "under a wrong key"},
      {"row id of a leaf entry changed", 33 * kPage + kEntries + 3, {0x7F}, "not a live row"},
      {"free space of a leaf miscounted",
       33 * kPage + fmt::kIndexFreeSpace,
       {0x10, 0x00},
       "free bytes"},
      {"child entry no longer the child's last",
       29 * kPage + kEntries + 3,
       {0x00},
       "differs from that page's last entry"},
  };
  {
    SampleCopy sound("compIndexTestV2000.mdb");
    auto problems = CheckDatabase(sound.path());
    ASSERT_TRUE(problems.ok());
    EXPECT_TRUE(problems->empty());
  }
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    SampleCopy copy("compIndexTestV2000.mdb");
    copy.Poke(d.offset, d.bytes);
    auto problems = CheckDatabase(copy.path());
    ASSERT_TRUE(problems.ok()) << problems.status().ToString();
    std::string all;
    for (const auto& p : *problems) all += p + "\n";
    EXPECT_NE(all.find(d.expected), std::string::npos) << all;
  }
}

// Node page 29 left with its tail only (no entry, so its first child unreachable): the
// tail stands for the last of two children or more, never for an only one.
TEST(IndexCheck, ANodeWithItsOnlyChildInItsTailIsReported) {
  SampleCopy copy("compIndexTestV2000.mdb");
  copy.Poke(29 * kPage + 27, std::vector<uint8_t>(453, 0));  // no entry ends anywhere
  copy.Poke(29 * kPage + 2, {0x20, 0x0E});                   // 3616 bytes free
  auto problems = CheckDatabase(copy.path());
  ASSERT_TRUE(problems.ok()) << problems.status().ToString();
  std::string all;
  for (const auto& p : *problems) all += p + "\n";
  EXPECT_NE(all.find("page 29: index CD_AGENTE of table Table1: node page holds its only child "
                     "in its tail"),
            std::string::npos)
      << all;
}

}  // namespace
}  // namespace jet
