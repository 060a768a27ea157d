#include "db/system_rows.h"

#include <string>

#include "page/data_page_writer.h"
#include "format/format.h"
#include "index/general_sort_key.h"
#include "format/text_encoder.h"

namespace jet {
namespace {

constexpr int32_t kTablesId = fmt::kTablesContainerId;
constexpr int32_t kDatabasesId = fmt::kDatabasesContainerId;
constexpr int32_t kRelationshipsId = fmt::kRelationshipsContainerId;
constexpr int32_t kMSysDbId = fmt::kMSysDbId;
constexpr int64_t kSystemFlag = int32_t(fmt::kObjectFlagSystemObject);  // as the Long stores it
const Bytes kOwner = {0xA6, 0x33};  // the creator's SID Jet writes into every catalog row

struct CatalogObject {
  int32_t id, parent;
  std::string name;
  int16_t type;
  int64_t flags;
};

// Catalog rows in the order Jet writes them, then one per user table.
std::vector<CatalogObject> CatalogObjects(const std::vector<TableDef>& user) {
  const int16_t kContainer = fmt::kObjectTypeContainer, kTable = fmt::kObjectTypeTable;
  const int32_t kRoot = fmt::kCatalogRootParent;
  std::vector<CatalogObject> objects = {
      {kTablesId, kRoot, "Tables", kContainer, kSystemFlag},
      {kDatabasesId, kRoot, "Databases", kContainer, kSystemFlag},
      {kRelationshipsId, kRoot, "Relationships", kContainer, kSystemFlag},
      {kMSysDbId, kDatabasesId, "MSysDb", fmt::kObjectTypeDatabase, kSystemFlag},
      {kCatalogPage, kTablesId, "MSysObjects", kTable, kSystemFlag},
      {kAcesPage, kTablesId, "MSysACEs", kTable, kSystemFlag},
      {kQueriesPage, kTablesId, "MSysQueries", kTable, kSystemFlag},
      {kRelationsPage, kTablesId, "MSysRelationships", kTable, kSystemFlag}};
  for (const TableDef& t : user) objects.push_back({int32_t(t.page), kTablesId, t.name, kTable, 0});
  return objects;
}

struct Ace {
  int32_t object;
  uint16_t sid;
  int32_t acm;
  bool inheritable;
};

// Jet's own permission rows, then full rights on each user table for every account that
// holds rights on the Tables container.
std::vector<Ace> AceRows(const std::vector<TableDef>& user) {
  std::vector<Ace> rows = {{2, 0x648B, 393216, false},
                           {3, 0x648B, 393216, false},
                           {4, 0x648B, 393216, false},
                           {5, 0x648B, 917504, false},
                           {kTablesId, 0x658E, 983294, true},
                           {kTablesId, 0x648B, 393217, false},
                           {kRelationshipsId, 0x658E, 983294, true},
                           {kRelationshipsId, 0x648B, 393217, false},
                           {kDatabasesId, 0x648B, 393216, false},
                           {kMSysDbId, 0x648B, 393230, false},
                           {kMSysDbId, 0x658B, 14, false},
                           {4, 0x658B, 20, false},
                           {5, 0x658B, 20, false},
                           {2, 0x658B, 20, false},
                           {kTablesId, 0x658B, 1048319, true},
                           {kRelationshipsId, 0x658B, 1048575, true}};
  for (const TableDef& t : user) {
    for (uint16_t sid : {0x658E, 0x648B, 0x658B})
      rows.push_back({int32_t(t.page), sid, 1048575, false});
  }
  return rows;
}

Status WriteCatalogRows(NewFilePages& file, TableDef& catalog, const std::vector<TableDef>& user,
                        double created, SystemIndexEntries& entries) {
  DataPageWriter::Init(file.At(kCatalogData), kCatalogPage);
  std::vector<CatalogObject> objects = CatalogObjects(user);
  for (const CatalogObject& o : objects) {
    std::vector<Value> row(catalog.columns.size(), Null{});  // columns in MSysObjects' order
    row[0] = int64_t(o.id);
    row[1] = int64_t(o.parent);
    row[2] = o.name;
    row[3] = int64_t(o.type);
    row[4] = DateTime{created};
    row[5] = DateTime{created};
    row[6] = kOwner;
    row[7] = o.flags;
    JET_ASSIGN_OR_RETURN(uint8_t slot, file.AddRow(kCatalogData, catalog, row));
    JET_ASSIGN_OR_RETURN(std::u16string name, Utf8ToUtf16(o.name));
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> nameKey, GeneralLegacyTextKey(name, false));
    std::vector<uint8_t> key = IntegerKey(o.parent, 4);
    key.push_back(fmt::kKeyAscending);
    key.insert(key.end(), nameKey.begin(), nameKey.end());
    entries.catalogByParentAndName.push_back({key, kCatalogData, slot});
    entries.catalogById.push_back({IntegerKey(o.id, 4), kCatalogData, slot});
  }
  catalog.rowCount = uint32_t(objects.size());
  return Status::Ok();
}

Status WritePermissionRows(NewFilePages& file, TableDef& aces, const std::vector<TableDef>& user,
                           SystemIndexEntries& entries) {
  DataPageWriter::Init(file.At(kAcesData), kAcesPage);
  std::vector<Ace> rows = AceRows(user);
  for (const Ace& a : rows) {
    std::vector<Value> row = {int64_t(a.object), Bytes{uint8_t(a.sid >> 8), uint8_t(a.sid)},
                              int64_t(a.acm), a.inheritable};
    JET_ASSIGN_OR_RETURN(uint8_t slot, file.AddRow(kAcesData, aces, row));
    entries.acesByObject.push_back({IntegerKey(a.object, 4), kAcesData, slot});
  }
  aces.rowCount = uint32_t(rows.size());
  return Status::Ok();
}

}  // namespace

Result<SystemIndexEntries> WriteSystemRows(NewFilePages& file, SystemTables& system,
                                           const std::vector<TableDef>& user, double created) {
  SystemIndexEntries entries;
  JET_RETURN_IF_ERROR(WriteCatalogRows(file, system.catalog, user, created, entries));
  JET_RETURN_IF_ERROR(WritePermissionRows(file, system.aces, user, entries));
  return entries;
}

}  // namespace jet
