/*
 * Writes the two data files through the engine, or copies ready ones, and reads tables back by
 * several independent routes. The reading methods open the file anew, so a test sees what was
 * stored and not what a running screen has cached. Failures are handled in two ways: while the
 * files are being made they end the program, whereas the reading methods report them in their
 * results, as no rows, a "failed: " line or a difference text.
 */
#include "testing/shop_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "jet/database.h"
#include "oracle.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/table_layouts.h"

namespace shoptest {

jet::Value T(const char* text) { return std::string(text); }
jet::Value N(double number) { return number; }
jet::Value L(int64_t number) { return number; }

Row Account(const char* code, const char* name, const char* gsm) {
  // The address, telephone and contact columns get zero-length texts, not nulls, which matters to
  // tests that tell the two apart.
  return {T(code), T(name), T(""), T(gsm), T(""), T("")};
}

Row Item(const char* code, jet::Value name, double cost, double price, jet::Value adet,
         jet::Value resim) {
  return {T(code), std::move(name), N(cost), N(price), std::move(adet), N(0),
          N(0),    std::move(resim)};
}

namespace {

// The schema is a copy, but the rows are only pointed to, so the DataFiles they belong to must
// outlive the MakeFile call.
struct TableRows {
  jet::TableSchema schema;
  const std::vector<Row>* rows;
};

// The tables are all created first, then every row goes in under one transaction that is committed
// at the end.
void MakeFile(const QString& path, const std::vector<TableRows>& tables) {
  std::vector<jet::TableSchema> schemas;
  for (const TableRows& t : tables) schemas.push_back(t.schema);
  auto db = jet::Database::Create(path.toStdString(), schemas);
  if (!db.ok()) qFatal("cannot create %s: %s", qPrintable(path), db.status().ToString().c_str());
  auto tx = (*db)->Begin();
  if (!tx.ok()) qFatal("cannot begin: %s", tx.status().ToString().c_str());
  for (const TableRows& t : tables) {
    // The row is copied because it is resized next, and the caller's data must stay as given.
    for (Row row : *t.rows) {
      // Insert gets exactly one value per column. With the six columns of DataCari, a row of two
      // values gains four nulls; values past the last column would be cut off.
      row.resize(t.schema.columns.size(), jet::Null{});
      auto id = (*tx)->Insert(t.schema.name, row);
      if (!id.ok()) qFatal("cannot insert: %s", id.status().ToString().c_str());
    }
  }
  const jet::Status committed = (*tx)->Commit();
  if (!committed.ok()) qFatal("cannot commit: %s", committed.ToString().c_str());
}

}  // namespace

void WriteDataFiles(const QString& path, const DataFiles& files) {
  const QDir folder(path);
  // In this branch the given rows and withCashLines have no effect; only the two create flags
  // still choose which files appear.
  if (!files.copiedFrom.isEmpty()) {
    const std::pair<bool, QString> copies[] = {{files.createCari, "DataCari.Mdb"},
                                               {files.createStok, "DataStok.Mdb"}};
    for (const auto& [wanted, name] : copies) {
      if (!wanted) continue;
      const QString to = folder.filePath(name);
      // QFile::copy does not overwrite, so a file of that name already in the folder also ends the
      // program here.
      if (!QFile::copy(QDir(files.copiedFrom).filePath(name), to))
        qFatal("cannot copy %s", qPrintable(name));
      // The copy inherits the source's permissions, so a read-only original would otherwise leave
      // a file the program cannot write to.
      QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
    }
    return;
  }
  if (files.createCari) {
    std::vector<TableRows> cari = {{store::DataCariTable(), &files.accounts}};
    if (files.withCashLines) cari.push_back({store::CariHareketTable(), &files.cashLines});
    MakeFile(folder.filePath("DataCari.Mdb"), cari);
  }
  if (files.createStok)
    MakeFile(folder.filePath("DataStok.Mdb"), {{store::DataStokTable(), &files.items},
                                               {store::StokHareketTable(), &files.movements}});
}

ShopFolder::ShopFolder(const DataFiles& files) {
  if (!dir_.isValid()) qFatal("no temporary folder");
  WriteDataFiles(dir_.path(), files);
}

std::vector<Row> ShopFolder::ReadTable(const QString& file, const QString& table) const {
  auto db = jet::Database::Open(QDir(dir_.path()).filePath(file).toStdString());
  // An empty result stands both for a table without rows and for a file or table that could not be
  // read.
  if (!db.ok()) return {};
  auto snapshot = (*db)->Read(table.toStdString());
  if (!snapshot.ok()) return {};
  return (*snapshot)->rows;
}

std::vector<QVariantList> ShopFolder::ReadThroughStore(const QString& file,
                                                       const QString& table) const {
  // Declared before the source that is given it, so it is destroyed after it.
  store::TableCache cache;  // its own: the table as the file holds it now
  store::DataSource source(QStringLiteral("check"), cache);
  source.setDatabaseName(filePath(file));
  source.setRecordSource(store::RecordSource::Table(table));
  // The file name and the table must both be set before this refresh, and the record set is
  // fetched only after it.
  store::RefreshDataSource(source);
  const std::shared_ptr<store::RecordSet> set = source.Recordset();
  std::vector<QVariantList> rows;
  for (int row = 0; row < set->RecordCount(); ++row) {
    QVariantList values;
    for (int column = 0; column < set->FieldCount(); ++column) values << set->ValueAt(row, column);
    rows.push_back(values);
  }
  return rows;
}

QStringList ShopFolder::Export(const QString& file, const QString& table) const {
  QProcess tool;
  tool.start(QStringLiteral(PELVORA_MDB), {QStringLiteral("export"), filePath(file), table});
  // The wait ends after 60 seconds. A tool that never started also fails here, with nothing on its
  // error stream, so the line is then just "failed: ".
  if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0)
    return {QStringLiteral("failed: ") + QString::fromUtf8(tool.readAllStandardError())};
  // Skipping empty parts drops the piece after the last newline, so output of two lines gives two
  // entries, not three.
  return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

bool ShopFolder::OraclesInstalled(std::string* why) {
  // The second check runs only if the first passes, so its reason is not added when the first
  // tools are already missing.
  return jet::testing::OraclesAvailable(why) && jet::testing::JackcessAvailable(why);
}

std::string ShopFolder::OracleDifference(const QString& file, const QString& table) const {
  namespace oracle = jet::testing;
  const std::string path = filePath(file).toStdString();
  auto db = jet::Database::Open(path);
  if (!db.ok()) return "our engine cannot open the file: " + db.status().ToString();
  const std::string name = table.toStdString();
  // These rows are the baseline for all three readers. The comparisons stop at the first one that
  // differs, and its name opens the returned text.
  const std::vector<std::string> ours = oracle::OurRows(**db, name);
  // mdbtools reports an empty text as null and prints 15 digits, so it compares loosely.
  std::string diff = oracle::RowDifference(oracle::Loosely(ours),
                                           oracle::Loosely(oracle::MdbToolsRows(path, name)));
  if (!diff.empty()) return "mdbtools: " + diff;
  // From here on our rows are compared as they are, so a null against an empty text counts as a
  // difference.
  diff = oracle::RowDifference(ours, oracle::MdbReaderRows(path, name));
  if (!diff.empty()) return "mdb-reader: " + diff;
  diff = oracle::RowDifference(ours, oracle::JackcessRows(path, name));
  if (!diff.empty()) return "Jackcess: " + diff;
  // The table's indexes (the movements' StokKod) must hold its rows as Jackcess sees them.
  const oracle::OracleRun check = oracle::JackcessCheck(path, {name});
  // The exit code alone decides; the checker's output is used only to explain a failure.
  return check.exitCode == 0 ? "" : "Jackcess index check: " + check.output;
}

}  // namespace shoptest
