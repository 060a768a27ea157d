// Another program changes a record while this one holds it: an edit never writes back the
// other program's columns as this set read them. A column both changed is refused with a
// message; other columns merge; running totals add to the value stored at save time.
#include <gtest/gtest.h>

#include "jet/fault_file_system.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

// DataStok by ordinal.
enum { kStokAd = 1, kMaliyet = 2, kFiyat = 3, kAdet = 4, kAlis = 5, kSatis = 6 };

class ConcurrentEditTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    InsertStok({{"S1", "Çay"}});
    stok_ = Open("DataStok", StokFile(), "DataStok");
    har_ = Open("DataStokHar", StokFile(), "StokHareket");
  }

  // The other program: its own handle on the file (its own locks), changing the item.
  void TheyChange(const std::vector<std::pair<int, jet::Value>>& cells) {
    auto db = jet::Database::Open(StokFile().toStdString(), &otherProgram_);
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto t = (*db)->Begin();
    ASSERT_TRUE(t.ok());
    auto table = (*t)->Read("DataStok");
    ASSERT_TRUE(table.ok()) << table.status().ToString();
    std::vector<jet::Value> row = (*table)->rows[0];
    for (const auto& [column, value] : cells) row[column] = value;
    ASSERT_TRUE((*t)->Update("DataStok", (*table)->ids[0], row).ok());
    ASSERT_TRUE((*t)->Commit().ok());
  }
  // The item as a screen has it: the set opened and its record read (and shown).
  std::shared_ptr<RecordSet> ShownItem() {
    auto item = stok_->Recordset();
    item->Field(kStokAd);
    return item;
  }
  jet::Value Stored(int column) { return ReadTable(StokFile(), "DataStok")->rows[0][column]; }

  jet::FaultFileSystem otherProgram_{jet::FileSystem::Default()};
  std::unique_ptr<DataSource> stok_, har_;
};

TEST_F(ConcurrentEditTest, AColumnTheyChangedMeanwhileIsRefusedNotOverwritten) {
  auto item = ShownItem();  // read before their change
  TheyChange({{kFiyat, 9.0}});
  item->Edit();
  item->SetField(kFiyat, QString("4,5"));
  try {
    item->Update();
    ADD_FAILURE() << "their price was overwritten";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.message(), "Bu kayıt başka bir yerde değiştirildi; yeniden seçin.");
  }
  EXPECT_EQ(Stored(kFiyat), jet::Value(9.0));

  stok_->Refresh();  // selected again: now the edit goes through
  item = stok_->Recordset();
  item->Edit();
  item->SetField(kFiyat, QString("4,5"));
  item->Update();
  EXPECT_EQ(Stored(kFiyat), jet::Value(4.5));
}

TEST_F(ConcurrentEditTest, ColumnsTheyDidNotTouchMergeWithTheirChange) {
  auto item = ShownItem();
  TheyChange({{kFiyat, 9.0}, {kAdet, 3.0}});
  item->Edit();
  // The screen sets every box; only the name differs from what the set read.
  item->SetField(kStokAd, QString("Yeşil Çay"));
  item->SetField(kMaliyet, QString("1,5"));
  item->SetField(kFiyat, QString("2,5"));
  item->Update();
  EXPECT_EQ(Stored(kStokAd), jet::Value(std::string("Yeşil Çay")));
  EXPECT_EQ(Stored(kFiyat), jet::Value(9.0));
  EXPECT_EQ(Stored(kAdet), jet::Value(3.0));
  EXPECT_EQ(item->Field(kFiyat).toDouble(), 9.0);  // the set shows the row as stored
}

TEST_F(ConcurrentEditTest, AnItemDeletedMeanwhileIsRefused) {
  auto item = ShownItem();
  {
    auto db = jet::Database::Open(StokFile().toStdString(), &otherProgram_);
    ASSERT_TRUE(db.ok());
    auto t = (*db)->Begin();
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->Delete("DataStok", (*(*db)->Read("DataStok"))->ids[0]).ok());
    ASSERT_TRUE((*t)->Commit().ok());
  }
  item->Edit();
  item->SetField(kStokAd, QString("Kahve"));
  EXPECT_THROW(item->Update(), StoreError);
  EXPECT_TRUE(ReadTable(StokFile(), "DataStok")->rows.empty());
}

