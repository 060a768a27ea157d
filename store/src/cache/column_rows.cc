#include "column_rows.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

#include "store/value_text.h"
#include "value_convert.h"

namespace store {
namespace {

using ColumnRows = QHash<QString, std::vector<jet::RowId>>;

// The text a row's value is found under; nullopt for no value, which no filter matches.
std::optional<QString> TextOf(const std::vector<jet::Value>& row, int column) {
  if (column >= static_cast<int>(row.size()) || jet::IsNull(row[column])) return std::nullopt;
  return ValueText(ToVariant(row[column]));
}

}  // namespace

jet::Result<ColumnRowMaps::Map> ColumnRowMaps::Build(jet::Database& db, const std::string& table,
                                                     int column) {
  Map made;
  auto stamp = db.Stamp();
  if (!stamp.ok()) return stamp.status();
  made.stamp = *stamp;
  const jet::Status s =
      db.Scan(table, [&](jet::RowId id, std::vector<jet::Value>& row) -> jet::Result<bool> {
        if (auto text = TextOf(row, column)) made.rows[*text].push_back(id);
        return true;
      });
  if (!s.ok()) return s;
  for (auto& ids : made.rows) std::sort(ids.begin(), ids.end());
  // A change between the stamp and the scan would leave the map older than its stamp says.
  auto after = db.Stamp();
  if (!after.ok()) return after.status();
  if (*after != made.stamp) return jet::Status::Busy("the file changed while it was read");
  return made;
}

namespace {

void Remove(ColumnRows& rows, const std::optional<QString>& text, jet::RowId id) {
  if (!text) return;
  const auto found = rows.find(*text);
  if (found == rows.end()) return;
  auto& ids = *found;
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void Add(ColumnRows& rows, const std::optional<QString>& text, jet::RowId id) {
  if (!text) return;
  auto& ids = rows[*text];
  ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
}

}  // namespace

// False when the change cannot be followed (its old values are unknown).
bool ColumnRowMaps::Apply(Map& map, int column, const CommittedRow& row) {
  using Kind = CommittedRow::Kind;
  if (row.kind != Kind::kInsert) {
    if (row.previous.empty()) return false;
    Remove(map.rows, TextOf(row.previous, column), row.id);
  }
  if (row.kind != Kind::kDelete) Add(map.rows, TextOf(row.values, column), row.id);
  return true;
}

jet::Result<std::vector<jet::RowId>> ColumnRowMaps::RowIdsHolding(
    jet::Database& db, const std::string& table, const std::vector<jet::Column>& columns,
    int column, const QString& text) {
  // An index of the file on that column alone answers at once: the rows under one code.
  if (jet::HoldsText(columns[column].type)) {
    auto indexed = db.FindRows(table, columns[column].name, jet::Value(text.toStdString()));
    // A text the column could never hold is for the map to answer (with no rows).
    if (!indexed.ok() && indexed.status().code() != jet::Code::kInvalidArgument) {
      return indexed.status();
    }
    if (indexed.ok() && *indexed) return std::move(**indexed);
  }
  const Key key{db.path(), FoldedTableName(table), column};
  auto it = maps_.find(key);
  if (it != maps_.end()) {
    const auto stamp = db.Stamp();
    if (!stamp.ok() || *stamp != it->second.stamp) {
      maps_.erase(it);
      it = maps_.end();
    }
  }
  if (it == maps_.end()) {
    auto built = Build(db, table, column);
    if (!built.ok() && built.status().code() == jet::Code::kBusy) built = Build(db, table, column);
    if (!built.ok()) return built.status();
    it = maps_.emplace(key, std::move(*built)).first;
  }
  const auto found = it->second.rows.constFind(text);
  return found == it->second.rows.cend() ? std::vector<jet::RowId>{} : *found;
}

void ColumnRowMaps::Forget(const std::string& path) {
  maps_.erase(maps_.lower_bound({path, {}, -1}), maps_.lower_bound({path + '\0', {}, -1}));
}

void ColumnRowMaps::ApplyCommit(const std::string& path,
                                const std::optional<jet::CommitStamps>& stamps,
                                const std::vector<CommittedRow>& rows) {
  for (auto it = maps_.lower_bound({path, {}, -1});
       it != maps_.end() && std::get<0>(it->first) == path;) {
    const auto& [p, table, column] = it->first;
    bool followed = stamps && it->second.stamp == stamps->before;
    for (const CommittedRow& row : rows) {
      if (!followed) break;
      if (FoldedTableName(row.table) == table) followed = Apply(it->second, column, row);
    }
    if (!followed) {
      it = maps_.erase(it);
      continue;
    }
    it->second.stamp = stamps->after;
    ++it;
  }
}

}  // namespace store
