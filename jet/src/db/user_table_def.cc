/*
 * Turns a checked schema into an in-memory table definition without touching a file. The columns
 * are laid out first, because the indexes then look up their column numbers in the result. Each
 * index yields a real entry with keys and flags and a logical entry with the name, tied together
 * by position.
 */
#include "db/user_table_def.h"

#include "format/format.h"
#include "index/index_key.h"
#include "page/table_layout_builder.h"

namespace jet {
namespace {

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
    // Combines independent bits: a primary key is always unique and required, whatever the
    // schema's own flags say, while a plain unique index gets no required bit.
    r.flags = uint8_t(fmt::kIndexFlagAlways |
                      (index.unique || index.primaryKey ? fmt::kIndexFlagUnique : 0) |
                      (index.primaryKey || index.required ? fmt::kIndexFlagRequired : 0) |
                      (index.ignoreNulls ? fmt::kIndexFlagIgnoreNulls : 0));
    LogicalIndexDef l;
    l.name = index.name;
    // Read before the push below, so it is the position the real index is about to take: 0 for the
    // first, 1 for the second.
    l.number = l.realIndex = uint32_t(def.realIndexes.size());
    l.type = index.primaryKey ? fmt::kIndexTypePrimaryKey : 0;
    def.realIndexes.push_back(std::move(r));
    def.logicalIndexes.push_back(std::move(l));
    // Takes the definition and a position, so it can run only after the index is added. On failure
    // the half-built definition is dropped by DefineUserTable.
    Status encodable = IndexKeyError(def, def.realIndexes.size() - 1);
    if (!encodable.ok()) return Status::InvalidArgument(encodable.message());
  }
  return Status::Ok();
}

}  // namespace

Result<TableDef> DefineUserTable(const TableSchema& t) {
  TableDef def;
  def.name = t.name;
  def.tableType = fmt::kTableTypeUser;
  LayOutColumns(def, t.columns, false);
  JET_RETURN_IF_ERROR(AddUserIndexes(def, t));
  return def;
}

}  // namespace jet
