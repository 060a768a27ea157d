#include "table_views.h"

#include <algorithm>
#include <map>

#include "column_rows.h"

namespace store {

std::string FoldedTableName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return name;
}

namespace {

using Key = std::pair<std::string, std::string>;  // real path, folded table name

std::map<Key, std::shared_ptr<SnapshotView>>& Views() {
  static std::map<Key, std::shared_ptr<SnapshotView>> views;
  return views;
}

void Apply(SnapshotView& view, const CommittedRow& row) {
  switch (row.kind) {
    case CommittedRow::Kind::kInsert:
      return view.ApplyInsert(row.id, row.values);
    case CommittedRow::Kind::kUpdate:
      return view.ApplyUpdate(row.id, row.values);
    case CommittedRow::Kind::kDelete:
      return view.ApplyDelete(row.id);
  }
}

}  // namespace

jet::Result<std::shared_ptr<SnapshotView>> CurrentView(jet::Database& db,
                                                       const std::string& table) {
  auto& slot = Views()[{db.path(), FoldedTableName(table)}];
  if (slot) {
    const auto stamp = db.Stamp();
    if (stamp.ok() && *stamp == slot->stamp()) return slot;
  }
  auto snapshot = db.Read(table);
  if (!snapshot.ok()) {
    Views().erase({db.path(), FoldedTableName(table)});  // no view is kept for a failed read
    return snapshot.status();
  }
  // The engine hands back the snapshot it holds while the file is unchanged.
  if (!slot || slot->stamp() != (*snapshot)->stamp) {
    slot = std::make_shared<SnapshotView>(std::move(*snapshot));
  }
  return slot;
}

std::shared_ptr<SnapshotView> CachedView(jet::Database& db, const std::string& table) {
  auto& views = Views();
  const auto it = views.find({db.path(), FoldedTableName(table)});
  if (it == views.end() || !it->second) return nullptr;
  const auto stamp = db.Stamp();
  return stamp.ok() && *stamp == it->second->stamp() ? it->second : nullptr;
}

void ApplyCommit(const std::string& path, const std::optional<jet::CommitStamps>& stamps,
                 const std::vector<CommittedRow>& rows) {
  if (rows.empty()) return;
  ApplyCommitToColumnRows(path, stamps, rows);
  auto& views = Views();
  for (auto it = views.lower_bound({path, {}}); it != views.end() && it->first.first == path;) {
    SnapshotView& view = *it->second;
    if (!stamps || view.stamp() != stamps->before) {
      it = views.erase(it);  // another program wrote first: read again when next opened
      continue;
    }
    for (const CommittedRow& row : rows) {
      if (FoldedTableName(row.table) == it->first.second) Apply(view, row);
    }
    view.setStamp(stamps->after);
    ++it;
  }
}

}  // namespace store
