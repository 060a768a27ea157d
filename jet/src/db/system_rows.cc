/*
 * Makes catalog and permission rows and, for a new file, puts them on their data pages. Each row
 * written yields a slot, and that slot goes into the index entries that the system leaves are
 * later built from. Row counts are set on the table definitions in memory, so this has to run
 * before those definitions are encoded. User tables must already have their page numbers, because
 * those serve as object ids in both tables. The row-making functions outside the anonymous
 * namespace touch no page and can be used without a new file.
 */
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
constexpr int32_t kFullRights = 1048575;

// A row of `def` holding the named values, null elsewhere.
Result<std::vector<Value>> RowByName(const TableDef& def,
                                     std::initializer_list<std::pair<const char*, Value>> values) {
  std::vector<Value> row(def.columns.size(), Null{});
  for (const auto& [name, value] : values) {
    const ColumnDef* c = def.FindColumn(name);
    if (!c) return Status::Corruption(def.name + " lacks its column " + name);
    // FindColumn's result is taken to point into def.columns, so the pointer difference is the
    // column's position in the row.
    row[size_t(c - def.columns.data())] = value;
  }
  return row;
}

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
  // Appended after the 8 fixed objects, so two user tables make a catalog of 10 rows.
  for (const TableDef& t : user) objects.push_back(UserTableObject(t));
  return objects;
}

// One permission before it becomes a row. The two SID bytes are packed into a number, high byte
// first.
struct Ace {
  int32_t object;
  uint16_t sid;
  int32_t acm;
  bool inheritable;
};

// Jet's own permission rows.
std::vector<Ace> JetAceRows() {
  // The bare ids 2 to 5 are the system tables' definition pages, which are also their catalog ids.
  // Order matters beyond the layout of the page: the rows on the Tables container decide the order
  // in which rights on user tables are granted, here 0x658E, 0x648B, 0x658B.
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
                           {kRelationshipsId, 0x658B, kFullRights, true}};
  return rows;
}

// Writes each object's row and at once records its slot under two keys, one for each index of the
// catalog. The data page is initialized first, with the catalog's definition page as its owner.
// All rows go onto this single page, so a catalog that outgrows it fails with AddRow's
// NotSupported.
Status WriteCatalogRows(NewFilePages& file, TableDef& catalog, const std::vector<TableDef>& user,
                        double created, SystemIndexEntries& entries) {
  DataPageWriter::Init(file.At(kCatalogData), kCatalogPage);
  std::vector<CatalogObject> objects = CatalogObjects(user);
  for (const CatalogObject& o : objects) {
    JET_ASSIGN_OR_RETURN(std::vector<Value> row, CatalogRow(catalog, o, created, kCreatorSid));
    JET_ASSIGN_OR_RETURN(uint8_t slot, file.AddRow(kCatalogData, catalog, row));
    JET_ASSIGN_OR_RETURN(std::u16string name, Utf8ToUtf16(o.name));
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> nameKey, GeneralLegacyTextKey(name, false));
    // The parts follow the column order of the ParentIdName index: parent id, then name. The
    // marker byte is put in by hand ahead of the name's sort key, whereas the parent's part is
    // used just as IntegerKey returns it, as in the Id index below.
    std::vector<uint8_t> key = IntegerKey(o.parent, 4);
    key.push_back(fmt::kKeyAscending);
    key.insert(key.end(), nameKey.begin(), nameKey.end());
    entries.catalogByParentAndName.push_back({key, kCatalogData, slot});
    entries.catalogById.push_back({IntegerKey(o.id, 4), kCatalogData, slot});
  }
  // Reaches the file when WriteSystemTables encodes the definition.
  catalog.rowCount = uint32_t(objects.size());
  return Status::Ok();
}

