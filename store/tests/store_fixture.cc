/*
 * Gives each test its own pair of database files in a temporary folder and reaches them by two
 * routes. Insert and ReadTable open the file afresh with jet::Database::Open, past cache_, so they
 * work on what the file holds and not on what a record set remembers. Open goes through cache_,
 * which the test's data sources share along with any opener the test has set. SetUp creates the
 * files, so it has to run before the other helpers.
 */
#include "store_fixture.h"

#include <QDir>

#include "store/database_opener.h"
#include "store/table_layouts.h"

namespace store::testing {

void StoreTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  const jet::Status s = CreateDataFiles(dir_.path());
  ASSERT_TRUE(s.ok()) << s.ToString();
}

// Drops the opener a test has set: those lambdas capture locals of the test body by reference, and
// the locals are gone by now while cache_ lives on as a member.
void StoreTest::TearDown() { cache_.SetOpener({}); }

QString StoreTest::CariFile() const { return QDir(dir_.path()).filePath("DataCari.Mdb"); }
QString StoreTest::StokFile() const { return QDir(dir_.path()).filePath("DataStok.Mdb"); }

void StoreTest::Insert(const QString& file, const std::string& table,
                       const std::vector<std::vector<jet::Value>>& rows) {
  auto db = jet::Database::Open(file.toStdString());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto schema = (*db)->Schema(table);
  ASSERT_TRUE(schema.ok()) << schema.status().ToString();
  auto t = (*db)->Begin();
  ASSERT_TRUE(t.ok()) << t.status().ToString();
  for (auto row : rows) {
    // Fills a short row with nulls up to the table's column count; `row` is a copy, so the
    // caller's rows stay as given.
    row.resize(schema->columns.size(), jet::Null{});
    auto id = (*t)->Insert(table, row);
    ASSERT_TRUE(id.ok()) << id.status().ToString();
  }
  const jet::Status s = (*t)->Commit();
  ASSERT_TRUE(s.ok()) << s.ToString();
}

void StoreTest::InsertCari(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<std::vector<jet::Value>> values;
  for (const auto& [code, title] : rows) values.push_back({code, title});
  Insert(CariFile(), "DataCari", values);
}

void StoreTest::InsertStok(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<std::vector<jet::Value>> values;
  // Column 6 stays null here, which TransactionTest uses to tell whether a sale was written.
  for (const auto& [code, name] : rows) values.push_back({code, name, 1.5, 2.5});
  Insert(StokFile(), "DataStok", values);
}

std::vector<jet::Value> StoreTest::Movement(const std::string& code, double day) {
  return {std::string("Ali"), std::string("Çay"), 1.0, 1.0, 1.0, 1.0,
          jet::DateTime{day}, int64_t{1},         code};
}

std::shared_ptr<const jet::TableSnapshot> StoreTest::ReadTable(const QString& file,
                                                               const std::string& table) {
  auto db = jet::Database::Open(file.toStdString());
  // EXPECT and a null result, because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(db.ok()) << db.status().ToString();
  if (!db.ok()) return nullptr;
  auto snapshot = (*db)->Read(table);
  EXPECT_TRUE(snapshot.ok()) << snapshot.status().ToString();
  return snapshot.ok() ? *snapshot : nullptr;
}

std::unique_ptr<DataSource> StoreTest::Open(const QString& name, const QString& file,
                                            const QString& statement) {
  auto source = std::make_unique<DataSource>(name, cache_);
  source->setDatabaseName(file);
  source->setRecordSource(RecordSource::FromStatement(statement));
  source->Refresh();
  return source;
}

}  // namespace store::testing
