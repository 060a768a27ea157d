/*
 * Reads tables whole or as changes since a known count, and inserts rows in batches. A read takes
 * the table's count and its rows in one snapshot, so the count tells which state the rows show.
 * The caller keeps that count and hands it to ChangesSince, whose result carries the next one. Row
 * ids travel as jet::RowId and turn back into pelvora_id through IdOf.
 */
#include "pgsql/table_rows.h"

#include <charconv>
#include <string>

#include "sql_values.h"

namespace pgsql {
namespace {

// The names follow the order of table.columns; TakeRows and InsertRows match values to columns by
// position, so this order must hold.
std::string ColumnList(const jet::TableSchema& table) {
  std::string list;
  for (const jet::Column& column : table.columns) {
    if (!list.empty()) list += ", ";
    list += QuoteName(column.name);
  }
  return list;
}

// Text that is not a number, or does not fit, gives 0 without an error, so use it just for
// integers the server itself wrote.
int64_t Integer(std::string_view text) {
  int64_t n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// Rows of a "SELECT pelvora_id, <columns>" result.
jet::Status TakeRows(const QueryResult& result, const jet::TableSchema& table,
                     std::vector<jet::RowId>& ids, std::vector<std::vector<jet::Value>>& rows) {
  ids.reserve(ids.size() + size_t(result.rows()));
  rows.reserve(rows.size() + size_t(result.rows()));
  for (int r = 0; r < result.rows(); ++r) {
    std::vector<jet::Value> row;
    row.reserve(table.columns.size());
    for (size_t c = 0; c < table.columns.size(); ++c) {
      // Result column 0 is pelvora_id, which puts table column c at c + 1.
      auto value =
          FromText(result.Text(r, int(c) + 1), result.IsNull(r, int(c) + 1), table.columns[c]);
      if (!value.ok()) return value.status();
      row.push_back(std::move(*value));
    }
    // The id and the row are added together once the whole row has converted, so the two lists
    // stay equal in length even when a later row fails.
    ids.push_back(RowIdOf(Integer(result.Text(r, 0))));
    rows.push_back(std::move(row));
  }
  return jet::Status::Ok();
}

// Reads the table's change count. A table without exactly one counter row is reported as not set
// up, instead of passing for a count of 0.
jet::Result<int64_t> Version(Connection& connection, const jet::TableSchema& table) {
  auto result = connection.Exec("SELECT sayac FROM pelvora_sayac WHERE tablo = $1", {table.name});
  if (!result.ok()) return result.status();
  if (result->rows() != 1) {
    return jet::Status::NotFound(table.name + " tablosu veritabanında kurulmamış.");
  }
  return Integer(result->Text(0, 0));
}

// Runs `read` in one read-only snapshot of the database; inside the caller's transaction
// when one is open (its BEGIN and COMMIT would end the caller's).
template <class Read>
jet::Status InSnapshot(Connection& connection, Read read) {
  if (connection.InTransaction()) return read();
  // Under REPEATABLE READ the later statements see the same state as the first query, so a commit
  // by another connection cannot fall between the count and the rows.
  if (auto s = connection.Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !s.ok()) {
    return s;
  }
  jet::Status status = read();
  if (status.ok()) return connection.Run("COMMIT");
  // The read's own error is what the caller needs, so the rollback's result is dropped; on a lost
  // connection there is nothing to roll back.
  if (!connection.Lost()) (void)connection.Run("ROLLBACK");
  return status;
}

}  // namespace

// The low 16 bits become the slot and the rest the page: 196613 is 3 × 65536 + 5, so page 3, slot
// 5. The page has 32 bits, so ids from 0 up to 2^48 - 1 survive the round trip through IdOf.
jet::RowId RowIdOf(int64_t id) { return {uint32_t(uint64_t(id) >> 16), uint16_t(id & 0xFFFF)}; }
// The page is widened before the shift; in 32 bits its upper half would be lost.
int64_t IdOf(jet::RowId row) { return int64_t(uint64_t(row.page) << 16 | row.slot); }

jet::Result<TableRows> ReadTable(Connection& connection, const jet::TableSchema& table) {
  auto rows = ReadTables(connection, {table});
  if (!rows.ok()) return rows.status();
  // On success ReadTables gives one entry for each table asked for, so front() exists.
  return std::move(rows->front());
}

// The tables share one snapshot, so rows that refer to each other across tables match. Results
// keep the order of the request, and a failure in one table returns none of them.
jet::Result<std::vector<TableRows>> ReadTables(Connection& connection,
                                               const std::vector<jet::TableSchema>& tables) {
  std::vector<TableRows> all(tables.size());
  const jet::Status status = InSnapshot(connection, [&]() -> jet::Status {
    for (size_t t = 0; t < tables.size(); ++t) {
      TableRows& rows = all[t];
      rows.snapshot.schema = tables[t];
      auto version = Version(connection, tables[t]);
      if (!version.ok()) return version.status();
      rows.version = *version;
      auto result = connection.Exec("SELECT pelvora_id, " + ColumnList(tables[t]) + " FROM " +
                                    QuoteName(tables[t].name) + " ORDER BY pelvora_id");
      if (!result.ok()) return result.status();
      if (auto s = TakeRows(*result, tables[t], rows.snapshot.ids, rows.snapshot.rows); !s.ok()) {
        return s;
      }
      // The schema copied from the caller gets the number of rows just read in place of its own
      // rowCount.
      rows.snapshot.schema.rowCount = uint32_t(rows.snapshot.rows.size());
    }
    return jet::Status::Ok();
  });
  if (!status.ok()) return status;
  return all;
}

// Returns rows whose pelvora_surum is above the given count, with their present values, and the
// ids of deleted rows. The test is strictly greater because rows at that count were in the earlier
// read.
jet::Result<TableChanges> ChangesSince(Connection& connection, const jet::TableSchema& table,
                                       int64_t since) {
  TableChanges changes;
  const std::string count = std::to_string(since);
  const jet::Status status = InSnapshot(connection, [&]() -> jet::Status {
    auto version = Version(connection, table);
    if (!version.ok()) return version.status();
    changes.version = *version;
    // The version is already set here, so an unchanged table costs one query and still returns a
    // usable count.
    if (changes.version == since) return jet::Status::Ok();
    auto changed =
        connection.Exec("SELECT pelvora_id, " + ColumnList(table) + " FROM " +
                            QuoteName(table.name) + " WHERE pelvora_surum > $1 ORDER BY pelvora_id",
                        {count});
    if (!changed.ok()) return changed.status();
    if (auto s = TakeRows(*changed, table, changes.changedIds, changes.changedRows); !s.ok()) {
      return s;
    }
    // A deleted row can no longer be found in its own table, so its id comes from pelvora_silinen,
    // which is filtered by table name.
    auto deleted = connection.Exec(
        "SELECT pelvora_id FROM pelvora_silinen WHERE tablo = $1 AND pelvora_surum > $2"
        " ORDER BY pelvora_id",
        {table.name, count});
    if (!deleted.ok()) return deleted.status();
    for (int r = 0; r < deleted->rows(); ++r) {
      changes.deletedIds.push_back(RowIdOf(Integer(deleted->Text(r, 0))));
    }
    return jet::Status::Ok();
  });
  if (!status.ok()) return status;
  return changes;
}

jet::Result<int64_t> CountRows(Connection& connection, const jet::TableSchema& table) {
  auto result = connection.Exec("SELECT count(*) FROM " + QuoteName(table.name));
  if (!result.ok()) return result.status();
  // count(*) gives one row even for an empty table, so this cell exists.
  return Integer(result->Text(0, 0));
}

// Sends the rows in multi-row INSERT statements and leaves pelvora_id to the server. Each batch is
// a statement of its own: a caller that needs all rows or none has to open a transaction around
// the call. No rows means no statement.
jet::Status InsertRows(Connection& connection, const jet::TableSchema& table,
                       const std::vector<std::vector<jet::Value>>& rows) {
  const size_t columns = table.columns.size();
  if (columns == 0) return jet::Status::Ok();
  // PostgreSQL takes up to 65,535 parameters a statement.
  const size_t perStatement = std::max<size_t>(1, 30000 / columns);
  const std::string head =
      "INSERT INTO " + QuoteName(table.name) + " (" + ColumnList(table) + ") VALUES ";
  for (size_t first = 0; first < rows.size(); first += perStatement) {
    const size_t last = std::min(rows.size(), first + perStatement);
    std::string sql = head;
    std::vector<Param> params;
    params.reserve((last - first) * columns);
    for (size_t r = first; r < last; ++r) {
      if (rows[r].size() != columns) {
        return jet::Status::InvalidArgument(table.name + ": satırın sütun sayısı tabloya uymuyor.");
      }
      sql += r == first ? "(" : ", (";
      for (size_t c = 0; c < columns; ++c) {
        auto param = ToParam(rows[r][c]);
        if (!param.ok()) {
          return jet::Status::NotSupported(table.name + "." + table.columns[c].name + ": " +
                                           param.status().message());
        }
        params.push_back(std::move(*param));
        // The parameter is already in the list, so its size is the placeholder's number. Numbering
        // runs on across rows: with 3 columns the second row is ($4, $5, $6).
        sql += (c == 0 ? "$" : ", $") + std::to_string(params.size());
      }
      sql += ")";
    }
    if (auto s = connection.Run(sql, params); !s.ok()) return s;
  }
  return jet::Status::Ok();
}

}  // namespace pgsql
