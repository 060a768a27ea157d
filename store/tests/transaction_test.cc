// Transactions spanning DataStok and DataStokHar on one file, and what a failure leaves.
#include <gtest/gtest.h>

#include "fake_database.h"
#include "jet/fault_file_system.h"
#include "store/data_source.h"
#include "store/database_opener.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

// Two sources on one file, so that a single scope can span both tables. DataStok starts with the
// one row S1, whose column 6 is null, and StokHareket starts empty; the row count and that null
// therefore show whether each half of a sale reached the file.
class TransactionTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    InsertStok({{"S1", "Çay"}});
    stok_ = Open("DataStok", StokFile(), "DataStok");
    har_ = Open("DataStokHar", StokFile(), "StokHareket");
  }
  // The sale's two sets, as its scope names them.
  std::vector<RecordSet*> SaleSets() {
    // Kept in members because the scope is given bare pointers, which do not keep the sets alive.
    movements_ = har_->Recordset();
    items_ = stok_->Recordset();
    return {movements_.get(), items_.get()};
  }
  // The sale's two changes: a movement row and the item's sold total.
  void RecordSale() {
    // Asks the sources for their sets again instead of using movements_ and items_. This relies on
    // Recordset handing back the very sets the scope named, since a set it did not name is refused
    // while it is open.
    auto movements = har_->Recordset();
    movements->AddNew();
    movements->SetField(0, QString("Ali"));
    movements->SetField(1, QString("Çay"));
    movements->SetField(2, QString("2"));
    movements->Update();
    auto items = stok_->Recordset();
    // No move comes first: S1 is the only row and already the current one.
    items->Edit();
    items->SetField("SatisMiktar", QString("2"));
    items->Update();
  }
  size_t MovementRows() { return ReadTable(StokFile(), "StokHareket")->rows.size(); }
  bool SoldTotalWritten() { return !jet::IsNull(ReadTable(StokFile(), "DataStok")->rows[0][6]); }

  std::unique_ptr<DataSource> stok_, har_;
  std::shared_ptr<RecordSet> movements_, items_;
};

TEST_F(TransactionTest, CommitStoresBothTablesTogether) {
  {
    TransactionScope scope(SaleSets());
    RecordSale();
    scope.Commit();
  }
  EXPECT_EQ(MovementRows(), 1u);
  EXPECT_TRUE(SoldTotalWritten());
}

TEST_F(TransactionTest, LeavingWithoutCommitStoresNothingAndTheSetsForgetTheRows) {
  {
    TransactionScope scope(SaleSets());
    RecordSale();
    // Inside the scope the set already counts the new row, although nothing is committed yet.
    EXPECT_EQ(har_->Recordset()->RecordCount(), 1);
  }
  EXPECT_EQ(MovementRows(), 0u);
  EXPECT_FALSE(SoldTotalWritten());
  // The sets are asked as well as the file: a rollback that only undid the file would leave them
  // showing a sale that was never stored.
  EXPECT_EQ(har_->Recordset()->RecordCount(), 0);
  EXPECT_TRUE(stok_->Recordset()->Field("SatisMiktar").isNull());
}

TEST_F(TransactionTest, AFailedCommitStoresNothingAndSaysSo) {
  auto real = jet::Database::Open(StokFile().toStdString());
  ASSERT_TRUE(real.ok());
  // Wraps the real database, so everything works as usual until one of its fail flags is raised.
  auto failing = std::make_shared<FailingDatabase>(*real);
  cache_.SetOpener([&](const QString& path) -> jet::Result<std::shared_ptr<jet::Database>> {
    if (path == StokFile()) return std::shared_ptr<jet::Database>(failing);
    return jet::Database::Open(path.toStdString());
  });
  // Both sources were opened in SetUp, before this opener was set; refreshing them brings in the
  // failing database.
  stok_->Refresh();
  har_->Refresh();
  // Raised only after the refreshes and just before the sale, so the commit is the step that
  // fails.
  failing->failCommit = true;
  TransactionScope scope(SaleSets());
  RecordSale();
  try {
    scope.Commit();
    ADD_FAILURE() << "a failed commit was reported as success";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.message(), "Kayıt kaydedilemedi. Diske yazılamadı ya da diskten okunamadı.");
  }
  // The scope is still open at this point, so the rows must be gone because Commit failed, not
  // because the scope was left.
  EXPECT_EQ(MovementRows(), 0u);
  EXPECT_FALSE(SoldTotalWritten());
  EXPECT_EQ(har_->Recordset()->RecordCount(), 0);
}

