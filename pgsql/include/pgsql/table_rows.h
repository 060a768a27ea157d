// A program table's rows on the server, read whole or as the changes since a count, and
// rows added in bulk (migrate). Rows come in the order they were added (pelvora_id), each
// with the RowId that stands for its pelvora_id, so the store's own views (its Turkish
// orders and begins-with finds) are built from them as from an .mdb's rows.
#pragma once

#include <cstdint>
#include <vector>

#include "jet/database.h"
#include "jet/status.h"
#include "pgsql/connection.h"

namespace pgsql {

// A row's pelvora_id as a RowId (48 bits) and back.
jet::RowId RowIdOf(int64_t id);
int64_t IdOf(jet::RowId row);

// Every row, and the table's change count they are current with (one snapshot).
struct TableRows {
  jet::TableSnapshot snapshot;
  int64_t version = 0;
};
jet::Result<TableRows> ReadTable(Connection& connection, const jet::TableSchema& table);
// Several tables as they stood at one moment (the items' totals and their movements agree).
jet::Result<std::vector<TableRows>> ReadTables(Connection& connection,
                                               const std::vector<jet::TableSchema>& tables);

// What changed since count `since`: rows added or edited (their current values) and the ids
// of rows deleted, and the count they bring the reader to. It costs the rows changed, not
// the table (both lookups go through an index on the count).
struct TableChanges {
  int64_t version = 0;
  std::vector<jet::RowId> changedIds;
  std::vector<std::vector<jet::Value>> changedRows;
  std::vector<jet::RowId> deletedIds;
};
jet::Result<TableChanges> ChangesSince(Connection& connection, const jet::TableSchema& table,
                                       int64_t since);

// The table's rows: how many (count(*)).
jet::Result<int64_t> CountRows(Connection& connection, const jet::TableSchema& table);

// Adds the rows (one value per column of `table`, in its order) inside the caller's
// transaction, many to a statement.
jet::Status InsertRows(Connection& connection, const jet::TableSchema& table,
                       const std::vector<std::vector<jet::Value>>& rows);

}  // namespace pgsql
