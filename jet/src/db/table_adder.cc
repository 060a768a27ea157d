/*
 * Builds a new, empty user table inside a pager in a fixed order: check the schema, scan the
 * catalog once for a name clash and the owner, define the columns and indexes, place the pages,
 * then add the catalog row and the permission rows. One TableDef carries the state: PlaceTable
 * fills in its page numbers, map pointers and index roots, and the later steps read them from it.
 * Each step returns on the first error and undoes nothing, so earlier page allocations and writes
 * stay in the pager for the caller to roll back.
 */
#include "db/table_adder.h"

#include <optional>
#include <string>
#include <vector>

#include "table/catalog.h"
#include "page/data_page_writer.h"
#include "format/format.h"
#include "index/general_sort_key.h"
#include "index/index_leaf_builder.h"
#include "index/index_maintainer.h"
#include "db/new_file_pages.h"
#include "db/system_rows.h"
#include "page/table_def_reader.h"
#include "page/table_def_writer.h"
#include "table/table_reader.h"
#include "db/table_schema_rules.h"
#include "table/table_writer.h"
#include "format/text_encoder.h"
#include "page/usage_map_writer.h"
#include "db/user_table_def.h"

namespace jet {
namespace {

// A name as Access compares names of one container: its General sort key, which folds
// letter case (Turkish letters included); a name without one is compared by its ASCII fold.
std::string NameKey(const std::string& name) {
  // Two kinds of key can come out, and the first letter keeps them apart: "k" before a sort key,
  // "n" before an ASCII fold, so bytes of one kind cannot match the other by chance. If "Orders"
  // had no sort key, it would become "norders", as would "ORDERS".
  auto u = Utf8ToUtf16(name);
  if (u.ok()) {
    auto key = GeneralLegacyTextKey(*u, false);
    if (key.ok()) return "k" + std::string(key->begin(), key->end());
  }
  std::string folded = name;
  for (char& c : folded) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  return "n" + folded;
}

// What the catalog tells of a new table's place: whether its name is taken (by a table or
// query, which share the Tables container) and who owns the database, who owns the table.
struct CatalogFacts {
  std::optional<std::string> taken;
  // Stays in force when the scan finds no MSysDb row with a non-empty Owner.
  Bytes owner = kCreatorSid;
};

// Answers both questions in one pass over the catalog. A missing column is reported as corruption
// before any row is read, since the scan indexes each row by these columns' positions.
Result<CatalogFacts> ReadCatalogFacts(Pager& pager, const TableDef& catalog,
                                      const std::string& name) {
  const ColumnDef* parent = catalog.FindColumn("ParentId");
  const ColumnDef* named = catalog.FindColumn("Name");
  const ColumnDef* owner = catalog.FindColumn("Owner");
  if (!parent || !named || !owner) {
    return Status::Corruption(pager.path() + ": the catalog lacks its columns");
  }
  // FindColumn points into catalog.columns, so the pointer difference is the column's position,
  // which is also where its value sits in a scanned row.
  const size_t parentAt = size_t(parent - catalog.columns.data());
  const size_t nameAt = size_t(named - catalog.columns.data());
  const size_t ownerAt = size_t(owner - catalog.columns.data());
  const std::string wanted = NameKey(name);
  CatalogFacts facts;
  // The visitor returns true even after the name is found, because the row naming the owner may
  // come later in the scan.
  JET_RETURN_IF_ERROR(ScanRows(pager, catalog, [&](RowId, std::vector<Value>& row) -> Result<bool> {
    const int64_t* p = std::get_if<int64_t>(&row[parentAt]);
    const std::string* n = std::get_if<std::string>(&row[nameAt]);
    // get_if gives null when the value holds another type, so a row without an integer ParentId
    // and a text Name is passed over rather than treated as damage.
    if (!p || !n) return true;
    // Keeps the first match as the catalog spells it, for the error message. Testing `taken`
    // before NameKey also spares building keys once a match is known.
    if (*p == fmt::kTablesContainerId && !facts.taken && NameKey(*n) == wanted) facts.taken = *n;
    const Bytes* o = std::get_if<Bytes>(&row[ownerAt]);
    if (*p == fmt::kDatabasesContainerId && *n == "MSysDb" && o && !o->empty()) facts.owner = *o;
    return true;
  }));
  return facts;
}

// Inserts `row` into a system table, keeping its indexes.
Status InsertKeepingIndexes(Pager& pager, TableDef& def, const std::vector<Value>& row) {
  // Asked before anything is inserted: a row stored without its index entries would leave the
  // table and its indexes disagreeing.
  Status maintainable = IndexMaintainer::Maintainable(def);
  if (!maintainable.ok()) {
    return Status::NotSupported(pager.path() + ": " + maintainable.message() +
                                "; no table can be added");
  }
  IndexMaintainer indexes(pager, def);
  // The writer gets a maintainer only when the table has real indexes; otherwise it gets null.
  // `def` is passed on as a mutable reference, so a caller inserting several rows must reuse the
  // same definition.
  return TableWriter(pager, def, def.realIndexes.empty() ? nullptr : &indexes).Insert(row).status();
}

// An empty usage-map row on a map page with room, a new one when none has room.
class MapRows {
 public:
  explicit MapRows(Pager& pager) : pager_(pager) {}

