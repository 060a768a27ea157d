/*
 * Runs one row change inside a transaction and turns its outcome into a SaveResult. SaveRow looks
 * for an open scope on the database first: a joined scope collects the row and its undo for later,
 * and without a scope the change commits at once and then reaches the cache. JoinedScope makes the
 * same lookup for callers that need the scope's transaction itself.
 */
#include "save_row.h"

#include "messages.h"

namespace store {

namespace {

SaveResult Failed(const jet::Database& db, Change change, const jet::Status& why) {
  if (why.code() == jet::Code::kFileReplaced) {
    return {SaveOutcome::kFailed,
            {},
            StoreError(msg::FileReplaced(QString::fromStdString(db.path()))),
            true};
  }
  return {SaveOutcome::kFailed,
          {},
          StoreError(change == Change::kDelete ? msg::DeleteFailed(why) : msg::SaveFailed(why))};
}

// A row changed elsewhere carries no error here; Refusal supplies its wording.
SaveResult Refused(const jet::Database& db, Change change, const RowWrite& write) {
  if (write.outcome == SaveOutcome::kChangedElsewhere) return {write.outcome, {}, std::nullopt};
  return Failed(db, change, write.why);
}

}  // namespace

// Call only for a save that did not succeed: with kSaved, `error` is empty and must not be
// dereferenced.
StoreError SaveResult::Refusal() const {
  if (outcome == SaveOutcome::kChangedElsewhere) return StoreError(msg::ChangedElsewhere());
  return *error;
}

SaveResult SaveRow(TableCache::Parts& cache, jet::Database& db, const RecordSet* set, Change change,
                   const RowWriter& write, std::function<void()> undo) {
  // Checked before the lookup on this handle, so that nothing is written through `db` while a
  // scope holds another handle of the same file name.
  if (OpenTransaction* other = cache.transactions.FindOnOtherHandle(&db)) {
    other->failed = true;  // its other changes belong with this one: none may commit
    return Failed(db, change, jet::Status::FileReplaced(db.path() + " was replaced"));
  }
  if (OpenTransaction* open = cache.transactions.Find(&db)) {
    if (!open->Joins(set)) return {SaveOutcome::kFailed, {}, StoreError(msg::TransactionOpen())};
    if (open->failed) return {SaveOutcome::kFailed, {}, StoreError(msg::TransactionFailed())};
    RowWrite written = write(*open->transaction);
    if (written.outcome != SaveOutcome::kSaved) {
      // One failed write marks the whole scope, so later saves into it are refused above without
      // running `write`.
      open->failed = true;
      return Refused(db, change, written);
    }
    // Recorded only after the write succeeded, so each undo in the scope matches a stored row. The
    // row is copied into `rows` before the return moves it away.
    open->undo.push_back(std::move(undo));
    open->rows.push_back(written.row);
    return {SaveOutcome::kSaved, std::move(written.row), std::nullopt};
  }
  auto transaction = db.Begin();
  if (!transaction.ok()) return Failed(db, change, transaction.status());
  // Leaving early destroys the transaction, which rolls it back: nothing half-written.
  RowWrite written = write(**transaction);
  if (written.outcome != SaveOutcome::kSaved) return Refused(db, change, written);
  if (jet::Status s = (*transaction)->Commit(); !s.ok()) return Failed(db, change, s);
  // The cache hears of the row only after the commit succeeded, so it never shows a change that
  // was rolled back. `undo` is not needed on this path and is dropped.
  cache.ApplyCommit(db.path(), (*transaction)->Stamps(), {written.row});
  return {SaveOutcome::kSaved, std::move(written.row), std::nullopt};
}

// Only looks up: it throws where SaveRow would return a failed result, and marks no scope as
// failed.
jet::Transaction* JoinedScope(TableCache::Parts& cache, jet::Database& db, const RecordSet* set) {
  if (cache.transactions.FindOnOtherHandle(&db))
    throw StoreError(msg::FileReplaced(QString::fromStdString(db.path())));
  OpenTransaction* open = cache.transactions.Find(&db);
  if (!open) return nullptr;
  if (!open->Joins(set)) throw StoreError(msg::TransactionOpen());
  return open->transaction;
}

}  // namespace store
