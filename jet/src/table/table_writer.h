// Inserts, updates and deletes rows of one table through the pager, the way Jet does:
// a new row goes to a page of the table's free-space map with room, or to a new page
// entered in both of its usage maps; an edited row stays in its slot when its page has
// room, otherwise its body moves to another page and the slot keeps a pointer to it (the
// row id never changes); a delete marks the slot and gives its bytes back to the page.
// The long values a row gives up (deleted, or rewritten by an update) leave their pages,
// which go back to the free space once no value is left on them; data pages stay the
// table's, as Access keeps them.
// The TDEF row count follows every change; whatever else must follow the rows (the
// table's indexes) is told of each change through a RowChangeObserver.
#pragma once

#include <optional>
#include <vector>

#include "jet/row_id.h"
#include "jet/value.h"
#include "io/pager.h"
#include "page/table_def.h"

namespace jet {

// Told of every row a TableWriter stores or takes away, with the row's values before and
// after as a reader decodes them. The index layer sits above the tables and follows their
// rows through this door.
class RowChangeObserver {
 public:
  virtual ~RowChangeObserver() = default;
  // `before` is none for an insert, `after` none for a delete.
  virtual Status RowChanged(RowId id, const std::optional<std::vector<Value>>& before,
                            const std::optional<std::vector<Value>>& after) = 0;
};

class TableWriter {
 public:
  // `def` is updated (row count) as rows come and go; `observer` (may be null) hears of
  // every change once the row's bytes are stored.
  TableWriter(Pager& pager, TableDef& def, RowChangeObserver* observer = nullptr)
      : pager_(pager), def_(def), observer_(observer) {}

  Result<RowId> Insert(const std::vector<Value>& row);
  Status Update(RowId id, const std::vector<Value>& row);
  Status Delete(RowId id);
  // The values stored for live row `id` of this table; NotFound when there is none.
  Result<std::vector<Value>> Read(RowId id);

 private:
  struct Located {
    Page page;
    uint16_t flags = 0;
  };
  // The page holding row `id`'s slot, checked to be a live row of this table.
  Result<Located> Locate(RowId id);
  // Stores `row` with slot `flags` on a page of the table with room; returns where.
  Result<RowId> Place(const std::vector<uint8_t>& row, uint16_t flags);
  Status ReplaceSlot(RowId at, const std::vector<uint8_t>& row, uint16_t flags, bool* fitted);
  Status FreeSlot(RowId at);
  // Takes the long values live row `id` refers to off their pages.
  Status FreeLongValues(RowId id);
  Result<std::vector<uint8_t>> Encode(const std::vector<Value>& row);
  Status Store(RowId id, const std::vector<Value>& row);
  // The row's stored values when an observer will want them, else none.
  Result<std::optional<std::vector<Value>>> ObservedValues(RowId id);
  // `stored`: the row now holds values (insert, update) rather than being gone.
  Status TellObserver(RowId id, std::optional<std::vector<Value>> before, bool stored);

  Pager& pager_;
  TableDef& def_;
  RowChangeObserver* observer_;
};

}  // namespace jet