// A sale as the movement screen saves it: a movement row, the sold total raised by the
// amount from the stored total, then the stock count from the totals as now stored.
TEST_F(ConcurrentEditTest, ASaleAddsToTheTotalsAsStoredAtSaveTime) {
  auto item = ShownItem();
  TheyChange({{kAlis, 10.0}, {kSatis, 4.0}, {kAdet, 6.0}});  // their purchase and sale
  {
    auto movements = har_->Recordset();
    TransactionScope scope({movements.get(), item.get()});
    movements->AddNew();
    movements->SetField(0, QString("Ali"));
    movements->Update();
    item->Edit();
    item->AddToField(kSatis, 2);
    EXPECT_EQ(item->Field(kSatis).toDouble(), 2.0);  // pending: what the set read plus 2
    item->Update();
    const double bought = item->Field(kAlis).toDouble();
    const double sold = item->Field(kSatis).toDouble();
    EXPECT_EQ(bought, 10.0);
    EXPECT_EQ(sold, 6.0);
    item->Edit();
    item->SetField(kAdet, bought - sold);
    item->Update();
    scope.Commit();
  }
  EXPECT_EQ(Stored(kSatis), jet::Value(6.0));
  EXPECT_EQ(Stored(kAlis), jet::Value(10.0));
  EXPECT_EQ(Stored(kAdet), jet::Value(4.0));
  EXPECT_EQ(ReadTable(StokFile(), "StokHareket")->rows.size(), 1u);
}

// A count builds on the row as stored under the scope's lock: read again inside the scope,
// their change is what the edit starts from, so setting the column overwrites nobody's.
TEST_F(ConcurrentEditTest, ARowReadAgainInsideTheScopeIsWhatTheEditStartsFrom) {
  auto item = ShownItem();
  TheyChange({{kAdet, 3.0}, {kSatis, 7.0}});
  {
    TransactionScope scope({item.get()});
    item->RereadCurrent();
    EXPECT_EQ(item->Field(kAdet).toDouble(), 3.0);
    item->Edit();
    item->AddToField(kAlis, 4);
    item->SetField(kAdet, 7.0);
    item->Update();
    scope.Commit();
  }
  EXPECT_EQ(Stored(kAdet), jet::Value(7.0));
  EXPECT_EQ(Stored(kAlis), jet::Value(4.0));
  EXPECT_EQ(Stored(kSatis), jet::Value(7.0));

  TheyChange({{kAdet, 1.0}});
  auto movements = har_->Recordset();
  TransactionScope other({movements.get()});
  EXPECT_THROW(item->RereadCurrent(), StoreError) << "a scope that did not name the set is open";
  other.Rollback();
  {
    auto db = jet::Database::Open(StokFile().toStdString(), &otherProgram_);
    ASSERT_TRUE(db.ok());
    auto t = (*db)->Begin();
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->Delete("DataStok", (*(*db)->Read("DataStok"))->ids[0]).ok());
    ASSERT_TRUE((*t)->Commit().ok());
  }
  try {
    item->RereadCurrent();
    ADD_FAILURE() << "a deleted row was read";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.message(), "Bu kayıt başka bir yerde değiştirildi; yeniden seçin.");
  }
}

// Whether a table holds a value: through the index on StokHareket.StokKod, by a scan of
// DataStok (no index), with a scope's own rows and without them once it is rolled back.
TEST_F(ConcurrentEditTest, ATableHoldsAValueAsStoredNow) {
  Insert(StokFile(), "StokHareket", {Movement("S1", 45000)});
  auto movements = har_->Recordset();
  auto items = stok_->Recordset();
  EXPECT_TRUE(movements->TableHolds("StokKod", QString("S1")));
  EXPECT_FALSE(movements->TableHolds("StokKod", QString("s1"))) << "letter case counts";
  EXPECT_TRUE(items->TableHolds("StokKod", QString("S1")));
  EXPECT_FALSE(items->TableHolds("StokKod", QString("S2")));
  {
    TransactionScope scope({movements.get()});
    movements->AddNew();
    movements->SetField("StokKod", QString("S2"));
    movements->Update();
    EXPECT_TRUE(movements->TableHolds("StokKod", QString("S2")));
  }
  EXPECT_FALSE(movements->TableHolds("StokKod", QString("S2")));
}

TEST_F(ConcurrentEditTest, AddingToATextColumnIsRefused) {
  auto item = stok_->Recordset();
  item->Edit();
  EXPECT_THROW(item->AddToField(kStokAd, 1), StoreError);
}

}  // namespace
}  // namespace store::testing
