// The store as it stands on the server: its data sources opened through ServerFiles
// show the shop's rows in the same Turkish order as over the .mdb file, see another till's
// change at the next refresh (also after the server dropped the connection), and a sale
// through a TransactionScope lands whole, also while another till sells the same items.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <latch>
#include <thread>
#include <QTemporaryDir>

#include "pgsql/migrate.h"
#include "pgsql/program_tables.h"
#include "pgsql/row_writes.h"
#include "pgsql/server_database.h"
#include "pgsql/table_rows.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store/table_cache.h"
#include "test_database.h"

namespace pgsql {
namespace {

// Puts the store's data sources over the server and, for comparison, over an .mdb file with the
// same rows. SetUp migrates a copy of DataStok.Mdb into the database; after that a TableCache
// decides where a path leads: fileCache_ reads the file itself, while the opener of serverCache_
// passes the file name on to ServerFiles. Changes of another till come in over a separate
// connection or a second store stack and are looked for after Refresh. Sales run through AddNew or
// Edit, Update and then Commit on a TransactionScope that covers the movements and the items
// together.
const QString kShop = QString(PELVORA_SHARED_DIR) + "/jet4/samples/shop";

class ServerDatabaseTest : public testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder_.isValid());
    const QString file = folder_.filePath("DataStok.Mdb");
    ASSERT_TRUE(QFile::copy(kShop + "/DataStok.Mdb", file));
    // The copy takes over the permissions of the sample, which may be read-only.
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
    // The file name and the record source have to be set before Refresh, which does the reading.
    data->setDatabaseName(folder + "/DataStok.Mdb");
    data->setRecordSource(source);
    data->Refresh();
    return data;
  }
  QTemporaryDir folder_;
  // Declared before the caches and so destroyed after them, because the opener inside serverCache_
  // calls into it.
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
      // Rows are compared by position, so a name sorted differently on one side shows up as a
      // mismatch. ASSERT stops at the first one, as a single shifted row would otherwise fail for
      // thousands of cells after it.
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
  // The record set is fetched again after Refresh, since the one held so far was taken before the
  // new row.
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
  // The query above spared its own session, so this connection can still insert. Its 5000 lets the
  // server wait up to five seconds for each session to end before the test goes on.
  std::vector<jet::Value> item(8, jet::Value(jet::Null{}));
  item[0] = std::string("YENİ-2");
  item[1] = std::string("ZZZ SON");
  ASSERT_TRUE(InsertRow(*other, *FindProgramTable("DataStok"), item).ok());
  onServer->Refresh();
  // The refresh has to find the dead connection, open a new one and read the rows within a single
  // call, leaving no problem on record.
  EXPECT_EQ(onServer->fileProblem().toStdString(), "");
  ASSERT_EQ(onServer->Recordset()->RecordCount(), 2001);
  // Positions start at 0, so 2000 is the last of 2001 rows, where a name beginning with ZZZ
  // belongs.
  EXPECT_EQ(onServer->Recordset()->TextAt(2000, 1), "ZZZ SON");
}

TEST_F(ServerDatabaseTest, ASaleThroughATransactionScopeLandsWhole) {
  auto items =
      Open(serverCache_, folder_.path(), store::RecordSource::OrderedBy("DataStok", "StokKod"));
  auto moves = Open(serverCache_, folder_.path(), store::RecordSource::Table("StokHareket"));
  auto itemSet = items->Recordset();
  auto moveSet = moves->Recordset();
  // The code and the sold total are read before the sale, from the record the set stands on after
  // opening, so that the difference can be checked at the end.
  const QString code = itemSet->Field("StokKod").toString();
  const double soldBefore = itemSet->Field("SatisMiktar").toDouble();
  {
    // Both record sets are named, so the new movement and the changed total belong to one
    // transaction. The inner block ends the scope before the checks begin.
    store::TransactionScope scope({moveSet.get(), itemSet.get()});
    moveSet->AddNew();
    moveSet->SetField("CariUnvan", QString("PERAKENDE SATIŞ"));
    // The quantity goes in as text here and as a number in the two-till test, so both ways into a
    // numeric column are used.
    moveSet->SetField("Miktar", QString("3"));
    moveSet->SetField("StokKod", code);
    moveSet->Update();
    itemSet->Edit();
    itemSet->AddToField(itemSet->FieldOrdinal("SatisMiktar"), 3);
    itemSet->Update();
    scope.Commit();
  }
  // A separate connection sees committed rows only, so the checks do not rest on what the store
  // holds in memory.
  auto connection = Connect();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(*CountRows(*connection, *FindProgramTable("StokHareket")), 19001);
  auto sold = connection->Exec("SELECT \"SatisMiktar\" FROM \"DataStok\" WHERE \"StokKod\" = $1",
                               {code.toStdString()});
  ASSERT_TRUE(sold.ok());
  EXPECT_EQ(std::stod(std::string(sold->Text(0, 0))), soldBefore + 3);
}

