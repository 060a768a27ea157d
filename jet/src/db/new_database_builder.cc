// Page plan of a new file (user tables start at page 16):
//   0 header  1 global map  2-5 system TDEFs  6 system usage maps  7-13 system index leaves
//   14 catalog rows  15 permission rows  16.. user TDEFs  then their usage-map pages
#include "new_database_builder.h"

#include <cstring>

#include "byte_writer.h"
#include "data_page_writer.h"
#include "database_header_reader.h"
#include "format.h"
#include "general_sort_key.h"
#include "index_key.h"
#include "index_leaf_builder.h"
#include "row_encoder.h"
#include "table_def_writer.h"
#include "table_layout_builder.h"
#include "text_encoder.h"

namespace jet {
namespace {

enum : uint32_t {
  kCatalogPage = 2, kAcesPage = 3, kQueriesPage = 4, kRelationsPage = 5, kSystemMapsPage = 6,
  kCatalogNameLeaf = 7, kCatalogIdLeaf = 8, kAcesLeaf = 9, kQueriesLeaf = 10,
  kRelationsLeaf = 11,  // 11, 12, 13
  kCatalogData = 14, kAcesData = 15, kFirstUserPage = 16,
};
constexpr size_t kMapRowLength = fmt::kInlineMapRowLength;
constexpr int32_t kTablesId = fmt::kTablesContainerId;
constexpr int32_t kDatabasesId = fmt::kDatabasesContainerId;
constexpr int32_t kRelationshipsId = fmt::kRelationshipsContainerId;
constexpr int32_t kMSysDbId = fmt::kMSysDbId;
constexpr int64_t kSystemFlag = int32_t(fmt::kObjectFlagSystemObject);  // as the Long stores it
// The flags of the system tables' indexes.
constexpr uint8_t kUniqueIndex = fmt::kIndexFlagAlways | fmt::kIndexFlagUnique;
constexpr uint8_t kRequiredIndex = fmt::kIndexFlagAlways | fmt::kIndexFlagRequired;
constexpr uint8_t kIgnoreNullsIndex = fmt::kIndexFlagAlways | fmt::kIndexFlagIgnoreNulls;

class NoLongValues final : public LongValueStore {
 public:
  Result<std::vector<uint8_t>> Store(const TableDef& t, const ColumnDef& c,
                                     const std::vector<uint8_t>&) override {
    return Status::NotSupported("long value in a new system table");
  }
};

Column Col(const char* name, ColumnType type, uint16_t size = 0, uint8_t marks = 0) {
  Column c;
  c.name = name;
  c.type = type;
  c.size = size;
  c.flags = marks;
  return c;
}

TableDef SystemTable(const char* name, uint32_t page, const std::vector<Column>& columns) {
  TableDef def;
  def.name = name;
  def.page = page;
  def.tableType = fmt::kTableTypeSystem;
  LayOutColumns(def, columns, true);
  return def;
}

void AddIndex(TableDef& def, const char* name, std::vector<uint16_t> columns, uint32_t mapPointer,
              uint32_t root, uint8_t flags, uint8_t type) {
  RealIndexDef r;
  for (uint16_t c : columns) r.keys.push_back({c, false});
  r.usageMap = mapPointer;
  r.rootPage = root;
  r.flags = flags;
  LogicalIndexDef l;
  l.name = name;
  l.number = l.realIndex = uint32_t(def.realIndexes.size());
  l.type = type;
  def.realIndexes.push_back(r);
  def.logicalIndexes.push_back(l);
}

// The indexes of a new user table, one real index each, with the flags Access gives them;
// their root pages and usage maps are placed later.
Status AddUserIndexes(TableDef& def, const TableSchema& t) {
  for (const Index& index : t.indexes) {
    RealIndexDef r;
    for (const IndexColumn& key : index.columns) {
      const ColumnDef* c = def.FindColumn(key.name);
      if (!c) return Status::InvalidArgument("index " + index.name + ": no column " + key.name);
      r.keys.push_back({c->number, key.descending});
    }
    r.flags = uint8_t(fmt::kIndexFlagAlways |
                      (index.unique || index.primaryKey ? fmt::kIndexFlagUnique : 0) |
                      (index.primaryKey ? fmt::kIndexFlagRequired : 0));
    LogicalIndexDef l;
    l.name = index.name;
    l.number = l.realIndex = uint32_t(def.realIndexes.size());
    l.type = index.primaryKey ? fmt::kIndexTypePrimaryKey : 0;
    def.realIndexes.push_back(std::move(r));
    def.logicalIndexes.push_back(std::move(l));
    Status encodable = IndexKeyError(def, def.realIndexes.size() - 1);
    if (!encodable.ok()) return Status::InvalidArgument(encodable.message());
  }
  return Status::Ok();
}

// An inline usage map row covering pages 0..511 with the given pages marked.
std::vector<uint8_t> MapRow(std::initializer_list<uint32_t> pages) {
  std::vector<uint8_t> row(kMapRowLength, 0);
  for (uint32_t p : pages) row[fmt::kMapInlineBitmap + p / 8] |= uint8_t(1u << (p % 8));
  return row;
}

Page HeaderPage(double created) {
  Page p{};
  p[fmt::kPageMarkerOffset] = fmt::kPageMarker;
  std::memcpy(&p[fmt::kEngineName], fmt::kEngineJet, fmt::kEngineNameLength);
  p[fmt::kVersion] = fmt::kVersionJet4;
  std::memcpy(&p[fmt::kHeaderConstants], fmt::kHeaderConstantBytes,
              sizeof fmt::kHeaderConstantBytes);
  Put16(&p[fmt::kCodePage], fmt::kCodePageWestern);
  Put16(&p[fmt::kSortOrder], fmt::kSortOrderGeneral);
  p[fmt::kSortVersion] = fmt::kSortVersionGeneralLegacy;
  uint64_t bits;
  std::memcpy(&bits, &created, 8);
  Put64(&p[fmt::kCreated], bits);
  // No password: the area holds the date-derived mask repeated.
  uint32_t mask = uint32_t(int32_t(created));
  for (uint32_t i = 0; i < fmt::kPasswordMaskCount; ++i) Put32(&p[fmt::kPassword + 4 * i], mask);
  ApplyHeaderMask(p);
  std::memcpy(&p[fmt::kUnmaskedTail], fmt::kUnmaskedTailBytes, sizeof fmt::kUnmaskedTailBytes);
  Put16(&p[fmt::kWordTable], fmt::kWordTableFirst);
  for (uint32_t i = 1; i < fmt::kWordTableWords; ++i) {
    Put16(&p[fmt::kWordTable + 2 * i], fmt::kWordTableRest);
  }
  return p;
}

struct Builder {
  std::vector<Page> pages;
  NoLongValues noLongValues;

