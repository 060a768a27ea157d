/*
 * Answers questions about a loaded table definition and translates it into the public schema.
 * Logical indexes hold the names and roles, real indexes hold the keys and flags, so index answers
 * join the two through realIndex.
 */
#include "page/table_def.h"

#include <algorithm>

#include "format/format.h"

namespace jet {

bool ColumnDef::fixed() const { return (column.flags & fmt::kColFlagFixed) != 0; }

bool TableDef::KeyRequired(size_t real) const {
  if (realIndexes[real].flags & fmt::kIndexFlagRequired) return true;
  for (const LogicalIndexDef& l : logicalIndexes) {
    if (l.realIndex == real && l.type == fmt::kIndexTypePrimaryKey) return true;
  }
  return false;
}

const ColumnDef* TableDef::FindColumn(const std::string& name) const {
  for (const auto& c : columns) {
    if (c.column.name == name) return &c;
  }
  return nullptr;
}

TableSchema TableDef::Schema() const {
  TableSchema s;
  s.name = name;
  s.rowCount = rowCount;
  for (const auto& c : columns) s.columns.push_back(c.column);
  for (const auto& li : logicalIndexes) {
    Index index;
    index.name = li.name;
    index.primaryKey = li.type == fmt::kIndexTypePrimaryKey;
    index.foreignKey = li.type == fmt::kIndexTypeForeignKey;
    // A logical index whose realIndex is out of range still appears in the schema, with its name
    // and role but no columns.
    if (li.realIndex < realIndexes.size()) {
      const RealIndexDef& real = realIndexes[li.realIndex];
      index.unique = (real.flags & fmt::kIndexFlagUnique) != 0;
      index.ignoreNulls = (real.flags & fmt::kIndexFlagIgnoreNulls) != 0;
      // A primary key reports required as false even when the flag is set, whereas KeyRequired
      // answers true for both.
      index.required = (real.flags & fmt::kIndexFlagRequired) != 0 && !index.primaryKey;
      for (const auto& key : real.keys) {
        auto it = std::find_if(columns.begin(), columns.end(),
                               [&](const ColumnDef& c) { return c.number == key.columnNumber; });
        // A key whose column number matches no column is left out.
        if (it != columns.end()) index.columns.push_back({it->column.name, key.descending});
      }
    }
    s.indexes.push_back(std::move(index));
  }
  return s;
}

}  // namespace jet
