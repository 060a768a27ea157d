// Keeps every index of one table current as its rows change, within a transaction's
// pager: the changed row's old entry is taken out of and its new one put into each index's
// tree in place (index_tree_editor), so a change costs the tree's height. A stored key the
// engine cannot compute (a character without a known weight) is found by its row id, walking
// the leaves, so such a row can still be deleted, and edited where its key columns stay as
// they are. Unique indexes refuse a key an entry beside the new one already holds, and
// primary-key and required indexes refuse a missing key, with Status::Constraint naming the
// index (the transaction's savepoint undoes what the operation wrote). The unique-entry count
// in the table definition grows when a key new to both neighbours goes in, as Jet counts it.
#pragma once

#include <optional>
#include <vector>

#include "jet/row_id.h"
#include "io/pager.h"
#include "page/table_def.h"
#include "table/table_writer.h"

namespace jet {

// Hears of a table's row changes from its TableWriter.
class IndexMaintainer final : public RowChangeObserver {
 public:
  IndexMaintainer(Pager& pager, const TableDef& def) : pager_(pager), def_(def) {}

  // Ok when every index of the table can be kept; otherwise NotSupported naming one.
  static Status Maintainable(const TableDef& def);

  // `before` is the row's old values (none for an insert), `after` its new ones (none
  // for a delete).
  Status RowChanged(RowId id, const std::optional<std::vector<Value>>& before,
                    const std::optional<std::vector<Value>>& after) override;

 private:
  Status ChangeOne(size_t real, RowId id, const std::optional<std::vector<Value>>& before,
                   const std::optional<std::vector<Value>>& after);

  Pager& pager_;
  const TableDef& def_;
};

}  // namespace jet