  Page& At(uint32_t n) {
    if (pages.size() <= n) pages.resize(n + 1, Page{});
    return pages[n];
  }

  // Adds a row to a data page; returns its slot.
  Result<uint8_t> AddRow(uint32_t page, const std::vector<uint8_t>& row) {
    DataPageWriter editor(At(page));
    if (!editor.CanAdd(row.size())) {
      return Status::NotSupported("too many tables for a new database");
    }
    return uint8_t(editor.Add(row, 0));
  }

  Status WriteTableDef(TableDef def, std::vector<uint32_t> unique, std::vector<uint32_t> numbers) {
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> logical, EncodeTableDef({std::move(def), std::move(unique)}));
    if (TableDefPageCount(logical.size()) != numbers.size()) {
      return Status::Corruption("table definition page count mismatch");
    }
    std::vector<Page> split = SplitTableDef(logical, numbers);
    for (size_t i = 0; i < numbers.size(); ++i) At(numbers[i]) = split[i];
    return Status::Ok();
  }
};

}  // namespace

Result<std::vector<Page>> BuildNewDatabase(const std::vector<TableSchema>& tables, double created) {
  Builder b;
  b.At(0) = HeaderPage(created);

  // System tables, defined as Jet defines them.
  TableDef catalog = SystemTable("MSysObjects", kCatalogPage, {
      Col("Id", ColumnType::kLong), Col("ParentId", ColumnType::kLong),
      Col("Name", ColumnType::kText, 510), Col("Type", ColumnType::kInteger),
      Col("DateCreate", ColumnType::kDateTime), Col("DateUpdate", ColumnType::kDateTime),
      Col("Owner", ColumnType::kBinary, 510, fmt::kColFlagOwnerSid), Col("Flags", ColumnType::kLong),
      Col("Database", ColumnType::kMemo), Col("Connect", ColumnType::kMemo),
      Col("ForeignName", ColumnType::kText, 510), Col("RmtInfoShort", ColumnType::kBinary, 510),
      Col("RmtInfoLong", ColumnType::kOle), Col("Lv", ColumnType::kOle),
      Col("LvProp", ColumnType::kOle), Col("LvModule", ColumnType::kOle),
      Col("LvExtra", ColumnType::kOle)});
  TableDef aces = SystemTable("MSysACEs", kAcesPage, {
      Col("ObjectId", ColumnType::kLong), Col("SID", ColumnType::kBinary, 510, fmt::kColFlagOwnerSid),
      Col("ACM", ColumnType::kLong), Col("FInheritable", ColumnType::kBoolean)});
  TableDef queries = SystemTable("MSysQueries", kQueriesPage, {
      Col("ObjectId", ColumnType::kLong), Col("Attribute", ColumnType::kByte),
      Col("Order", ColumnType::kBinary, 510), Col("Name1", ColumnType::kText, 510),
      Col("Name2", ColumnType::kText, 510), Col("Expression", ColumnType::kMemo),
      Col("Flag", ColumnType::kInteger), Col("LvExtra", ColumnType::kLong)});
  TableDef relations = SystemTable("MSysRelationships", kRelationsPage, {
      Col("szRelationship", ColumnType::kText, 510), Col("grbit", ColumnType::kLong),
      Col("ccolumn", ColumnType::kLong), Col("icolumn", ColumnType::kLong),
      Col("szObject", ColumnType::kText, 510), Col("szColumn", ColumnType::kText, 510),
      Col("szReferencedObject", ColumnType::kText, 510),
      Col("szReferencedColumn", ColumnType::kText, 510)});

  // Usage maps of the system tables: row k of page 6.
  DataPageWriter::Init(b.At(kSystemMapsPage), 0);
  auto map = [&](std::initializer_list<uint32_t> pages) -> Result<uint32_t> {
    JET_ASSIGN_OR_RETURN(uint8_t slot, b.AddRow(kSystemMapsPage, MapRow(pages)));
    return fmt::MakeRowPointer(kSystemMapsPage, slot);
  };
  JET_ASSIGN_OR_RETURN(catalog.ownedMap, map({kCatalogData}));
  JET_ASSIGN_OR_RETURN(catalog.freeMap, map({kCatalogData}));
  JET_ASSIGN_OR_RETURN(uint32_t nameMap, map({kCatalogNameLeaf}));
  JET_ASSIGN_OR_RETURN(uint32_t idMap, map({kCatalogIdLeaf}));
  AddIndex(catalog, "ParentIdName", {1, 2}, nameMap, kCatalogNameLeaf, kUniqueIndex, 0);
  AddIndex(catalog, "Id", {0}, idMap, kCatalogIdLeaf, kUniqueIndex, fmt::kIndexTypePrimaryKey);
  JET_ASSIGN_OR_RETURN(aces.ownedMap, map({kAcesData}));
  JET_ASSIGN_OR_RETURN(aces.freeMap, map({kAcesData}));
  JET_ASSIGN_OR_RETURN(uint32_t acesMap, map({kAcesLeaf}));
  AddIndex(aces, "ObjectId", {0}, acesMap, kAcesLeaf, kRequiredIndex, 0);
  JET_ASSIGN_OR_RETURN(queries.ownedMap, map({}));
  JET_ASSIGN_OR_RETURN(queries.freeMap, map({}));
  JET_ASSIGN_OR_RETURN(uint32_t queriesMap, map({kQueriesLeaf}));
  AddIndex(queries, "ObjectIdAttribute", {0, 1, 2}, queriesMap, kQueriesLeaf, kUniqueIndex,
           fmt::kIndexTypePrimaryKey);
  JET_ASSIGN_OR_RETURN(relations.ownedMap, map({}));
  JET_ASSIGN_OR_RETURN(relations.freeMap, map({}));
  const char* relationIndexes[] = {"szRelationship", "szObject", "szReferencedObject"};
  const uint16_t relationColumns[] = {0, 4, 6};
  for (uint32_t k = 0; k < 3; ++k) {
    JET_ASSIGN_OR_RETURN(uint32_t m, map({kRelationsLeaf + k}));
    AddIndex(relations, relationIndexes[k], {relationColumns[k]}, m, kRelationsLeaf + k,
             kIgnoreNullsIndex, 0);
  }

  // User tables: definitions from page 16 on, then pages of usage maps.
  std::vector<TableDef> user;
  uint32_t next = kFirstUserPage;
  std::vector<std::vector<uint32_t>> tdefPages;
  for (const TableSchema& t : tables) {
    TableDef def;
    def.name = t.name;
    def.tableType = fmt::kTableTypeUser;
    LayOutColumns(def, t.columns, false);
    JET_RETURN_IF_ERROR(AddUserIndexes(def, t));
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> probe, EncodeTableDef({def, {}}));
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < TableDefPageCount(probe.size()); ++i) numbers.push_back(next++);
    def.page = numbers[0];
    user.push_back(std::move(def));
    tdefPages.push_back(std::move(numbers));
  }
  uint32_t hostPage = 0;
  for (size_t i = 0; i < user.size(); ++i) {
    size_t maps = 2 + user[i].realIndexes.size();
    if (hostPage == 0 || !DataPageWriter(b.At(hostPage)).CanAdd(maps * (kMapRowLength + fmt::kSlotEntrySize))) {
      hostPage = next++;
      DataPageWriter::Init(b.At(hostPage), 0);
    }
    JET_ASSIGN_OR_RETURN(uint8_t owned, b.AddRow(hostPage, MapRow({})));
    JET_ASSIGN_OR_RETURN(uint8_t free, b.AddRow(hostPage, MapRow({})));
    user[i].ownedMap = fmt::MakeRowPointer(hostPage, owned);
    user[i].freeMap = fmt::MakeRowPointer(hostPage, free);
    // Each index: an empty root leaf, owned by the index's own usage map.
    for (RealIndexDef& index : user[i].realIndexes) {
      index.rootPage = next++;
      JET_ASSIGN_OR_RETURN(b.At(index.rootPage), BuildLeafPage(user[i].page, {}, nullptr));
      JET_ASSIGN_OR_RETURN(uint8_t slot, b.AddRow(hostPage, MapRow({index.rootPage})));
      index.usageMap = fmt::MakeRowPointer(hostPage, slot);
    }
    JET_RETURN_IF_ERROR(b.WriteTableDef(user[i], {}, tdefPages[i]));
  }
  const uint32_t pageCount = next;
  if (pageCount > 512) return Status::NotSupported("too many tables for a new database");

  // Catalog rows, in the order Jet writes them, then one per user table.
  struct Object {
    int32_t id, parent;
    std::string name;
    int16_t type;
    int64_t flags;
  };
  std::vector<Object> objects = {
      {kTablesId, fmt::kCatalogRootParent, "Tables", fmt::kObjectTypeContainer, kSystemFlag},
      {kDatabasesId, fmt::kCatalogRootParent, "Databases", fmt::kObjectTypeContainer, kSystemFlag},
      {kRelationshipsId, fmt::kCatalogRootParent, "Relationships", fmt::kObjectTypeContainer, kSystemFlag},
      {kMSysDbId, kDatabasesId, "MSysDb", fmt::kObjectTypeDatabase, kSystemFlag},
      {kCatalogPage, kTablesId, "MSysObjects", fmt::kObjectTypeTable, kSystemFlag},
      {kAcesPage, kTablesId, "MSysACEs", fmt::kObjectTypeTable, kSystemFlag},
      {kQueriesPage, kTablesId, "MSysQueries", fmt::kObjectTypeTable, kSystemFlag},
      {kRelationsPage, kTablesId, "MSysRelationships", fmt::kObjectTypeTable, kSystemFlag}};
  for (const TableDef& t : user) objects.push_back({int32_t(t.page), kTablesId, t.name, fmt::kObjectTypeTable, 0});

  DataPageWriter::Init(b.At(kCatalogData), kCatalogPage);
  std::vector<IndexEntry> byName, byId;
  for (const Object& o : objects) {
    std::vector<Value> row(catalog.columns.size(), Null{});
    row[0] = int64_t(o.id);
    row[1] = int64_t(o.parent);
    row[2] = o.name;
    row[3] = int64_t(o.type);
    row[4] = DateTime{created};
    row[5] = DateTime{created};
    row[6] = Bytes{0xA6, 0x33};
    row[7] = o.flags;
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> bytes, EncodeRow(catalog, row, b.noLongValues));
    JET_ASSIGN_OR_RETURN(uint8_t slot, b.AddRow(kCatalogData, bytes));
    JET_ASSIGN_OR_RETURN(std::u16string name, Utf8ToUtf16(o.name));
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> nameKey, GeneralLegacyTextKey(name, false));
    std::vector<uint8_t> key = IntegerKey(o.parent, 4);
    key.push_back(fmt::kKeyAscending);
    key.insert(key.end(), nameKey.begin(), nameKey.end());
    byName.push_back({key, kCatalogData, slot});
    byId.push_back({IntegerKey(o.id, 4), kCatalogData, slot});
  }
  catalog.rowCount = uint32_t(objects.size());

  // Permission rows: Jet's own, then full rights for each user table per account that
  // holds rights on the Tables container.
  struct Ace {
    int32_t object;
    uint16_t sid;
    int32_t acm;
    bool inheritable;
  };
  std::vector<Ace> aceRows = {
      {2, 0x648B, 393216, false}, {3, 0x648B, 393216, false}, {4, 0x648B, 393216, false},
      {5, 0x648B, 917504, false}, {kTablesId, 0x658E, 983294, true},
      {kTablesId, 0x648B, 393217, false}, {kRelationshipsId, 0x658E, 983294, true},
      {kRelationshipsId, 0x648B, 393217, false}, {kDatabasesId, 0x648B, 393216, false},
      {kMSysDbId, 0x648B, 393230, false}, {kMSysDbId, 0x658B, 14, false},
      {4, 0x658B, 20, false}, {5, 0x658B, 20, false}, {2, 0x658B, 20, false},
      {kTablesId, 0x658B, 1048319, true}, {kRelationshipsId, 0x658B, 1048575, true}};
  for (const TableDef& t : user) {
    for (uint16_t sid : {0x658E, 0x648B, 0x658B}) aceRows.push_back({int32_t(t.page), sid, 1048575, false});
  }
  DataPageWriter::Init(b.At(kAcesData), kAcesPage);
  std::vector<IndexEntry> byObject;
  for (const Ace& a : aceRows) {
    std::vector<Value> row = {int64_t(a.object), Bytes{uint8_t(a.sid >> 8), uint8_t(a.sid)},
                              int64_t(a.acm), a.inheritable};
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> bytes, EncodeRow(aces, row, b.noLongValues));
    JET_ASSIGN_OR_RETURN(uint8_t slot, b.AddRow(kAcesData, bytes));
    byObject.push_back({IntegerKey(a.object, 4), kAcesData, slot});
  }
  aces.rowCount = uint32_t(aceRows.size());

  // Index leaves, then the system definitions with their unique-entry counts.
  uint32_t uniqueName = 0, uniqueId = 0, uniqueObject = 0;
  JET_ASSIGN_OR_RETURN(b.At(kCatalogNameLeaf), BuildLeafPage(kCatalogPage, byName, &uniqueName));
  JET_ASSIGN_OR_RETURN(b.At(kCatalogIdLeaf), BuildLeafPage(kCatalogPage, byId, &uniqueId));
  JET_ASSIGN_OR_RETURN(b.At(kAcesLeaf), BuildLeafPage(kAcesPage, byObject, &uniqueObject));
  JET_ASSIGN_OR_RETURN(b.At(kQueriesLeaf), BuildLeafPage(kQueriesPage, {}, nullptr));
  for (uint32_t k = 0; k < 3; ++k) {
    JET_ASSIGN_OR_RETURN(b.At(kRelationsLeaf + k), BuildLeafPage(kRelationsPage, {}, nullptr));
  }
  JET_RETURN_IF_ERROR(b.WriteTableDef(catalog, {uniqueName, uniqueId}, {kCatalogPage}));
  JET_RETURN_IF_ERROR(b.WriteTableDef(aces, {uniqueObject}, {kAcesPage}));
  JET_RETURN_IF_ERROR(b.WriteTableDef(queries, {0}, {kQueriesPage}));
  JET_RETURN_IF_ERROR(b.WriteTableDef(relations, {0, 0, 0}, {kRelationsPage}));

  // Global map: row 0 marks every page past the end free; row 1 is all zero, as Jet has it.
  Page& global = b.At(fmt::kGlobalUsageMapPage);
  DataPageWriter::Init(global, 1);
  std::vector<uint8_t> freePages(kMapRowLength, 0);
  for (uint32_t p = pageCount; p < 512; ++p) {
    freePages[fmt::kMapInlineBitmap + p / 8] |= uint8_t(1u << (p % 8));
  }
  DataPageWriter(global).Add(freePages, 0);
  DataPageWriter(global).Add(std::vector<uint8_t>(kMapRowLength, 0), 0);
  b.pages.resize(pageCount);
  return b.pages;
}

}  // namespace jet
