// Where a record set's change of one row goes: into the transaction of the TransactionScope
// that named the set, or into a transaction of the set's own, committed at once and applied
// to the TableCache. A scope open on the set's file that did not name the set refuses it;
// so does one on another handle of the file's name (a file put under the name since the set
// read its rows), and that scope then commits nothing.
#pragma once

#include <functional>
#include <optional>

#include "jet/database.h"
#include "store/store_error.h"
#include "table_cache_parts.h"

namespace store {

class RecordSet;

// What one change of a row did inside a transaction, and then what its save did.
enum class SaveOutcome { kSaved, kChangedElsewhere, kFailed };
struct RowWrite {
  SaveOutcome outcome = SaveOutcome::kSaved;
  CommittedRow row;  // kSaved: the row as the transaction stored it
  jet::Status why;   // kFailed: the engine's reason
};
struct SaveResult {
  SaveOutcome outcome = SaveOutcome::kSaved;
  CommittedRow row;                 // kSaved: the row as stored
  std::optional<StoreError> error;  // kFailed: what the screen shows
  bool fileReplaced = false;        // kFailed as the file under the name is another now

  // The StoreError of a save that did not save.
  StoreError Refusal() const;
};
enum class Change { kSave, kDelete };  // how a failure is worded
using RowWriter = std::function<RowWrite(jet::Transaction&)>;

// Runs `write` for `set`, whose rows came from `db`. `undo` restores the set's own rows if
// the scope it went into is rolled back later.
SaveResult SaveRow(TableCache::Parts& cache, jet::Database& db, const RecordSet* set, Change change,
                   const RowWriter& write, std::function<void()> undo);

// The transaction of the scope that names `set`, or none when no scope is open on `db`'s
// file; throws StoreError when a scope is open there that did not name the set, or on another
// handle of the file's name.
jet::Transaction* JoinedScope(TableCache::Parts& cache, jet::Database& db, const RecordSet* set);

}  // namespace store
