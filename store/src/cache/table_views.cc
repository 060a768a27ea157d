/*
 * Keeps the cached views and uses file stamps to decide whether each still matches its file.
 * Current reads the table again on a mismatch, Cached returns null instead, and ApplyCommit
 * carries views across this program's own commits. Keys pair db.path() with the folded table name,
 * so the path given to ApplyCommit must be spelled the same way.
 */
#include "table_views.h"

#include <algorithm>

namespace store {

std::string FoldedTableName(std::string name) {
  // Only the bytes A to Z change, so "Stock1" becomes "stock1" whatever the locale.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return name;
}

namespace {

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

jet::Result<std::shared_ptr<SnapshotView>> TableViews::Current(jet::Database& db,
                                                               const std::string& table) {
  // A new key gets a null entry here. It must be filled or erased before returning, because
  // ApplyCommit dereferences each entry of the file it visits.
  auto& slot = views_[{db.path(), FoldedTableName(table)}];
  if (slot) {
    const auto stamp = db.Stamp();
    if (stamp.ok() && *stamp == slot->stamp()) return slot;
  }
  auto snapshot = db.Read(table);
  if (!snapshot.ok()) {
    views_.erase({db.path(), FoldedTableName(table)});  // no view is kept for a failed read
    return snapshot.status();
  }
  // The engine hands back the snapshot it holds while the file is unchanged.
  if (!slot || slot->stamp() != (*snapshot)->stamp) {
    // A new object replaces the slot's pointer, so sets holding the old view keep it unchanged.
    slot = std::make_shared<SnapshotView>(std::move(*snapshot));
  }
  return slot;
}

std::shared_ptr<SnapshotView> TableViews::Cached(jet::Database& db, const std::string& table) {
  const auto it = views_.find({db.path(), FoldedTableName(table)});
  if (it == views_.end() || !it->second) return nullptr;
  const auto stamp = db.Stamp();
  return stamp.ok() && *stamp == it->second->stamp() ? it->second : nullptr;
}

void TableViews::ApplyCommit(const std::string& path,
                             const std::optional<jet::CommitStamps>& stamps,
                             const std::vector<CommittedRow>& rows) {
  // The empty table name sorts before any other, so the walk starts at the file's first view and
  // ends when the path changes.
  for (auto it = views_.lower_bound({path, {}}); it != views_.end() && it->first.first == path;) {
    SnapshotView& view = *it->second;
    if (!stamps || view.stamp() != stamps->before) {
      it = views_.erase(it);  // another program wrote first: read again when next opened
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
