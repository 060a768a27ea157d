#include "store/table_layouts.h"

#include <QDir>

#include "jet/schema_json.h"
#include "schema_texts.h"
#include "store/folder_files.h"

namespace store {
namespace {

// The tables of one data file as its schema text defines them.
struct FileTables {
  jet::Status status;  // why the text could not be read (a broken build)
  std::vector<jet::TableSchema> tables;
};

FileTables Read(std::string_view schemaJson) {
  auto tables = jet::TablesFromSchemaJson(schemaJson);
  if (!tables.ok()) return {tables.status(), {}};
  return {jet::Status::Ok(), std::move(*tables)};
}

const FileTables& DataCariFile() {
  static const FileTables file = Read(schema_texts::kDataCari);
  return file;
}
const FileTables& DataStokFile() {
  static const FileTables file = Read(schema_texts::kDataStok);
  return file;
}

// A table the schema text lacks comes back without columns, which the engine refuses to
// create, so a broken definition shows at the first file made from it.
jet::TableSchema TableOf(const FileTables& file, const std::string& name) {
  for (const jet::TableSchema& table : file.tables) {
    if (table.name == name) return table;
  }
  return {name, {}, {}, 0};
}

// A file of that name in any letter case is the data file already there.
jet::Status CreateIfMissing(const QString& folder, const QString& name, const FileTables& file) {
  if (!FindFileIgnoringCase(folder, name).isEmpty()) return jet::Status::Ok();
  JET_RETURN_IF_ERROR(file.status);
  auto db = jet::Database::Create(QDir(folder).filePath(name).toStdString(), file.tables);
  return db.ok() ? jet::Status::Ok() : db.status();
}

}  // namespace

jet::TableSchema DataCariTable() { return TableOf(DataCariFile(), "DataCari"); }
jet::TableSchema DataStokTable() { return TableOf(DataStokFile(), "DataStok"); }
jet::TableSchema StokHareketTable() { return TableOf(DataStokFile(), "StokHareket"); }
jet::TableSchema CariHareketTable() { return TableOf(DataCariFile(), "CariHareket"); }

std::optional<jet::TableSchema> TableAddedBySave(const QString& table) {
  if (table.compare(QStringLiteral("CariHareket"), Qt::CaseInsensitive) != 0) return std::nullopt;
  return CariHareketTable();
}

jet::Status CreateDataFiles(const QString& folder) {
  JET_RETURN_IF_ERROR(CreateIfMissing(folder, QStringLiteral("DataCari.Mdb"), DataCariFile()));
  return CreateIfMissing(folder, QStringLiteral("DataStok.Mdb"), DataStokFile());
}

}  // namespace store