// Two tills, each its own store stack (its own cache and connections), selling the same two
// items at once: no sale is lost (every total moved by exactly the sum of its movements), and
// each till sees the other's sales at its next refresh.
TEST_F(ServerDatabaseTest, TwoTillsSellingTheSameItemsAtOnceLoseNoSale) {
  constexpr int kSales = 40;
  const auto byCode = store::RecordSource::OrderedBy("DataStok", "StokKod");
  auto connection = Connect();
  ASSERT_NE(connection, nullptr);
  // Gives the sold total and the stock of an item, with null counted as 0. A failed query is
  // reported and yields zeros, because ASSERT cannot be used in a lambda that returns a value.
  const auto sold = [&](const QString& code) {
    auto r = connection->Exec(
        R"(SELECT COALESCE("SatisMiktar", 0), COALESCE("Adet", 0) FROM "DataStok" WHERE "StokKod" = $1)",
        {code.toStdString()});
    EXPECT_TRUE(r.ok() && r->rows() == 1);
    return r.ok() && r->rows() == 1 ? std::pair(std::stod(std::string(r->Text(0, 0))),
                                                std::stod(std::string(r->Text(0, 1))))
                                    : std::pair(0.0, 0.0);
  };
  QStringList codes;
  {
    auto items = Open(serverCache_, folder_.path(), byCode);
    // Each till opens the items in this same StokKod order, so positions 0 and 1 there are the
    // items of codes[0] and codes[1].
    for (int row = 0; row < 2; ++row) codes << items->Recordset()->TextAt(row, 0);
  }
  const auto before = std::pair(sold(codes[0]), sold(codes[1]));

  std::latch ready(2), allSold(2);  // the tills sell at the same moments, then look
  struct Till {
    QString name;
    QString failure;
    double seen[2] = {0, 0};  // SatisMiktar of the two items at the refresh after all sold
  } tills[2] = {{"KASA 1"}, {"KASA 2"}};
  const auto sell = [&](Till& till) {
    // Declared before the cache, whose opener refers to it, so it is destroyed after the cache.
    ServerFiles files(conninfo());
    store::TableCache cache([&](const QString& path) {
      return files.Open((folder_.path() + "/server/" + QFileInfo(path).fileName()).toStdString());
    });
    auto items = Open(cache, folder_.path(), byCode);
    auto moves = Open(cache, folder_.path(), store::RecordSource::Table("StokHareket"));
    // Opening takes time, so each till waits until both are ready; otherwise one might be done
    // before the other starts and the sales would not overlap.
    ready.arrive_and_wait();
    try {
      for (int n = 0; n < kSales; ++n) {
        const int item = n % 2;
        // Quantities run 1, 2, 3 while the items alternate, so in six sales the first item gets 1,
        // 3, 2 and the second 2, 1, 3. Over 40 sales a till sells 40 of the first and 39 of the
        // second.
        const double quantity = 1 + n % 3;
        auto itemSet = items->Recordset();
        auto moveSet = moves->Recordset();
        itemSet->SetAbsolutePosition(item);
        store::TransactionScope scope({moveSet.get(), itemSet.get()});
        moveSet->AddNew();
        moveSet->SetField("CariUnvan", till.name);
        moveSet->SetField("Miktar", quantity);
        moveSet->SetField("Satis", 1);
        moveSet->SetField("StokKod", codes[item]);
        moveSet->Update();
        itemSet->Edit();
        // The amount is passed on, not a total worked out from the row on show, which the other
        // till may have moved since it was read.
        itemSet->AddToField(itemSet->FieldOrdinal("SatisMiktar"), quantity);
        itemSet->AddToField(itemSet->FieldOrdinal("Adet"), -quantity);
        itemSet->Update();
        scope.Commit();
      }
    } catch (const store::StoreError& e) {
      // The text is kept for the main thread, which checks it after the join.
      till.failure = e.message();
    }
    // A till whose sale failed gets here too, because the exception is caught above. If it left
    // early, the other one would wait at this latch for ever.
    allSold.arrive_and_wait();
    items->Refresh();
    for (int item = 0; item < 2; ++item) {
      till.seen[item] = items->Recordset()
                            ->ValueAt(item, items->Recordset()->FieldOrdinal("SatisMiktar"))
                            .toDouble();
    }
  };
  // std::thread copies its arguments, so std::ref is needed for the failure text and the seen
  // totals to reach the array out here.
  std::thread first(sell, std::ref(tills[0]));
  std::thread second(sell, std::ref(tills[1]));
  first.join();
  second.join();
  // Checked after both joins, because leaving the test with a running thread object would end the
  // whole program.
  for (const Till& till : tills) ASSERT_TRUE(till.failure.isEmpty()) << till.failure.toStdString();

  for (int item = 0; item < 2; ++item) {
    SCOPED_TRACE(codes[item].toStdString());
    // The shop's own movements are already in the table, so the sum is limited to lines bearing
    // the two tills' names.
    auto moved = connection->Exec(
        R"(SELECT COALESCE(SUM("Miktar"), 0), COUNT(*) FROM "StokHareket"
           WHERE "StokKod" = $1 AND "CariUnvan" IN ('KASA 1', 'KASA 2'))",
        {codes[item].toStdString()});
    ASSERT_TRUE(moved.ok()) << moved.status().message();
    // With both tills at 40 sales this comes to 80 for the first item and 78 for the second, in 40
    // lines each.
    const double movements = std::stod(std::string(moved->Text(0, 0)));
    // Both tills' lines, all kept: each sold the item at every other sale.
    EXPECT_EQ(std::stoi(std::string(moved->Text(0, 1))), 2 * ((kSales + 1 - item) / 2));
    const auto start = item == 0 ? before.first : before.second;
    const auto now = sold(codes[item]);
    // The sold total rises and the stock falls by the same amount, which is why the two
    // subtractions run in opposite directions.
    EXPECT_DOUBLE_EQ(now.first - start.first, movements);
    EXPECT_DOUBLE_EQ(start.second - now.second, movements);
    for (const Till& till : tills)
      EXPECT_DOUBLE_EQ(till.seen[item], now.first) << till.name.toStdString();
  }
}

}  // namespace
}  // namespace pgsql
