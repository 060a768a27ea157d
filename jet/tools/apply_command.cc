// pelvora-mdb apply FILE: JSON lines from standard input, applied as ONE transaction:
//   {"insert":"T","row":[one value per column, in column order]}
//   {"update":"T","where":{"COL":value,...},"set":{"COL":value,...}}
//   {"delete":"T","where":{"COL":value,...}}
// Values are in the normalized form of `export`; `where` keys must all match, text
// exactly. Later lines see the effect of earlier ones. Any error applies nothing.
// Tables are read inside the transaction, under its exclusive lock, and each row is read
// again by its id just before it changes: a change another program committed before the
// lock was had is kept, and `where` sees the rows as they are.
#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <string_view>
#include <map>

#include "command.h"
#include "json_cells.h"
#include "json_format.h"
#include "schema/json_value.h"

namespace jet::tool {
namespace {

// A table as this transaction sees it (read under its lock, then kept up with its own
// changes, as nobody else can change it until Commit). Its rows are read only when a
// "where" must be matched: inserts alone read nothing of the table.
struct TableView {
  TableSchema schema;
  bool rowsRead = false;
  std::vector<RowId> ids;
  std::vector<std::vector<Value>> rows;
};

struct Counts {
  size_t inserted = 0, updated = 0, deleted = 0;
};

class Applier {
 public:
  explicit Applier(Transaction& tx) : tx_(tx) {}

  Status Line(const JsonValue& op, Counts& counts) {
    if (op.kind != JsonValue::Kind::kObject)
      return Status::InvalidArgument("expected a JSON object");
    if (const JsonValue* t = op.Find("insert")) {
      JET_RETURN_IF_ERROR(OnlyMembers(op, {"insert", "row"}));
      return Insert(*t, op.Find("row"), counts);
    }
    if (const JsonValue* t = op.Find("update")) {
      JET_RETURN_IF_ERROR(OnlyMembers(op, {"update", "where", "set"}));
      return Update(*t, op.Find("where"), op.Find("set"), counts);
    }
    if (const JsonValue* t = op.Find("delete")) {
      JET_RETURN_IF_ERROR(OnlyMembers(op, {"delete", "where"}));
      return Delete(*t, op.Find("where"), counts);
    }
    return Status::InvalidArgument("expected \"insert\", \"update\" or \"delete\"");
  }

 private:
  // A member the change does not take (a misspelt "wher", a second change) would be
  // dropped without a word: refused instead.
  static Status OnlyMembers(const JsonValue& op, std::initializer_list<std::string_view> known) {
    for (const auto& [name, value] : op.members) {
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        return Status::InvalidArgument("unknown member \"" + name + "\" in a \"" +
                                       std::string(*known.begin()) + "\" change");
      }
    }
    return Status::Ok();
  }

  Result<TableView*> View(const JsonValue& name) {
    if (name.kind != JsonValue::Kind::kString)
      return Status::InvalidArgument("the table name must be text");
    auto it = views_.find(name.text);
    if (it != views_.end()) return &it->second;
    JET_ASSIGN_OR_RETURN(TableSchema schema, tx_.Schema(name.text));
    TableView view;
    view.schema = std::move(schema);
    return &(views_[name.text] = std::move(view));
  }

  // The view with its rows, for matching a "where".
  Result<TableView*> ViewWithRows(const JsonValue& name) {
    JET_ASSIGN_OR_RETURN(TableView * v, View(name));
    if (v->rowsRead) return v;
    // The rows are moved out of the scan, never copied: a copy of a whole table is the one
    // large allocation the tool would make of its own, and memory running out inside the
    // scan is the engine's clean OutOfMemory, the transaction still whole.
    Status scanned =
        tx_.Scan(v->schema.name, [v](RowId id, std::vector<Value>& row) -> Result<bool> {
          v->ids.push_back(id);
          v->rows.push_back(std::move(row));
          return true;
        });
    if (!scanned.ok()) {
      v->ids = {};
      v->rows = {};
      return scanned;
    }
    v->rowsRead = true;
    return v;
  }

  static Result<size_t> ColumnIndex(const TableView& v, const std::string& name) {
    for (size_t i = 0; i < v.schema.columns.size(); ++i) {
      if (v.schema.columns[i].name == name) return i;
    }
    return Status::InvalidArgument("table " + v.schema.name + " has no column " + name);
  }