TEST_F(TransactionTest, AChangeRefusedInsideTheScopeSpoilsTheWholeScope) {
  auto real = jet::Database::Open(StokFile().toStdString());
  ASSERT_TRUE(real.ok());
  auto failing = std::make_shared<FailingDatabase>(*real);
  cache_.SetOpener([&](const QString&) -> jet::Result<std::shared_ptr<jet::Database>> {
    return std::shared_ptr<jet::Database>(failing);
  });
  stok_->Refresh();
  har_->Refresh();
  TransactionScope scope(SaleSets());
  auto movements = har_->Recordset();
  movements->AddNew();
  // This change is accepted; it must be lost too once the next one is refused.
  movements->Update();
  failing->failChange = true;
  auto items = stok_->Recordset();
  items->Edit();
  EXPECT_THROW(items->Update(), StoreError);
  // The database would accept changes again from here on, so the throw from Commit can only come
  // from the scope remembering the refused change.
  failing->failChange = false;
  EXPECT_THROW(scope.Commit(), StoreError);
  EXPECT_EQ(MovementRows(), 0u);
}

TEST_F(TransactionTest, SaveWithoutScopeCommitsAloneAndFailureKeepsNothing) {
  auto real = jet::Database::Open(StokFile().toStdString());
  ASSERT_TRUE(real.ok());
  auto failing = std::make_shared<FailingDatabase>(*real);
  cache_.SetOpener([&](const QString&) -> jet::Result<std::shared_ptr<jet::Database>> {
    return std::shared_ptr<jet::Database>(failing);
  });
  har_->Refresh();
  // With no scope open, Update commits by itself, so the failure surfaces there and not in a later
  // Commit.
  failing->failCommit = true;
  auto movements = har_->Recordset();
  movements->AddNew();
  movements->SetField(0, QString("Ali"));
  EXPECT_THROW(movements->Update(), StoreError);
  EXPECT_EQ(movements->RecordCount(), 0);            // not shown as if stored
  EXPECT_EQ(movements->Field(0).toString(), "Ali");  // still pending, as typed
  cache_.CancelAllPendingUpdates();
  // The typed row has been dropped and the table is empty, so there is no record left to read a
  // field from.
  EXPECT_THROW(movements->Field(0), StoreError);
  EXPECT_EQ(MovementRows(), 0u);
}

TEST_F(TransactionTest, AFolderWithoutFileLocksIsReadButSaysWhyNothingCanBeSaved) {
  jet::FaultFileSystem share(jet::FileSystem::Default());
  share.SetLocksUnavailable(true);
  cache_.SetOpener([&](const QString& path) -> jet::Result<std::shared_ptr<jet::Database>> {
    return jet::Database::Open(path.toStdString(), &share);
  });
  stok_->Refresh();
  auto items = stok_->Recordset();
  // Reading has to work without locks; only the save below is refused.
  ASSERT_EQ(items->RecordCount(), 1);
  items->Edit();
  items->SetField("StokAd", QString("Yeşil Çay"));
  try {
    items->Update();
    ADD_FAILURE() << "saved without a lock";
  } catch (const StoreError& e) {
    // Only the opening is compared; the reason after the colon may be worded freely.
    EXPECT_TRUE(e.message().startsWith("Kayıt kaydedilemedi. Bu klasörde kayıt yapılamaz: "))
        << e.message().toStdString();
  }
  // ReadTable opens the file through the default file system, not through `share`, so the missing
  // locks do not affect this check.
  EXPECT_EQ(ReadTable(StokFile(), "DataStok")->rows[0][1], jet::Value(std::string("Çay")));
}

// A scope says who joins it: a set of the same file that it did not name saves nothing while
// it is open, and the scope's own sets still commit.
TEST_F(TransactionTest, ASetTheScopeDidNotNameIsRefusedWhileItIsOpen) {
  auto movements = har_->Recordset();
  TransactionScope scope({movements.get()});
  auto items = stok_->Recordset();
  items->Edit();
  items->SetField("StokAd", QString("Demlik"));
  // Unlike a refused change in one of the scope's own sets, this refusal does not spoil the scope:
  // the commit below still succeeds.
  EXPECT_THROW(items->Update(), StoreError);
  movements->AddNew();
  movements->SetField(0, QString("Ali"));
  movements->Update();
  scope.Commit();
  EXPECT_EQ(MovementRows(), 1u);
  EXPECT_EQ(ReadTable(StokFile(), "DataStok")->rows[0][1], jet::Value(std::string("Çay")));
}

TEST_F(TransactionTest, OnlyOneScopePerFile) {
  TransactionScope first({stok_->Recordset().get()});
  // The two scopes name sets of different tables; sharing the file is enough for the second to be
  // refused.
  EXPECT_THROW(TransactionScope second({har_->Recordset().get()}), StoreError);
}

}  // namespace
}  // namespace store::testing
