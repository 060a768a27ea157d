// Keeps every index of one table current as its rows change, within a transaction's
// pager: the entries of the changed row are taken out of and put into each index's
// entry list, which is then written back as a tree (index_writer). A stored key the engine
// cannot compute (a character without a known weight) is found by its row id, so such a
// row can still be deleted, and edited where its key columns stay as they are. Before anything is
// written, unique indexes refuse a key already held by another row, and primary-key and
// required indexes refuse a missing key, with Status::Constraint naming the index. The
// unique-entry count in the table definition grows when a key new to both neighbours
// goes in, as Jet counts it.
#pragma once

#include <optional>
#include <vector>

#include "jet/database.h"
#include "pager.h"
#include "table_def.h"

namespace jet {

class IndexMaintainer {
 public:
  IndexMaintainer(Pager& pager, const TableDef& def) : pager_(pager), def_(def) {}

  // Ok when every index of the table can be kept; otherwise NotSupported naming one.
  static Status Maintainable(const TableDef& def);

  // The values stored for a live row, one per column, to know its old keys.
  Result<std::vector<Value>> StoredRow(RowId id);

  // `before` is the row's old values (none for an insert), `after` its new ones (none
  // for a delete).
  Status Change(RowId id, const std::optional<std::vector<Value>>& before,
                const std::optional<std::vector<Value>>& after);

 private:
  Status ChangeOne(size_t real, RowId id, const std::optional<std::vector<Value>>& before,
                   const std::optional<std::vector<Value>>& after);
  Status BumpUniqueCount(size_t real);

  Pager& pager_;
  const TableDef& def_;
};

}  // namespace jet
