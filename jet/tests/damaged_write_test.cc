// Writing into a damaged file: a page another writer marked free while a table still holds
// it is never taken again. The write that meets it is refused with Corruption naming the
// page and its holder, the transaction takes nothing more, and the file stays byte for
// byte as it was, its damage exactly what the check reported before.
#include <gtest/gtest.h>

#include "jet/check.h"
#include "jet/database.h"
#include "page_damage.h"
#include "sample_copy.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

TEST(DamagedWrite, APageStillInUseButMarkedFreeIsNeverTakenAndTheSaveIsRefused) {
  SampleCopy copy("shop/DataStok.Mdb");
  const uint32_t page =
      DamageDataPage(FileSystem::Default(), copy.path(), "StokHareket", PageDamage::kMarkedFree);
  ASSERT_NE(page, 0u);
  auto damage = CheckDatabase(copy.path());
  ASSERT_TRUE(damage.ok());
  ASSERT_FALSE(damage->empty());
  const std::vector<uint8_t> bytes = copy.Bytes();

  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok());
  auto tx = MustBegin(**db);
  ASSERT_TRUE(tx);
  Status refused;
  int stored = 0;
  for (int n = 0; n < 300 && refused.ok(); ++n) {
    auto id = tx->Insert("StokHareket", MovementRow(n));
    if (id.ok()) {
      ++stored;
      EXPECT_NE(id->page, page) << "a live page was taken again";
    } else {
      refused = id.status();
    }
  }
  ASSERT_EQ(refused.code(), Code::kCorruption) << stored << " rows stored, " << refused.ToString();
  EXPECT_NE(refused.message().find("page " + std::to_string(page)), std::string::npos)
      << refused.ToString();
  EXPECT_NE(refused.message().find("owned-pages map"), std::string::npos) << refused.ToString();
  // The transaction takes nothing more, not even a write that needs no new page.
  EXPECT_EQ(tx->Insert("StokHareket", MovementRow(1000)).status().code(), Code::kCorruption);
  EXPECT_EQ(tx->Commit().code(), Code::kCorruption);

  EXPECT_TRUE(copy.Bytes() == bytes) << "a refused save changed the file";
  auto after = CheckDatabase(copy.path());
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(*after, *damage);
}

}  // namespace
}  // namespace jet::testing
