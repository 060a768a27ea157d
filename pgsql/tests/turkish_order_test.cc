// Turkish order and begins-with finds are the store's own on either backend: the store's view
// of a table (SnapshotView: its Turkish orders and folded texts) is built from the rows as the
// server hands them over, as it is from an .mdb's, so the server's collation decides no
// order. The same shop, with names in every Turkish i and mark added, gives the same rows in
// the same order, and every find the same row, through the .mdb file and through the server;
// and another till's changes, applied to the view in place, leave it as a fresh read would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <filesystem>

#include "jet/database.h"
#include "pgsql/migrate.h"
#include "pgsql/program_tables.h"
#include "pgsql/sale.h"
#include "pgsql/table_rows.h"
#include "snapshot_view.h"
#include "test_database.h"
#include "turkish_text.h"

namespace pgsql {
namespace {

namespace fs = std::filesystem;

// Names a shop writes: the four Turkish i's in every case, letters with marks (â î û, and é,
// which the fold keeps), ties in letter case, digits, punctuation, an empty text, no value.
const std::vector<std::optional<std::string>> kNames = {
    "ILIK SÜT",  "ılık süt", "Ilık Süt", "İNCE KALEM", "ince kalem", "İnci", "IRMAK", "ırmak",
    "İRMİK",     "irmik",    "ÇAY 1",    "Çay 10",     "ÇAY 2",      "CAM",  "ŞEKER", "SEKER",
    "Şeker Toz", "ÖLÇÜ",     "OLTA",     "ÜZÜM",       "UZUN",       "Ğ",    "GAZ",   "A.Ş. KALEM",
    "A-Ş KALEM", "12 KALEM", "1 KALEM",  "",           std::nullopt, "KALE", "kale",  "Kâmil",
    "KAMİL",     "Şîrin",    "Café",     "CAFE",       "Kûpe",       "KUPA",
};

struct Column {
  const char* file;
  const char* table;
  const char* code;  // the code column, filled with the name's number
  const char* name;  // the name column, filled with the names above
};
const Column kColumns[] = {{"DataCari.Mdb", "DataCari", "CariKod", "Unvan"},
                           {"DataStok.Mdb", "DataStok", "StokKod", "StokAd"}};

// The name column's rows of a table the shop's file and the server both hold.
class TurkishOrderTest : public testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = fs::temp_directory_path() / ("pelvora-order-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
    ServerTest::TearDown();
  }
  // A copy of the shop's file with the names added, then moved to the server as it stands.
  std::string ShopFileWithNames(const Column& column) {
    const fs::path path = folder_ / column.file;
    fs::copy_file(fs::path(PELVORA_SHARED_DIR) / "jet4/samples/shop" / column.file, path);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    auto db = jet::Database::Open(path.string());
    EXPECT_TRUE(db.ok());
    auto schema = (*db)->Schema(column.table);
    auto transaction = (*db)->Begin();
    const int code = ColumnIndexOf(schema->columns, column.code);
    const int name = ColumnIndexOf(schema->columns, column.name);
    for (size_t i = 0; i < kNames.size(); ++i) {
      std::vector<jet::Value> row(schema->columns.size(), jet::Value(jet::Null{}));
      row[size_t(code)] = "900." + std::to_string(i);
      if (kNames[i]) row[size_t(name)] = *kNames[i];
      EXPECT_TRUE((*transaction)->Insert(column.table, row).ok());
    }
    EXPECT_TRUE((*transaction)->Commit().ok());
    const auto moved = MigrateIntoServer(path.string(), conninfo());
    EXPECT_TRUE(moved.ok()) << moved.status().message();
    return path.string();
  }
  static int ColumnIndexOf(const std::vector<jet::Column>& columns, const char* name) {
    for (size_t c = 0; c < columns.size(); ++c) {
      if (columns[c].name == name) return int(c);
    }
    return -1;
  }
  fs::path folder_;
};

// The first position in `order` whose column c begins with `key` (Turkish folding), -1 for
// none: the view's binary search where it can answer, else a scan, as a data source finds.
int Find(store::SnapshotView& view, const store::RowOrder& order, int c, const QString& key) {
  const QString folded = store::TurkishFold(key);
  const auto searched = view.FindBeginning(
      order, c, {reinterpret_cast<const char16_t*>(folded.utf16()), size_t(folded.size())});
  if (searched) return *searched;
  for (size_t p = 0; p < order.rows.size(); ++p) {
    const uint32_t i = order.rows[p];
    if (!view.Nulls(c)[i] && view.Folded(c)[i].startsWith(folded)) return int(p);
  }
  return -1;
}

TEST_F(TurkishOrderTest, OrdersAndFindsGiveTheSameRowsThroughBothBackends) {
  auto server = Connect();
  ASSERT_NE(server, nullptr);
  for (const Column& column : kColumns) {
    const std::string file = ShopFileWithNames(column);
    auto db = jet::Database::Open(file);
    ASSERT_TRUE(db.ok());
    auto fromFile = (*db)->Read(column.table);
    ASSERT_TRUE(fromFile.ok()) << fromFile.status().message();
    auto fromServer = ReadTable(*server, *FindProgramTable(column.table));
    ASSERT_TRUE(fromServer.ok()) << fromServer.status().message();
    store::SnapshotView mdb(*fromFile);
    store::SnapshotView pg(std::make_shared<jet::TableSnapshot>(fromServer->snapshot));
    ASSERT_EQ(mdb.rowCount(), pg.rowCount());

    for (const char* by : {column.name, column.code}) {
      const auto source = store::RecordSource::OrderedBy(column.table, by);
      const auto mdbOrder = mdb.Order(source);
      const auto pgOrder = pg.Order(source);
      ASSERT_EQ(mdbOrder->rows.size(), pgOrder->rows.size());
      for (size_t p = 0; p < mdbOrder->rows.size(); ++p) {
        ASSERT_EQ(mdb.Row(mdbOrder->rows[p]), pg.Row(pgOrder->rows[p]))
            << column.table << " by " << by << ", position " << p;
      }
      const int c = mdb.ColumnIndex(by);
      QStringList keys = {"I",  "ı",    "İ",     "i",   "IL",  "İL", "ç",   "C",
                          "Ş",  "S",    "â",     "ka",  "KÂ",  "é",  "CAF", "1",
                          "12", "900.", "120.0", "XYZ", "ZZZ", "Ğ",  " "};
      for (const auto& name : kNames) {
        if (name && !name->empty()) keys << QString::fromStdString(*name).left(3);
      }
      for (const QString& key : keys) {
        const int atMdb = Find(mdb, *mdbOrder, c, key);
        const int atPg = Find(pg, *pgOrder, c, key);
        ASSERT_EQ(atMdb, atPg) << column.table << " by " << by << ", key " << key.toStdString();
        if (atMdb >= 0) {
          EXPECT_EQ(mdb.Row(mdbOrder->rows[size_t(atMdb)]), pg.Row(pgOrder->rows[size_t(atPg)]));
        }
      }
    }
  }
}

// A refresh on the server: another till's changes, asked for since the count the view was
// read at, are applied to the store's view in place (as its own saves are), and leave it as
// a fresh read of the whole table would: the same rows in every order.
TEST_F(TurkishOrderTest, AnotherTillsChangesAppliedToTheViewEqualAFreshRead) {
  ShopFileWithNames(kColumns[1]);
  auto till = Connect();
  auto other = Connect();
  ASSERT_TRUE(till && other);
  const jet::TableSchema& stok = *FindProgramTable("DataStok");
  auto read = ReadTable(*till, stok);
  ASSERT_TRUE(read.ok());
  store::SnapshotView view(std::make_shared<jet::TableSnapshot>(read->snapshot));
  const auto byName = store::RecordSource::OrderedBy("DataStok", "StokAd");
  ASSERT_FALSE(view.Order(byName)->rows.empty());

  // The other till sells an item, renames one, adds one and deletes one.
  SaleLine sale;
  sale.saveId = NewSaveId();
  sale.movement = {std::string("PERAKENDE SATIŞ"),
                   std::string("ÇAY"),
                   2.0,
                   5.0,
                   4.0,
                   10.0,
                   jet::DateTime{45000},
                   int64_t(1),
                   std::string("S1")};
  sale.item = read->snapshot.ids[5];
  sale.quantity = 2;
  sale.cost = 4.0;
  sale.price = 5.0;
  ASSERT_EQ(SaveSale(*other, sale).outcome, SaveOutcome::kSaved);
  ASSERT_TRUE(other
                  ->Run("UPDATE \"DataStok\" SET \"StokAd\" = 'ıspanak' WHERE pelvora_id = $1",
                        {std::to_string(IdOf(read->snapshot.ids[7]))})
                  .ok());
  std::vector<jet::Value> added(stok.columns.size(), jet::Value(jet::Null{}));
  added[0] = std::string("YENİ-1");
  added[1] = std::string("İĞNE");
  ASSERT_TRUE(InsertRows(*other, stok, {added}).ok());
  ASSERT_TRUE(other
                  ->Run("DELETE FROM \"DataStok\" WHERE pelvora_id = $1",
                        {std::to_string(IdOf(read->snapshot.ids[9]))})
                  .ok());

  const auto changes = ChangesSince(*till, stok, read->version);
  ASSERT_TRUE(changes.ok()) << changes.status().message();
  EXPECT_EQ(changes->changedIds.size(), 3u) << "the rows changed, not the table's";
  EXPECT_EQ(changes->deletedIds.size(), 1u);
  for (size_t i = 0; i < changes->changedIds.size(); ++i) {
    view.ApplyUpdate(changes->changedIds[i], changes->changedRows[i]);
  }
  for (const jet::RowId id : changes->deletedIds) view.ApplyDelete(id);

  auto fresh = ReadTable(*till, stok);
  ASSERT_TRUE(fresh.ok());
  store::SnapshotView again(std::make_shared<jet::TableSnapshot>(fresh->snapshot));
  for (const char* by : {"StokAd", "StokKod"}) {
    const auto source = store::RecordSource::OrderedBy("DataStok", by);
    const auto kept = view.Order(source);
    const auto read = again.Order(source);
    ASSERT_EQ(kept->rows.size(), read->rows.size()) << by;
    for (size_t p = 0; p < kept->rows.size(); ++p) {
      ASSERT_EQ(view.Row(kept->rows[p]), again.Row(read->rows[p])) << by << ", position " << p;
    }
  }
}

}  // namespace
}  // namespace pgsql
