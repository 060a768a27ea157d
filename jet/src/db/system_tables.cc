/*
 * Sets up the system tables in two phases, with the writing of their rows in between. The first
 * defines columns, usage maps and indexes, fixing where each leaf and data page will be. The
 * second runs once the index entries are known: it builds the leaves, takes the unique counts from
 * them and encodes the definitions. Definitions go last because they carry row and unique-entry
 * counts that don't exist earlier. Positions tie the parts together, since indexes name columns by
 * number and unique counts are matched to indexes by order.
 */
#include "db/system_tables.h"

#include "page/data_page_writer.h"
#include "format/format.h"
#include "page/table_layout_builder.h"

namespace jet {
namespace {

// The flags of the system tables' indexes.
constexpr uint8_t kUniqueIndex = fmt::kIndexFlagAlways | fmt::kIndexFlagUnique;
constexpr uint8_t kRequiredIndex = fmt::kIndexFlagAlways | fmt::kIndexFlagRequired;
constexpr uint8_t kIgnoreNullsIndex = fmt::kIndexFlagAlways | fmt::kIndexFlagIgnoreNulls;
constexpr uint16_t kFull = 510;  // the size in bytes of a Text(255) or a Binary(510)

// The size stays 0 for types whose callers give none; the text and binary columns below pass
// kFull.
Column Col(const char* name, ColumnType type, uint16_t size = 0, uint8_t marks = 0) {
  Column c;
  c.name = name;
  c.type = type;
  c.size = size;
  c.flags = marks;
  return c;
}

// The result has no usage maps or indexes yet; PlaceSystemTables fills them in.
TableDef SystemTable(const char* name, uint32_t page, const std::vector<Column>& columns) {
  TableDef def;
  def.name = name;
  def.page = page;
  def.tableType = fmt::kTableTypeSystem;
  LayOutColumns(def, columns, true);
  return def;
}

// Adds one real index and one logical index that refers to it. `columns` holds positions in the
// table's column list, in key order, and the root page must be the one marked in the map behind
// `mapPointer`.
void AddIndex(TableDef& def, const char* name, std::vector<uint16_t> columns, uint32_t mapPointer,
              uint32_t root, uint8_t flags, uint8_t type) {
  RealIndexDef r;
  for (uint16_t c : columns) r.keys.push_back({c, false});
  r.usageMap = mapPointer;
  r.rootPage = root;
  r.flags = flags;
  LogicalIndexDef l;
  l.name = name;
  // Taken before the push, so it is the new index's position: on the catalog, ParentIdName gets 0
  // and Id gets 1.
  l.number = l.realIndex = uint32_t(def.realIndexes.size());
  l.type = type;
  def.realIndexes.push_back(r);
  def.logicalIndexes.push_back(l);
}

// The columns exactly as Jet defines them.
SystemTables DefineSystemTables() {
  using T = ColumnType;
  constexpr uint8_t kSid = fmt::kColFlagOwnerSid;
  SystemTables s;
  // Column order is binding: the index definitions below refer to columns by position, so moving
  // ParentId or Name would change what ParentIdName covers.
  s.catalog = SystemTable(
      "MSysObjects", kCatalogPage,
      {Col("Id", T::kLong), Col("ParentId", T::kLong), Col("Name", T::kText, kFull),
       Col("Type", T::kInteger), Col("DateCreate", T::kDateTime), Col("DateUpdate", T::kDateTime),
       Col("Owner", T::kBinary, kFull, kSid), Col("Flags", T::kLong), Col("Database", T::kMemo),
       Col("Connect", T::kMemo), Col("ForeignName", T::kText, kFull),
       Col("RmtInfoShort", T::kBinary, kFull), Col("RmtInfoLong", T::kOle), Col("Lv", T::kOle),
       Col("LvProp", T::kOle), Col("LvModule", T::kOle), Col("LvExtra", T::kOle)});
  // ObjectId has to stay first, because the permission writer reads it back as element 0 of a row.
  s.aces = SystemTable("MSysACEs", kAcesPage,
                       {Col("ObjectId", T::kLong), Col("SID", T::kBinary, kFull, kSid),
                        Col("ACM", T::kLong), Col("FInheritable", T::kBoolean)});
  s.queries = SystemTable(
      "MSysQueries", kQueriesPage,
      {Col("ObjectId", T::kLong), Col("Attribute", T::kByte), Col("Order", T::kBinary, kFull),
       Col("Name1", T::kText, kFull), Col("Name2", T::kText, kFull), Col("Expression", T::kMemo),
       Col("Flag", T::kInteger), Col("LvExtra", T::kLong)});
  s.relations = SystemTable(
      "MSysRelationships", kRelationsPage,
      {Col("szRelationship", T::kText, kFull), Col("grbit", T::kLong), Col("ccolumn", T::kLong),
       Col("icolumn", T::kLong), Col("szObject", T::kText, kFull), Col("szColumn", T::kText, kFull),
       Col("szReferencedObject", T::kText, kFull), Col("szReferencedColumn", T::kText, kFull)});
  return s;
}

}  // namespace

Result<SystemTables> PlaceSystemTables(NewFilePages& file) {
  SystemTables s = DefineSystemTables();
  // Usage maps: one row each on page 6, in the order Jet writes them.
  DataPageWriter::Init(file.At(kSystemMapsPage), 0);
  // Each call adds a row to the maps page, so the order of the calls below decides the slots and
  // thereby the row pointers.
  auto map = [&](std::initializer_list<uint32_t> pages) {
    return file.AddMapRow(kSystemMapsPage, pages);
  };
  // The owned and free maps are separate rows, though both start out marking the same data page.
  JET_ASSIGN_OR_RETURN(s.catalog.ownedMap, map({kCatalogData}));
  JET_ASSIGN_OR_RETURN(s.catalog.freeMap, map({kCatalogData}));
  JET_ASSIGN_OR_RETURN(uint32_t nameMap, map({kCatalogNameLeaf}));
  JET_ASSIGN_OR_RETURN(uint32_t idMap, map({kCatalogIdLeaf}));
  // Positions 1 and 2 are ParentId and Name. The order of the AddIndex calls must match the order
  // of unique counts passed in WriteSystemTables.
  AddIndex(s.catalog, "ParentIdName", {1, 2}, nameMap, kCatalogNameLeaf, kUniqueIndex, 0);
  AddIndex(s.catalog, "Id", {0}, idMap, kCatalogIdLeaf, kUniqueIndex, fmt::kIndexTypePrimaryKey);
  JET_ASSIGN_OR_RETURN(s.aces.ownedMap, map({kAcesData}));
  JET_ASSIGN_OR_RETURN(s.aces.freeMap, map({kAcesData}));
  JET_ASSIGN_OR_RETURN(uint32_t acesMap, map({kAcesLeaf}));
  AddIndex(s.aces, "ObjectId", {0}, acesMap, kAcesLeaf, kRequiredIndex, 0);
  // No data page belongs to this table yet, so both maps are empty, while its index still owns a
  // root leaf.
  JET_ASSIGN_OR_RETURN(s.queries.ownedMap, map({}));
  JET_ASSIGN_OR_RETURN(s.queries.freeMap, map({}));
  JET_ASSIGN_OR_RETURN(uint32_t queriesMap, map({kQueriesLeaf}));
  AddIndex(s.queries, "ObjectIdAttribute", {0, 1, 2}, queriesMap, kQueriesLeaf, kUniqueIndex,
           fmt::kIndexTypePrimaryKey);
  JET_ASSIGN_OR_RETURN(s.relations.ownedMap, map({}));
  JET_ASSIGN_OR_RETURN(s.relations.freeMap, map({}));
  const char* relationIndexes[] = {"szRelationship", "szObject", "szReferencedObject"};
  // Positions of szRelationship, szObject and szReferencedObject in the column list, in step with
  // the names above.
  const uint16_t relationColumns[] = {0, 4, 6};
  for (uint32_t k = 0; k < 3; ++k) {
    // Leaves 11, 12 and 13 go to the three indexes in turn, each marked in its own map.
    JET_ASSIGN_OR_RETURN(uint32_t m, map({kRelationsLeaf + k}));
    AddIndex(s.relations, relationIndexes[k], {relationColumns[k]}, m, kRelationsLeaf + k,
             kIgnoreNullsIndex, 0);
  }
  return s;
}

// Needs the row counts already set on `system` and the entries gathered from the same rows.
Status WriteSystemTables(NewFilePages& file, const SystemTables& system,
                         const SystemIndexEntries& entries) {
  uint32_t uniqueName = 0, uniqueId = 0, uniqueObject = 0;
  JET_ASSIGN_OR_RETURN(file.At(kCatalogNameLeaf),
                       BuildLeafPage(kCatalogPage, entries.catalogByParentAndName, &uniqueName));
  JET_ASSIGN_OR_RETURN(file.At(kCatalogIdLeaf),
                       BuildLeafPage(kCatalogPage, entries.catalogById, &uniqueId));
  JET_ASSIGN_OR_RETURN(file.At(kAcesLeaf),
                       BuildLeafPage(kAcesPage, entries.acesByObject, &uniqueObject));
  // Tables without rows still get an empty leaf for each index. No count is asked for, and zeros
  // are passed with their definitions below.
  JET_ASSIGN_OR_RETURN(file.At(kQueriesLeaf), BuildLeafPage(kQueriesPage, {}, nullptr));
  for (uint32_t k = 0; k < 3; ++k) {
    JET_ASSIGN_OR_RETURN(file.At(kRelationsLeaf + k), BuildLeafPage(kRelationsPage, {}, nullptr));
  }
  // Counts follow index order, name index before id index. One page number is given for each
  // definition, so one that needed two pages would fail with a Corruption error.
  JET_RETURN_IF_ERROR(file.WriteTableDef(system.catalog, {uniqueName, uniqueId}, {kCatalogPage}));
  JET_RETURN_IF_ERROR(file.WriteTableDef(system.aces, {uniqueObject}, {kAcesPage}));
  JET_RETURN_IF_ERROR(file.WriteTableDef(system.queries, {0}, {kQueriesPage}));
  return file.WriteTableDef(system.relations, {0, 0, 0}, {kRelationsPage});
}

}  // namespace jet
