/*
 * Builds indexes one after another, scanning the table's rows afresh for each. A row becomes an
 * encoded key with its row id; the entries are sorted, checked for repeats and handed to the tree
 * writer with the page list of the index's present tree. The unique-entry count is stored last.
 * The first error ends the run, and indexes finished before it are not undone here.
 */
#include "db/index_bulk_builder.h"

#include <algorithm>

#include "format/format.h"
#include "index/index_key.h"
#include "index/index_tree_reader.h"
#include "index/index_tree_writer.h"
#include "page/table_def_editor.h"
#include "table/table_reader.h"

namespace jet {
namespace {

Status BuildOne(Pager& pager, const TableDef& def, size_t real) {
  const RealIndexDef& index = def.realIndexes[real];
  const std::string what =
      pager.path() + ": index " + RealIndexName(def, real) + " of table " + def.name;
  const bool ignoreNulls = (index.flags & fmt::kIndexFlagIgnoreNulls) != 0;
  const bool required = def.KeyRequired(real);
  // The flag is kept beside the entry because the duplicate check below compares encoded keys,
  // which it does not decode.
  std::vector<std::pair<IndexPageEntry, bool>> made;  // each entry, and whether its key is null
  JET_RETURN_IF_ERROR(ScanRows(pager, def, [&](RowId id, std::vector<Value>& row) -> Result<bool> {
    const bool allNull = AllKeyColumnsNull(def, index, row);
    // Tested before the required check, so an index with both flags skips the row instead of
    // failing.
    if (allNull && ignoreNulls) return true;
    if (allNull && required) return Status::Constraint(what + " needs a value in every row");
    IndexPageEntry e;
    JET_ASSIGN_OR_RETURN(e.key, EncodeIndexKey(def, index, row));
    e.row = IndexRowId{id.page, uint8_t(id.slot)};
    made.emplace_back(std::move(e), allNull);
    return true;
  }));
  std::sort(made.begin(), made.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<IndexPageEntry> entries;
  entries.reserve(made.size());
  uint32_t distinct = 0;
  for (auto& [entry, nullKey] : made) {
    // Sorting has put equal keys side by side, so comparing with the last entry is enough. Keys A,
    // A, B count as 2 distinct, and several null keys count as 1.
    if (!entries.empty() && entries.back().key == entry.key) {
      if ((index.flags & fmt::kIndexFlagUnique) && !nullKey) {  // nulls never collide
        return Status::Constraint(what + " holds one key for two rows");
      }
    } else {
      ++distinct;
    }
    entries.push_back(std::move(entry));
  }
  made.clear();
  IndexTree tree = ReadIndexTree(pager, index.rootPage, def.page, what);
  if (!tree.problems.empty()) return Status::Corruption(tree.problems.front());
  JET_RETURN_IF_ERROR(WriteIndexTree(pager, def, index, entries, tree.pages));
  return SetUniqueEntries(pager, def, real, distinct);
}

}  // namespace

Status BuildTableIndexes(Pager& pager, const TableDef& def) {
  for (size_t real = 0; real < def.realIndexes.size(); ++real) {
    JET_RETURN_IF_ERROR(BuildOne(pager, def, real));
  }
  return Status::Ok();
}

}  // namespace jet
