// Another file put under the data file's name while a set holds its rows (what a compact
// leaves: the same records under other row ids): a save by the old ids is refused before it
// writes anything, the screen is told in Turkish, and the set is read again, after which
// saves go to the right records.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "jet/check.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

enum { kStokKod = 0, kAdet = 4 };

class FileReplacedTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    InsertStok({{"S1", "Çay"}, {"S2", "Şeker"}, {"S3", "Un"}});
  }

  // The same items in the opposite order in a new file renamed over the name, as a compact
  // of a file whose rows moved would leave it: each id now names another item.
  void ReplaceAsCompactWould() {
    const std::string path = StokFile().toStdString();
    const std::string copy = path + ".compacting";
    auto items = ReadTable(StokFile(), "DataStok");
    auto movements = ReadTable(StokFile(), "StokHareket");
    {
      auto db = jet::Database::Create(copy, {items->schema, movements->schema});
      ASSERT_TRUE(db.ok()) << db.status().ToString();
      auto t = (*db)->Begin();
      ASSERT_TRUE(t.ok());
      for (auto row = items->rows.rbegin(); row != items->rows.rend(); ++row) {
        ASSERT_TRUE((*t)->Insert("DataStok", *row).ok());
      }
      ASSERT_TRUE((*t)->Commit().ok());
    }
    std::filesystem::rename(copy, path);
  }

  std::vector<std::vector<jet::Value>> Items() { return ReadTable(StokFile(), "DataStok")->rows; }
};

TEST_F(FileReplacedTest, ASaveByTheOldIdsIsRefusedAndTheSetIsReadAgain) {
  auto stok = Open("DataStok", StokFile(), "DataStok");
  auto item = stok->Recordset();
  item->FindFirst(Criterion::Equals("StokKod", "S1"));
  ASSERT_FALSE(item->NoMatch());
  ReplaceAsCompactWould();
  const auto replaced = Items();

  item->Edit();
  item->AddToField(kAdet, 5);
  try {
    item->Update();
    ADD_FAILURE() << "a save by an id of the replaced file went through";
  } catch (const StoreError& e) {
    EXPECT_TRUE(e.message().contains("DataStok.Mdb dosyası başka bir programca yeniden yazıldı"))
        << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("yeniden seçin")) << e.message().toStdString();
  }
  EXPECT_EQ(Items(), replaced) << "something was written into the new file";

  QCoreApplication::processEvents();  // the data source reads the file again
  item = stok->Recordset();
  item->FindFirst(Criterion::Equals("StokKod", "S1"));
  ASSERT_FALSE(item->NoMatch());
  item->Edit();
  item->AddToField(kAdet, 5);
  item->Update();
  const auto after = Items();
  for (size_t i = 0; i < after.size(); ++i) {
    const bool s1 = after[i][kStokKod] == jet::Value(std::string("S1"));
    if (s1) {
      EXPECT_EQ(after[i][kAdet], jet::Value(5.0));
    } else {
      EXPECT_EQ(after[i], replaced[i]) << "another item changed";
    }
  }
  auto problems = jet::CheckDatabase(StokFile().toStdString());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
}

}  // namespace
}  // namespace store::testing
