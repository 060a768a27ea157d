/*
 * Keeps the index trees of a table in step with its rows. RowChanged takes a row as it was and as
 * it will be and passes it to ChangeOne for each real index: no `before` means a new row, no
 * `after` a deleted one, and both an update. ChangeOne encodes the old and new entries, returns
 * early where nothing changes, and otherwise edits the tree through an IndexTreeEditor.
 * Maintainable tells beforehand whether the key columns of all indexes can be encoded.
 */
#include "index/index_maintainer.h"

#include <algorithm>

#include "format/format.h"
#include "index/index_key.h"
#include "index/index_tree_editor.h"
#include "page/table_def_editor.h"

namespace jet {
namespace {

// Both rows must hold a value for each column of `def`, since they are indexed by column position
// without a size test.
bool SameKeyColumns(const TableDef& def, const RealIndexDef& index, const std::vector<Value>& a,
                    const std::vector<Value>& b) {
  for (const auto& key : index.keys) {
    for (size_t c = 0; c < def.columns.size(); ++c) {
      if (def.columns[c].number == key.columnNumber && !(a[c] == b[c])) return false;
    }
  }
  return true;
}

}  // namespace

Status IndexMaintainer::Maintainable(const TableDef& def) {
  for (size_t real = 0; real < def.realIndexes.size(); ++real) {
    JET_RETURN_IF_ERROR(IndexKeyError(def, real));
  }
  return Status::Ok();
}

// Stops at the first index that fails; the indexes before it have been changed by then.
Status IndexMaintainer::RowChanged(RowId id, const std::optional<std::vector<Value>>& before,
                                   const std::optional<std::vector<Value>>& after) {
  for (size_t real = 0; real < def_.realIndexes.size(); ++real) {
    JET_RETURN_IF_ERROR(ChangeOne(real, id, before, after));
  }
  return Status::Ok();
}

Status IndexMaintainer::ChangeOne(size_t real, RowId id,
                                  const std::optional<std::vector<Value>>& before,
                                  const std::optional<std::vector<Value>>& after) {
  const RealIndexDef& index = def_.realIndexes[real];
  std::string what = "index " + RealIndexName(def_, real) + " of table " + def_.name;
  bool ignoreNulls = (index.flags & fmt::kIndexFlagIgnoreNulls) != 0;
  // An empty optional means that the index holds no entry for such a row, which is not an error.
  auto entryFor = [&](const std::vector<Value>& row) -> Result<std::optional<IndexPageEntry>> {
    if (ignoreNulls && AllKeyColumnsNull(def_, index, row)) return std::optional<IndexPageEntry>();
    JET_ASSIGN_OR_RETURN(IndexKey key, EncodeIndexKey(def_, index, row));
    IndexPageEntry e;
    e.key = std::move(key);
    e.row = IndexRowId{id.page, uint8_t(id.slot)};
    return std::optional<IndexPageEntry>(std::move(e));
  };
  // Key columns left as they were leave the entry as it is, whatever characters it holds.
  if (before && after && SameKeyColumns(def_, index, *before, *after)) return Status::Ok();
  std::optional<IndexPageEntry> oldEntry;
  std::optional<IndexPageEntry> newEntry;
  bool oldByRow = false;  // the stored key holds a character without a known weight
  if (before) {
    auto old = entryFor(*before);
    if (old.ok()) {
      oldEntry = std::move(*old);
    } else if (old.status().code() == Code::kNotSupported) {
      // Without the old key's bytes the entry cannot be looked up by key, so it is removed by its
      // row id further down.
      oldByRow = true;
    } else {
      return old.status();
    }
  }
  if (after) {
    // Tested before encoding, because a null encodes without complaint as a flag byte.
    bool required = def_.KeyRequired(real);
    if (required) {
      for (const auto& key : index.keys) {
        for (size_t c = 0; c < def_.columns.size(); ++c) {
          if (def_.columns[c].number == key.columnNumber && IsNull((*after)[c])) {
            return Status::Constraint(pager_.path() + ": " + what + " needs a value in column " +
                                      def_.columns[c].column.name);
          }
        }
      }
    }
    auto fresh = entryFor(*after);
    if (fresh.status().code() == Code::kNotSupported) {
      return Status::NotSupported(pager_.path() + ": " + what + ": " + fresh.status().message());
    }
    if (!fresh.ok()) return fresh.status();
    newEntry = std::move(*fresh);
    if (newEntry && newEntry->key.size() > kIndexKeyMaximum) {
      return Status::InvalidArgument(pager_.path() + ": " + what + ": the row's key takes " +
                                     std::to_string(newEntry->key.size()) + " bytes, more than " +
                                     "the " + std::to_string(kIndexKeyMaximum) +
                                     " an index page can hold beside another");
    }
  }
  // The checks of the new row for required values, encoding and key length have all returned
  // before the tree is edited.
  if (oldEntry && newEntry && oldEntry->SameEntry(*newEntry)) return Status::Ok();
  // An entry stores the slot in one byte, so slot 256 would turn into 0 and name another row.
  if (id.slot > 0xFF) return Status::NotSupported(pager_.path() + ": row slot beyond 255");

  IndexTreeEditor tree(pager_, def_, index, what);
  const IndexRowId row{id.page, uint8_t(id.slot)};
  const std::string lacking = pager_.path() + ": " + what + " lacks the entry of the row at page " +
                              std::to_string(id.page) + ", slot " + std::to_string(id.slot);
  if (oldEntry) JET_RETURN_IF_ERROR(tree.Remove(*oldEntry, lacking));
  if (oldByRow) JET_RETURN_IF_ERROR(tree.RemoveRow(row, lacking));
  bool fresh = false;
  if (newEntry) {
    // The place tells whether the entries on either side of the insertion point hold the same key.
    // It is used up by Insert directly afterwards, with no other edit between.
    JET_ASSIGN_OR_RETURN(IndexTreeEditor::Place place, tree.Find(*newEntry));
    bool nullKey = AllKeyColumnsNull(def_, index, *after);  // nulls never collide
    if ((index.flags & fmt::kIndexFlagUnique) && !nullKey &&
        (place.equalBefore || place.equalAfter)) {
      return Status::Constraint(pager_.path() + ": " + what +
                                " already holds this key for another row; the change would "
                                "repeat it");
    }
    // Only a key that the index did not hold yet raises the stored count of unique entries; a
    // second row under the same key leaves it alone. Removing an entry does not lower the count
    // here.
    fresh = !place.equalBefore && !place.equalAfter;
    JET_RETURN_IF_ERROR(tree.Insert(std::move(place), std::move(*newEntry)));
  }
  return fresh ? AddUniqueEntry(pager_, def_, real) : Status::Ok();
}

}  // namespace jet