// Gathers the rows in memory, fixed ones first and then those of the user tables, before writing
// them in that order. With the 16 fixed rows and three holders, two user tables give 16 + 2 * 3 =
// 22 rows, which must fit on one data page.
Status WritePermissionRows(NewFilePages& file, TableDef& aces, const std::vector<TableDef>& user,
                           SystemIndexEntries& entries) {
  DataPageWriter::Init(file.At(kAcesData), kAcesPage);
  std::vector<std::vector<Value>> rows;
  std::vector<Bytes> holders;
  for (const Ace& a : JetAceRows()) {
    // 0x648B becomes the bytes 64, 8B.
    Bytes sid = {uint8_t(a.sid >> 8), uint8_t(a.sid)};
    // The holder list must be complete before the loop over user tables, since each table gets one
    // row per holder found here.
    NoteTableRightHolder(holders, a.object, sid);
    JET_ASSIGN_OR_RETURN(std::vector<Value> row,
                         RowByName(aces, {{"ObjectId", int64_t(a.object)},
                                          {"SID", sid},
                                          {"ACM", int64_t(a.acm)},
                                          {"FInheritable", a.inheritable}}));
    rows.push_back(std::move(row));
  }
  for (const TableDef& t : user) {
    JET_ASSIGN_OR_RETURN(std::vector<std::vector<Value>> granted,
                         UserTableAceRows(aces, int32_t(t.page), holders));
    for (std::vector<Value>& row : granted) rows.push_back(std::move(row));
  }
  for (const std::vector<Value>& row : rows) {
    JET_ASSIGN_OR_RETURN(uint8_t slot, file.AddRow(kAcesData, aces, row));
    // Relies on ObjectId being the first column of MSysACEs and on the rows above storing it as
    // int64_t; another type would make std::get throw.
    entries.acesByObject.push_back({IntegerKey(std::get<int64_t>(row[0]), 4), kAcesData, slot});
  }
  aces.rowCount = uint32_t(rows.size());
  return Status::Ok();
}

}  // namespace

const Bytes kCreatorSid = {0xA6, 0x33};

// Columns not listed here, such as Database, Connect and LvProp, stay null. A catalog lacking one
// of the listed columns gives a Corruption error from RowByName.
Result<std::vector<Value>> CatalogRow(const TableDef& catalog, const CatalogObject& o,
                                      double created, const Bytes& owner) {
  return RowByName(catalog, {{"Id", int64_t(o.id)},
                             {"ParentId", int64_t(o.parent)},
                             {"Name", o.name},
                             {"Type", int64_t(o.type)},
                             {"DateCreate", DateTime{created}},
                             {"DateUpdate", DateTime{created}},
                             {"Owner", owner},
                             {"Flags", o.flags}});
}

// table.page must be assigned before this is called. The parent is the Tables container, and the
// flags are 0, unlike the system tables' own entries.
CatalogObject UserTableObject(const TableDef& table) {
  return {int32_t(table.page), kTablesId, table.name, fmt::kObjectTypeTable, 0};
}

// Rows for other objects are ignored. A SID seen again is dropped, so the list keeps first-seen
// order and no table is given two rows for one holder.
void NoteTableRightHolder(std::vector<Bytes>& holders, int64_t object, const Bytes& sid) {
  if (object != kTablesId) return;
  for (const Bytes& h : holders) {
    if (h == sid) return;
  }
  holders.push_back(sid);
}

// Gives one row per holder, in the holders' order; an empty list gives no rows. The rights are not
// marked inheritable, unlike some of the fixed rows on the containers.
Result<std::vector<std::vector<Value>>> UserTableAceRows(const TableDef& aces, int32_t id,
                                                         const std::vector<Bytes>& holders) {
  std::vector<std::vector<Value>> rows;
  for (const Bytes& sid : holders) {
    JET_ASSIGN_OR_RETURN(std::vector<Value> row, RowByName(aces, {{"ObjectId", int64_t(id)},
                                                                  {"SID", sid},
                                                                  {"ACM", int64_t(kFullRights)},
                                                                  {"FInheritable", false}}));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Both steps change the definitions in `system` as well as the pages, so the caller must pass the
// same object on to WriteSystemTables, together with the returned entries.
Result<SystemIndexEntries> WriteSystemRows(NewFilePages& file, SystemTables& system,
                                           const std::vector<TableDef>& user, double created) {
  SystemIndexEntries entries;
  JET_RETURN_IF_ERROR(WriteCatalogRows(file, system.catalog, user, created, entries));
  JET_RETURN_IF_ERROR(WritePermissionRows(file, system.aces, user, entries));
  return entries;
}

}  // namespace jet
