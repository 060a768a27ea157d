/*
 * Inserts, changes and deletes single rows, with values sent as parameters and pelvora_id naming
 * the row. UpdateRow is optimistic: it writes just the columns that differ from what the caller
 * read, and its WHERE clause demands that those columns still hold the read values. When no row
 * matches, a second query tells a deleted row from a changed one.
 */
#include "pgsql/row_writes.h"

#include <charconv>
#include <string>

#include "pgsql/table_rows.h"
#include "sql_values.h"

namespace pgsql {
namespace {

// The number follows the push, so the first value is $1. Text and params stay in step only if each
// returned placeholder is used in the statement.
std::string Placeholder(std::vector<Param>& params, Param value) {
  params.push_back(std::move(value));
  return "$" + std::to_string(params.size());
}

std::string ColumnList(const jet::TableSchema& table) {
  std::string list;
  for (const jet::Column& column : table.columns) {
    list += (list.empty() ? "" : ", ") + QuoteName(column.name);
  }
  return list;
}

}  // namespace

jet::Result<jet::RowId> InsertRow(Connection& connection, const jet::TableSchema& table,
                                  const std::vector<jet::Value>& values) {
  if (values.size() != table.columns.size()) {
    return jet::Status::InvalidArgument(table.name + ": satırın sütun sayısı tabloya uymuyor.");
  }
  std::vector<Param> params;
  std::string list;
  for (const jet::Value& value : values) {
    auto param = ToParam(value);
    if (!param.ok()) return param.status();
    list += (list.empty() ? "" : ", ") + Placeholder(params, std::move(*param));
  }
  auto result = connection.Exec("INSERT INTO " + QuoteName(table.name) + " (" + ColumnList(table) +
                                    ") VALUES (" + list + ") RETURNING pelvora_id",
                                params);
  if (!result.ok()) return result.status();
  int64_t id = 0;
  const std::string_view text = result->Text(0, 0);
  std::from_chars(text.data(), text.data() + text.size(), id);
  return RowIdOf(id);
}

jet::Result<std::vector<jet::Value>> UpdateRow(Connection& connection,
                                               const jet::TableSchema& table, const RowEdit& edit) {
  const size_t columns = table.columns.size();
  if (edit.read.size() != columns || edit.values.size() != columns) {
    return jet::Status::InvalidArgument(table.name + ": satırın sütun sayısı tabloya uymuyor.");
  }
  std::vector<Param> params;
  // The id takes $1. Editing column a and adding to column b then gives SET a = $2, b =
  // COALESCE(b, 0) + $4 WHERE pelvora_id = $1 AND a IS NOT DISTINCT FROM $3.
  const std::string id = Placeholder(params, std::to_string(IdOf(edit.id)));
  std::string set, unchangedElsewhere;
  for (size_t c = 0; c < columns; ++c) {
    const std::string name = QuoteName(table.columns[c].name);
    // An addition applies to the value stored at that moment, null counting as 0: two tills adding
    // 2 and 3 to 10 reach 15, and neither needs a comparison with the value it read.
    if (const auto added = edit.additions.find(c); added != edit.additions.end()) {
      set += (set.empty() ? "" : ", ") + name + " = COALESCE(" + name + ", 0) + " +
             Placeholder(params, *ToParam(jet::Value(added->second)));
      continue;
    }
    if (edit.values[c] == edit.read[c]) continue;
    auto value = ToParam(edit.values[c]);
    // The read value is compared by IS NOT DISTINCT FROM, which treats two nulls as equal; a plain
    // = would never match a null.
    auto read = ToParam(edit.read[c]);
    if (!value.ok()) return value.status();
    if (!read.ok()) return read.status();
    set += (set.empty() ? "" : ", ") + name + " = " + Placeholder(params, std::move(*value));
    // Another till's change of this column would be lost under ours: refused.
    unchangedElsewhere +=
        " AND " + name + " IS NOT DISTINCT FROM " + Placeholder(params, std::move(*read));
  }
  // With no change there is no statement to send, and the row is returned as the caller read it.
  if (set.empty()) return edit.read;
  auto result = connection.Exec("UPDATE " + QuoteName(table.name) + " SET " + set +
                                    " WHERE pelvora_id = " + id + unchangedElsewhere +
                                    " RETURNING pelvora_id, " + ColumnList(table),
                                params);
  if (!result.ok()) return result.status();
  if (result->rows() == 1) {
    std::vector<jet::Value> row;
    for (size_t c = 0; c < columns; ++c) {
      // Result column 0 is pelvora_id, so table column c is at c + 1.
      auto value =
          FromText(result->Text(0, int(c) + 1), result->IsNull(0, int(c) + 1), table.columns[c]);
      if (!value.ok()) return value.status();
      row.push_back(std::move(*value));
    }
    return row;
  }
  auto there = connection.Exec("SELECT 1 FROM " + QuoteName(table.name) + " WHERE pelvora_id = $1",
                               {std::to_string(IdOf(edit.id))});
  if (!there.ok()) return there.status();
  if (there->rows() == 0) return jet::Status::NotFound(kDeletedElsewhere);
  return jet::Status::Constraint(kChangedElsewhere);
}

jet::Status DeleteRow(Connection& connection, const jet::TableSchema& table, jet::RowId id) {
  auto result = connection.Exec("DELETE FROM " + QuoteName(table.name) + " WHERE pelvora_id = $1",
                                {std::to_string(IdOf(id))});
  if (!result.ok()) return result.status();
  // No affected row means the id is already gone.
  return result->Affected() == 1 ? jet::Status::Ok() : jet::Status::NotFound(kDeletedElsewhere);
}

}  // namespace pgsql