  // (column, value) pairs of a "where" or "set" object.
  static Result<std::vector<std::pair<size_t, Value>>> Cells(const TableView& v,
                                                             const JsonValue* obj,
                                                             const char* what) {
    if (!obj || obj->kind != JsonValue::Kind::kObject) {
      return Status::InvalidArgument(std::string("expected a \"") + what + "\" object");
    }
    std::vector<std::pair<size_t, Value>> out;
    for (const auto& [name, json] : obj->members) {
      JET_ASSIGN_OR_RETURN(size_t i, ColumnIndex(v, name));
      JET_ASSIGN_OR_RETURN(Value value, CellFromJson(json, v.schema.columns[i]));
      out.emplace_back(i, std::move(value));
    }
    return out;
  }

  // Compared in the normalized form, so "6.23" matches a stored 6.2300 and dates match
  // to the millisecond.
  static bool Matches(const std::vector<Value>& row,
                      const std::vector<std::pair<size_t, Value>>& where) {
    for (const auto& [i, want] : where) {
      std::string a, b;
      AppendJsonValue(row[i], a);
      AppendJsonValue(want, b);
      if (a != b) return false;
    }
    return true;
  }

  Status Insert(const JsonValue& table, const JsonValue* row, Counts& counts) {
    JET_ASSIGN_OR_RETURN(TableView * v, View(table));
    if (!row || row->kind != JsonValue::Kind::kArray ||
        row->items.size() != v->schema.columns.size()) {
      return Status::InvalidArgument("table " + v->schema.name + " needs a \"row\" of " +
                                     std::to_string(v->schema.columns.size()) + " values");
    }
    std::vector<Value> values;
    for (size_t i = 0; i < row->items.size(); ++i) {
      JET_ASSIGN_OR_RETURN(Value value, CellFromJson(row->items[i], v->schema.columns[i]));
      values.push_back(std::move(value));
    }
    JET_ASSIGN_OR_RETURN(RowId id, tx_.Insert(v->schema.name, values));
    if (v->rowsRead) {
      JET_ASSIGN_OR_RETURN(values, tx_.ReadRow(v->schema.name, id));  // as stored
      v->ids.push_back(id);
      v->rows.push_back(std::move(values));
    }
    ++counts.inserted;
    return Status::Ok();
  }

  Status Update(const JsonValue& table, const JsonValue* where, const JsonValue* set,
                Counts& counts) {
    JET_ASSIGN_OR_RETURN(TableView * v, ViewWithRows(table));
    JET_ASSIGN_OR_RETURN(auto match, Cells(*v, where, "where"));
    JET_ASSIGN_OR_RETURN(auto changes, Cells(*v, set, "set"));
    for (size_t r = 0; r < v->rows.size(); ++r) {
      if (!Matches(v->rows[r], match)) continue;
      JET_ASSIGN_OR_RETURN(std::vector<Value> values, tx_.ReadRow(v->schema.name, v->ids[r]));
      for (const auto& [i, value] : changes) values[i] = value;
      JET_RETURN_IF_ERROR(tx_.Update(v->schema.name, v->ids[r], values));
      JET_ASSIGN_OR_RETURN(v->rows[r], tx_.ReadRow(v->schema.name, v->ids[r]));
      ++counts.updated;
    }
    return Status::Ok();
  }

  Status Delete(const JsonValue& table, const JsonValue* where, Counts& counts) {
    JET_ASSIGN_OR_RETURN(TableView * v, ViewWithRows(table));
    JET_ASSIGN_OR_RETURN(auto match, Cells(*v, where, "where"));
    for (size_t r = 0; r < v->rows.size();) {
      if (!Matches(v->rows[r], match)) {
        ++r;
        continue;
      }
      JET_RETURN_IF_ERROR(tx_.Delete(v->schema.name, v->ids[r]));
      v->rows.erase(v->rows.begin() + int64_t(r));
      v->ids.erase(v->ids.begin() + int64_t(r));
      ++counts.deleted;
    }
    return Status::Ok();
  }

  Transaction& tx_;
  std::map<std::string, TableView> views_;
};

}  // namespace

int RunApply(const std::vector<std::string>& args) {
  auto db = OpenOrReport(args[0]);
  if (!db) return kExitError;
  auto tx = db->Begin();
  if (!tx.ok()) return ReportFailure(tx.status(), "");
  Applier applier(**tx);
  Counts counts;
  std::string line;
  for (size_t number = 1; std::getline(std::cin, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    auto op = ParseJson(line);
    if (!op.ok()) return ReportFailure(op.status(), where);  // the transaction rolls back
    Status s = applier.Line(*op, counts);
    if (!s.ok()) return ReportFailure(s, where);
  }
  if (std::cin.bad()) return ReportError("cannot read standard input");
  Status s = (*tx)->Commit();
  if (!s.ok()) return ReportFailure(s, "");
  WriteOut(std::to_string(counts.inserted) + " inserted, " + std::to_string(counts.updated) +
           " updated, " + std::to_string(counts.deleted) + " deleted\n");
  return kExitOk;
}

}  // namespace jet::tool
