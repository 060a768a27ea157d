/*
 * Runs the saves of several record sets on one file as a single transaction. The constructor picks
 * the file from the joining sets, begins the transaction and registers it in the shared cache
 * under the database handle. Commit or Rollback takes it off again, and a scope destroyed without
 * either rolls back.
 */
#include <algorithm>
#include <cassert>

#include "jet_record_set.h"
#include "messages.h"
#include "store/data_source.h"
#include "store/store_error.h"
#include "table_cache_parts.h"

namespace store {

struct TransactionScope::Impl {
  std::shared_ptr<TableCache::Parts> cache;
  std::shared_ptr<jet::Database> db;
  std::unique_ptr<jet::Transaction> transaction;
  OpenTransaction open;
  bool finished = false;

  // Leaves the register before the undo steps run, so they no longer find an open transaction for
  // this handle.
  void Finish(bool undo) {
    finished = true;
    cache->transactions.Remove(db.get());
    if (!undo) return;
    // Newest first: steps added as A, B, C run as C, B, A, each meeting the state its own change
    // left.
    for (auto it = open.undo.rbegin(); it != open.undo.rend(); ++it) (*it)();
  }
};

TransactionScope::TransactionScope(const std::vector<RecordSet*>& joining)
    : d_(std::make_unique<Impl>()) {
  const JetRecordSet* onFile = nullptr;
  // Thrown when no set has a database; the last such set replaces this default with its own
  // reason.
  QString whyNot = msg::DatabaseNotSet();
  for (RecordSet* set : joining) {
    const auto* jetSet = dynamic_cast<const JetRecordSet*>(set);
    if (!jetSet) continue;
    if (!jetSet->database()) {
      whyNot = jetSet->whyNot();
      continue;
    }
    assert(!onFile || onFile->database()->path() == jetSet->database()->path());
    if (!onFile) onFile = jetSet;
    d_->open.joined.push_back(set);
  }
  if (!onFile) throw StoreError(whyNot);
  d_->cache = onFile->cache();
  // The handle the name leads to now: a set holding another one (a file put under the name
  // since it read its rows) is refused when it saves, and the scope then commits nothing.
  const QString path = QString::fromStdString(onFile->database()->path());
  auto db = d_->cache->Open(path);
  if (!db.ok()) throw StoreError(msg::CannotOpen(path, db.status()));
  d_->db = std::move(*db);
  if (d_->cache->transactions.Find(d_->db.get())) throw StoreError(msg::TransactionOpen());
  auto transaction = d_->db->Begin();
  if (!transaction.ok()) throw StoreError(msg::SaveFailed(transaction.status()));
  d_->transaction = std::move(*transaction);
  d_->open.transaction = d_->transaction.get();
  // Registered last, because a throw in the constructor skips the destructor and nothing would
  // remove the entry.
  d_->cache->transactions.Add(d_->db.get(), &d_->open);
}

TransactionScope::~TransactionScope() {
  if (!d_->finished) Rollback();
}

void TransactionScope::Commit() {
  if (d_->finished) return;
  if (d_->open.failed) {
    Rollback();
    throw StoreError(msg::TransactionFailed());
  }
  const jet::Status s = d_->transaction->Commit();
  if (!s.ok()) {
    d_->transaction->Rollback();
    d_->Finish(/*undo=*/true);
    throw StoreError(msg::SaveFailed(s));
  }
  d_->Finish(/*undo=*/false);
  // Finish keeps open.rows, so the committed rows can still be handed to the cache here.
  d_->cache->ApplyCommit(d_->db->path(), d_->transaction->Stamps(), d_->open.rows);
}

void TransactionScope::Rollback() {
  if (d_->finished) return;
  d_->transaction->Rollback();
  d_->Finish(/*undo=*/true);
}

}  // namespace store
