// This program's own saves reach every order the store keeps in place: the refresh after our
// commit reads no more of the file than the refresh of an unchanged file does, and shows each
// row where a fresh read would put it. A change by another program is still read.
#include <gtest/gtest.h>

#include <QDateTime>

#include "jet/fault_file_system.h"
#include "store/columns.h"
#include "store/criterion.h"
#include "store/data_source.h"
#include "store/database_opener.h"
#include "store/record_set.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

QStringList Column(RecordSet& set, int ordinal) {
  QStringList out;
  for (int row = 0; row < set.RecordCount(); ++row) out << set.TextAt(row, ordinal);
  return out;
}

class OwnWritesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    InsertStok({{"S2", "Elma"}, {"S4", "Çilek"}, {"S1", "Armut"}});
    Insert(StokFile(), "StokHareket", {Movement("S1", 3), Movement("S2", 2), Movement("S1", 1)});
    cache_.SetOpener(
        [this](const QString& path) { return jet::Database::Open(path.toStdString(), &ours_); });
    byName_ = Open("ByName", StokFile(), "Select * From DataStok Order By StokAd Asc");
    byCode_ = Open("ByCode", StokFile(), "Select * From DataStok Order By StokKod Desc");
    movements_ = Open("DataStokHar", StokFile(), "StokHareket");
    movements_->setRecordSource(RecordSource::Movements("S1"));
    movements_->Refresh();
    unchanged_ = RefreshAll();
  }

  // Refreshes every data source; answers with the read-side calls that took.
  int64_t RefreshAll() {
    ours_.Reset();
    byName_->Refresh();
    byCode_->Refresh();
    movements_->Refresh();
    return ours_.readCount();
  }
  // The other program: its own handle on the file.
  void TheyInsertItem(const std::string& code, const std::string& name) {
    auto db = jet::Database::Open(StokFile().toStdString(), &theirs_);
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto t = (*db)->Begin();
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->Insert("DataStok", {code, name, 1.0, 1.0, 0.0, 0.0, 0.0, int64_t{0}}).ok());
    ASSERT_TRUE((*t)->Commit().ok());
  }
  void WeAddItem(const QString& code, const QString& name) {
    auto set = byName_->Recordset();
    set->AddNew();
    set->SetField(stok::kStokKod, code);
    set->SetField(stok::kStokAd, name);
    set->Update();
  }
  QStringList Names() { return Column(*byName_->Recordset(), stok::kStokAd); }
  QStringList Codes() { return Column(*byCode_->Recordset(), stok::kStokKod); }
  QStringList Dates() { return Column(*movements_->Recordset(), stokhareket::kTarih); }

  jet::FaultFileSystem ours_{jet::FileSystem::Default()};
  jet::FaultFileSystem theirs_{jet::FileSystem::Default()};
  std::unique_ptr<DataSource> byName_, byCode_, movements_;
  int64_t unchanged_ = 0;
};

TEST_F(OwnWritesTest, AddedEditedAndDeletedItemsTakeTheirPlaceInEveryOrderWithoutARead) {
  ASSERT_EQ(Names(), QStringList({"Armut", "Çilek", "Elma"}));

  WeAddItem("S3", "Dut");
  EXPECT_LE(RefreshAll(), unchanged_);
  EXPECT_EQ(Names(), QStringList({"Armut", "Çilek", "Dut", "Elma"}));
  EXPECT_EQ(Codes(), QStringList({"S4", "S3", "S2", "S1"}));

  auto set = byCode_->Recordset();
  set->FindFirst(Criterion::Equals("StokKod", "S2"));
  set->Edit();
  set->SetField(stok::kStokAd, QString("Ayva"));
  set->Update();
  EXPECT_LE(RefreshAll(), unchanged_);
  EXPECT_EQ(Names(), QStringList({"Armut", "Ayva", "Çilek", "Dut"}));
  EXPECT_EQ(Codes(), QStringList({"S4", "S3", "S2", "S1"}));

  set = byName_->Recordset();
  set->FindFirst(Criterion::Equals("StokAd", "Çilek"));
  set->Delete();
  EXPECT_LE(RefreshAll(), unchanged_);
  EXPECT_EQ(Names(), QStringList({"Armut", "Ayva", "Dut"}));
  EXPECT_EQ(Codes(), QStringList({"S3", "S2", "S1"}));
  // Finds see the changed texts too.
  EXPECT_EQ(byName_->Recordset()->FindRow(Criterion::BeginsWith("StokAd", "AY")), 1);
  EXPECT_EQ(byName_->Recordset()->FindRow(Criterion::BeginsWith("StokAd", "Ç")), -1);
}

TEST_F(OwnWritesTest, ASaleInOneTransactionReachesTheMovementListAndTheItem) {
  ASSERT_EQ(Dates().size(), 2);
  {
    auto lines = movements_->Recordset();
    auto item = byCode_->Recordset();
    TransactionScope sale({lines.get(), item.get()});
    lines->AddNew();
    lines->SetField(stokhareket::kMiktar, QString("1"));
    lines->SetField(stokhareket::kTarih, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));  // day 2
    lines->SetField(stokhareket::kStokKod, QString("S1"));
    lines->Update();
    item->FindFirst(Criterion::Equals("StokKod", "S1"));
    item->Edit();
    item->AddToField(stok::kSatisMiktar, 1);
    item->Update();
    sale.Commit();
  }
  EXPECT_LE(RefreshAll(), unchanged_);
  const auto lines = movements_->Recordset();
  ASSERT_EQ(lines->RecordCount(), 3);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(lines->ValueAt(row, stokhareket::kTarih).toDateTime(),
              lines->ValueAt(0, stokhareket::kTarih).toDateTime().addDays(row));
  }
  auto item = byCode_->Recordset();
  item->FindFirst(Criterion::Equals("StokKod", "S1"));
  EXPECT_EQ(item->Field(stok::kSatisMiktar).toDouble(), 1.0);

  {  // a sale rolled back leaves every list as it was, and the file unread
    auto more = movements_->Recordset();
    TransactionScope sale({more.get()});
    more->AddNew();
    more->SetField(stokhareket::kStokKod, QString("S1"));
    more->Update();
  }
  EXPECT_LE(RefreshAll(), unchanged_);
  EXPECT_EQ(movements_->Recordset()->RecordCount(), 3);
}

TEST_F(OwnWritesTest, AnotherProgramsChangeIsReadAtTheNextRefresh) {
  WeAddItem("S3", "Dut");
  EXPECT_LE(RefreshAll(), unchanged_);

  TheyInsertItem("S5", "Bal");
  EXPECT_GT(RefreshAll(), unchanged_);
  EXPECT_EQ(Names(), QStringList({"Armut", "Bal", "Çilek", "Dut", "Elma"}));

  // Their change lands between our refresh and our save: our commit finds the file changed,
  // so the next refresh reads it and shows both.
  TheyInsertItem("S6", "Kiraz");
  WeAddItem("S7", "Ceviz");
  EXPECT_GT(RefreshAll(), unchanged_);
  EXPECT_EQ(Names(), QStringList({"Armut", "Bal", "Ceviz", "Çilek", "Dut", "Elma", "Kiraz"}));
  EXPECT_EQ(Codes(), QStringList({"S7", "S6", "S5", "S4", "S3", "S2", "S1"}));
}

}  // namespace
}  // namespace store::testing
