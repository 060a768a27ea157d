// The store as it stands on the server: its data sources opened through ServerFiles
// show the shop's rows in the same Turkish order as over the .mdb file, see another till's
// change at the next refresh (also after the server dropped the connection), and a sale
// through a TransactionScope lands whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "pgsql/migrate.h"
#include "pgsql/program_tables.h"
#include "pgsql/row_writes.h"
#include "pgsql/server_database.h"
#include "pgsql/table_rows.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/table_cache.h"
#include "test_database.h"

namespace pgsql {
namespace {

const QString kShop = QString(PELVORA_SHARED_DIR) + "/jet4/samples/shop";

class ServerDatabaseTest : public testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder_.isValid());
    const QString file = folder_.filePath("DataStok.Mdb");
    ASSERT_TRUE(QFile::copy(kShop + "/DataStok.Mdb", file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(MigrateIntoServer(file.toStdString(), conninfo()).ok());
    files_ = std::make_unique<ServerFiles>(conninfo());
    serverCache_.SetOpener([this](const QString& path) {
      // The server holds the file's tables: the folder names no file of its own.
      return files_->Open((folder_.path() + "/server/" + QFileInfo(path).fileName()).toStdString());
    });
  }
  std::unique_ptr<store::DataSource> Open(store::TableCache& cache, const QString& folder,
                                          const store::RecordSource& source) {
    auto data = std::make_unique<store::DataSource>("Data", cache);
    data->setDatabaseName(folder + "/DataStok.Mdb");
    data->setRecordSource(source);
    data->Refresh();
    return data;
  }
  QTemporaryDir folder_;
  std::unique_ptr<ServerFiles> files_;
  store::TableCache fileCache_, serverCache_;
};

TEST_F(ServerDatabaseTest, DataSourcesShowTheShopAsOverTheFileAndSeeAnotherTill) {
  const auto byName = store::RecordSource::OrderedBy("DataStok", "StokAd");
  auto onFile = Open(fileCache_, folder_.path(), byName);
  auto onServer = Open(serverCache_, folder_.path(), byName);
  auto file = onFile->Recordset();
  auto server = onServer->Recordset();
  ASSERT_EQ(server->RecordCount(), 2000);
  ASSERT_EQ(file->RecordCount(), server->RecordCount());
  for (int row = 0; row < file->RecordCount(); ++row) {
    for (int c = 0; c < file->FieldCount(); ++c) {
      ASSERT_EQ(file->TextAt(row, c), server->TextAt(row, c)) << "row " << row << ", column " << c;
    }
  }

  auto other = Connect();
  ASSERT_NE(other, nullptr);
  std::vector<jet::Value> item(8, jet::Value(jet::Null{}));
  item[0] = std::string("YENİ-1");
  item[1] = std::string("AAA İLK");
  ASSERT_TRUE(InsertRow(*other, *FindProgramTable("DataStok"), item).ok());
  onServer->Refresh();
  server = onServer->Recordset();
  ASSERT_EQ(server->RecordCount(), 2001);
  EXPECT_EQ(server->TextAt(0, 1), "AAA İLK");
}

TEST_F(ServerDatabaseTest, AServerThatDroppedTheConnectionIsReachedAgainAtTheNextRefresh) {
  auto onServer =
      Open(serverCache_, folder_.path(), store::RecordSource::OrderedBy("DataStok", "StokAd"));
  ASSERT_EQ(onServer->Recordset()->RecordCount(), 2000);
  auto other = Connect();
  ASSERT_NE(other, nullptr);
  // The server ends every other connection to the shop's database, as a restart does.
  ASSERT_TRUE(other
                  ->Run("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity"
                        " WHERE datname = current_database() AND pid <> pg_backend_pid()")
                  .ok());
  std::vector<jet::Value> item(8, jet::Value(jet::Null{}));
  item[0] = std::string("YENİ-2");
  item[1] = std::string("ZZZ SON");
  ASSERT_TRUE(InsertRow(*other, *FindProgramTable("DataStok"), item).ok());
  onServer->Refresh();
  EXPECT_EQ(onServer->fileProblem().toStdString(), "");
  ASSERT_EQ(onServer->Recordset()->RecordCount(), 2001);
  EXPECT_EQ(onServer->Recordset()->TextAt(2000, 1), "ZZZ SON");
}

TEST_F(ServerDatabaseTest, ASaleThroughATransactionScopeLandsWhole) {
  auto items =
      Open(serverCache_, folder_.path(), store::RecordSource::OrderedBy("DataStok", "StokKod"));
  auto moves = Open(serverCache_, folder_.path(), store::RecordSource::Table("StokHareket"));
  auto itemSet = items->Recordset();
  auto moveSet = moves->Recordset();
  const QString code = itemSet->Field("StokKod").toString();
  const double soldBefore = itemSet->Field("SatisMiktar").toDouble();
  {
    store::TransactionScope scope({moveSet.get(), itemSet.get()});
    moveSet->AddNew();
    moveSet->SetField("CariUnvan", QString("PERAKENDE SATIŞ"));
    moveSet->SetField("Miktar", QString("3"));
    moveSet->SetField("StokKod", code);
    moveSet->Update();
    itemSet->Edit();
    itemSet->AddToField(itemSet->FieldOrdinal("SatisMiktar"), 3);
    itemSet->Update();
    scope.Commit();
  }
  auto connection = Connect();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(*CountRows(*connection, *FindProgramTable("StokHareket")), 19001);
  auto sold = connection->Exec("SELECT \"SatisMiktar\" FROM \"DataStok\" WHERE \"StokKod\" = $1",
                               {code.toStdString()});
  ASSERT_TRUE(sold.ok());
  EXPECT_EQ(std::stod(std::string(sold->Text(0, 0))), soldBefore + 3);
}

}  // namespace
}  // namespace pgsql
