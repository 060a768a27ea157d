// A file's name is made durable by syncing the folder it lies in: the current folder for a
// bare name, "/" for a name at the root. A file made, saved into and compacted under each kind
// of name outlives a power cut with every save in it.
#include <gtest/gtest.h>

#include <ostream>

#include "jet/compact.h"
#include "jet/database.h"
#include "jet/memory_file_system.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

struct Name {
  const char* label;
  const char* path;
};
void PrintTo(const Name& name, std::ostream* out) { *out << '"' << name.path << '"'; }

class FolderSyncTest : public ::testing::TestWithParam<Name> {
 protected:
  size_t Movements() {
    auto db = Database::Open(path_, &memory_);
    EXPECT_TRUE(db.ok()) << db.status().ToString();
    if (!db.ok()) return 0;
    auto rows = (*db)->Read("StokHareket");
    EXPECT_TRUE(rows.ok()) << rows.status().ToString();
    return rows.ok() ? rows.value()->rows.size() : 0;
  }

  const std::string path_ = GetParam().path;
  MemoryFileSystem memory_;
};

TEST_P(FolderSyncTest, AFileMadeSavedAndCompactedOutlivesAPowerCut) {
  MakeSmallShopFile(memory_, path_, 3, 2);  // made, then saved into
  memory_.Crash();
  ASSERT_EQ(Movements(), 2u);
  {
    auto db = Database::Open(path_, &memory_);
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx && tx->Insert("StokHareket", MovementRow(2)).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  memory_.Crash();
  ASSERT_EQ(Movements(), 3u);
  Status compacted = CompactDatabase(path_, &memory_);
  ASSERT_TRUE(compacted.ok()) << compacted.ToString();
  memory_.Crash();
  EXPECT_EQ(Movements(), 3u);
  EXPECT_FALSE(memory_.Exists(CompactCopyPath(path_)));
}

INSTANTIATE_TEST_SUITE_P(Names, FolderSyncTest,
                         ::testing::Values(Name{"Bare", "DataStok.Mdb"},
                                           Name{"AtTheRoot", "/DataStok.Mdb"},
                                           Name{"InAFolder", "/shop/DataStok.Mdb"}),
                         [](const ::testing::TestParamInfo<Name>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
}  // namespace jet::testing
