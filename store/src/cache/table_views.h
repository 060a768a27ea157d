// The one SnapshotView per file and table a TableCache holds, and the file stamp each is
// current with. A view is read from the file only when the file's stamp differs from the
// view's: this program's own commits bring the views up to date in place and move their
// stamp on, so only another program's change makes the next open read the table again.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jet/database.h"
#include "snapshot_view.h"

namespace store {

// A table's name as the views are keyed: letter case ignored, as the database does.
std::string FoldedTableName(std::string name);

// A row change this program made in a transaction, to be applied once it commits.
struct CommittedRow {
  enum class Kind { kInsert, kUpdate, kDelete };
  std::string table;
  Kind kind = Kind::kInsert;
  jet::RowId id;
  std::vector<jet::Value> values;    // as stored (none for a delete)
  std::vector<jet::Value> previous;  // as stored before (an update or delete); may be empty
};

class TableViews {
 public:
  // The table's view, current with the file: the cached one when the file's stamp is still
  // the view's, else read now through Database::Read.
  jet::Result<std::shared_ptr<SnapshotView>> Current(jet::Database& db, const std::string& table);

  // The table's view when one is cached and current with the file; null otherwise. Reads
  // nothing but the file's stamp.
  std::shared_ptr<SnapshotView> Cached(jet::Database& db, const std::string& table);

  // After a commit of this program on the file at `path` (table_cache.h, step 3): every
  // view of that file current at the commit's starting stamp takes the rows of its table and
  // becomes current at the stamp the commit left; the others (or all, when the stamps are
  // unknown) are forgotten.
  void ApplyCommit(const std::string& path, const std::optional<jet::CommitStamps>& stamps,
                   const std::vector<CommittedRow>& rows);

 private:
  using Key = std::pair<std::string, std::string>;  // real path, folded table name
  std::map<Key, std::shared_ptr<SnapshotView>> views_;
};

}  // namespace store
