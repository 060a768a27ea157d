/*
 * Keeps one process-wide map from database handle to its open transaction, searched by handle or
 * by file path. The map doesn't own the transactions, so each must be unregistered before it is
 * destroyed.
 */
#include "transaction_registry.h"

#include <map>

namespace store {
namespace {

std::map<const jet::Database*, OpenTransaction*>& Open() {
  static std::map<const jet::Database*, OpenTransaction*> open;
  return open;
}

}  // namespace

OpenTransaction* FindOpenTransaction(const jet::Database* db) {
  const auto it = Open().find(db);
  return it == Open().end() ? nullptr : it->second;
}

OpenTransaction* FindOpenTransactionOnOtherHandle(const jet::Database* db) {
  for (const auto& [open, transaction] : Open()) {
    if (open != db && open->path() == db->path()) return transaction;
  }
  return nullptr;
}

bool RegisterOpenTransaction(const jet::Database* db, OpenTransaction* t) {
  // An existing entry for db is left as it was.
  return Open().emplace(db, t).second;
}

void UnregisterOpenTransaction(const jet::Database* db) { Open().erase(db); }

}  // namespace store