  // Returns a pointer made of the page number and the row's slot. The current host page is tried
  // first; when it lacks room, host_ is cleared and the next block takes a new page, so the order
  // of the two blocks matters.
  Result<uint32_t> Add() {
    const std::vector<uint8_t> row = InlineMapRow({});
    if (host_) {
      // Read again on each call, so that changes written to this page through the pager since the
      // last call are kept when it is written back.
      JET_RETURN_IF_ERROR(pager_.ReadPage(*host_, page_));
      if (!DataPageWriter(page_).CanAdd(row.size())) host_.reset();
    }
    if (!host_) {
      JET_ASSIGN_OR_RETURN(uint32_t number, AllocatePage(pager_));
      host_ = number;
      DataPageWriter::Init(page_, 0);  // map pages have no owner
    }
    const uint16_t slot = DataPageWriter(page_).Add(row, 0);
    JET_RETURN_IF_ERROR(pager_.WritePage(*host_, page_));
    return fmt::MakeRowPointer(*host_, uint8_t(slot));
  }

 private:
  Pager& pager_;
  std::optional<uint32_t> host_;
  Page page_;
};

// The definition's pages, its maps and its indexes' empty roots; then the definition.
Status PlaceTable(Pager& pager, TableDef& def) {
  // Encoded once only to learn its length, because the page numbers it will contain are not known
  // yet. This works as long as filling them in does not change the number of pages, which is
  // checked further down.
  JET_ASSIGN_OR_RETURN(std::vector<uint8_t> probe, EncodeTableDef({def, {}}));
  std::vector<uint32_t> numbers;
  for (size_t i = 0; i < TableDefPageCount(probe.size()); ++i) {
    JET_ASSIGN_OR_RETURN(uint32_t number, AllocatePage(pager));
    numbers.push_back(number);
  }
  // The first page identifies the table from here on: the index leaves built below are given it as
  // their owner, and GrantRights uses it as the object id. It must therefore be set before either
  // runs.
  def.page = numbers.front();
  def.tdefPages = numbers;
  MapRows maps(pager);
  JET_ASSIGN_OR_RETURN(def.ownedMap, maps.Add());
  JET_ASSIGN_OR_RETURN(def.freeMap, maps.Add());
  // All map rows are made before any root is allocated, which keeps the map pages ahead of the
  // roots. With two indexes there are four rows (owned, free, two index maps); if these fit one
  // page and the definition fits one, the table takes 1 + 1 + 2 = 4 pages.
  for (RealIndexDef& index : def.realIndexes) {
    JET_ASSIGN_OR_RETURN(index.usageMap, maps.Add());
  }
  for (RealIndexDef& index : def.realIndexes) {
    JET_ASSIGN_OR_RETURN(index.rootPage, AllocatePage(pager));
    JET_ASSIGN_OR_RETURN(Page root, BuildLeafPage(def.page, {}, nullptr));
    JET_RETURN_IF_ERROR(pager.WritePage(index.rootPage, root));
    // Needs both the index's map row and its root page number, so it comes after both are
    // assigned.
    JET_RETURN_IF_ERROR(AddToUsageMap(pager, index.usageMap, index.rootPage));
  }
  // Encoded again now that every map pointer and root page is filled in; encoding earlier would
  // store a definition with those places unset.
  JET_ASSIGN_OR_RETURN(std::vector<uint8_t> logical,
                       EncodeTableDef({def, std::vector<uint32_t>(def.realIndexes.size(), 0)}));
  // SplitTableDef is given exactly the pages allocated from the probe, so a different count here
  // is refused before any definition page is written.
  if (TableDefPageCount(logical.size()) != numbers.size()) {
    return Status::Corruption(pager.path() + ": table definition page count mismatch");
  }
  std::vector<Page> pages = SplitTableDef(logical, numbers);
  for (size_t i = 0; i < numbers.size(); ++i) {
    JET_RETURN_IF_ERROR(pager.WritePage(numbers[i], pages[i]));
  }
  return Status::Ok();
}

// Full rights on the table for whoever holds rights on the Tables container, as Access
// grants them; a file without the permissions table gets none.
Status GrantRights(Pager& pager, const TableDef& table) {
  JET_ASSIGN_OR_RETURN(std::vector<CatalogTable> catalog, ReadCatalog(pager));
  const CatalogTable* found = nullptr;
  for (const CatalogTable& t : catalog) {
    if (t.system && t.name == "MSysACEs") found = &t;
  }
  // `found` points into `catalog`, so that vector has to outlive its use in the next statement.
  if (!found) return Status::Ok();
  JET_ASSIGN_OR_RETURN(TableDef aces, ReadTableDef(pager, found->tdefPage, found->name));
  const ColumnDef* object = aces.FindColumn("ObjectId");
  const ColumnDef* sid = aces.FindColumn("SID");
  if (!object || !sid) return Status::Corruption(pager.path() + ": MSysACEs lacks its columns");
  const size_t objectAt = size_t(object - aces.columns.data());
  const size_t sidAt = size_t(sid - aces.columns.data());
  std::vector<Bytes> holders;
  // The scan only collects holders; rows are inserted after it ends, so it never walks a table
  // that is changing under it.
  JET_RETURN_IF_ERROR(ScanRows(pager, aces, [&](RowId, std::vector<Value>& row) -> Result<bool> {
    const int64_t* o = std::get_if<int64_t>(&row[objectAt]);
    const Bytes* s = std::get_if<Bytes>(&row[sidAt]);
    if (o && s) NoteTableRightHolder(holders, *o, *s);
    return true;
  }));
  JET_ASSIGN_OR_RETURN(std::vector<std::vector<Value>> rows,
                       UserTableAceRows(aces, int32_t(table.page), holders));
  // `aces` is shared by all the inserts, so each one starts from the definition as the previous
  // one left it.
  for (const std::vector<Value>& row : rows) {
    JET_RETURN_IF_ERROR(InsertKeepingIndexes(pager, aces, row));
  }
  return Status::Ok();
}

}  // namespace

Status AddUserTable(Pager& pager, const TableSchema& schema, double created) {
  // Comes first because DefineUserTable relies on a schema that passed. The list holds one table,
  // so a clash with a table already in the file is found only by the catalog scan.
  JET_RETURN_IF_ERROR(CheckTables({schema}));
  JET_ASSIGN_OR_RETURN(TableDef catalog, ReadTableDef(pager, fmt::kCatalogTdefPage, "MSysObjects"));
  JET_ASSIGN_OR_RETURN(CatalogFacts facts, ReadCatalogFacts(pager, catalog, schema.name));
  if (facts.taken) {
    return Status::InvalidArgument(pager.path() + ": a table or query named " + *facts.taken +
                                   " exists; table " + schema.name + " cannot be added");
  }
  JET_ASSIGN_OR_RETURN(TableDef def, DefineUserTable(schema));
  // Must precede the catalog and permission rows, which are built from the placed definition.
  JET_RETURN_IF_ERROR(PlaceTable(pager, def));
  JET_ASSIGN_OR_RETURN(std::vector<Value> row,
                       CatalogRow(catalog, UserTableObject(def), created, facts.owner));
  JET_RETURN_IF_ERROR(InsertKeepingIndexes(pager, catalog, row));
  return GrantRights(pager, def);
}

}  // namespace jet
