/*
 * Keeps one open transaction per database handle as plain pointers, owning neither, so an entry
 * must be removed before either is gone.
 */
#include "open_transactions.h"

namespace store {

OpenTransaction* OpenTransactions::Find(const jet::Database* db) const {
  const auto it = open_.find(db);
  return it == open_.end() ? nullptr : it->second;
}

OpenTransaction* OpenTransactions::FindOnOtherHandle(const jet::Database* db) const {
  for (const auto& [open, transaction] : open_) {
    if (open != db && open->path() == db->path()) return transaction;
  }
  return nullptr;
}

bool OpenTransactions::Add(const jet::Database* db, OpenTransaction* t) {
  // emplace leaves an existing entry alone, so the first transaction stays registered.
  return open_.emplace(db, t).second;
}

void OpenTransactions::Remove(const jet::Database* db) { open_.erase(db); }

}  // namespace store
