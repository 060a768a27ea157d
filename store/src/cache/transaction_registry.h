// The transaction a TransactionScope holds open on one database. Record sets of that file
// find it here, so their saves join it instead of committing alone; on rollback the undo
// steps they left restore their own view of the rows.
#pragma once

#include <functional>
#include <vector>

#include "jet/database.h"
#include "table_views.h"

namespace store {

struct OpenTransaction {
  jet::Transaction* transaction = nullptr;
  bool failed = false;                      // a change was refused: Commit must not run
  std::vector<std::function<void()>> undo;  // run in reverse order on rollback
  std::vector<CommittedRow> rows;           // applied to the shared views at commit
};

OpenTransaction* FindOpenTransaction(const jet::Database* db);
// The transaction open on another handle of db's file name, if any: a handle of its own is
// given only to a file put under the name since db's rows were read (a compact's copy), so
// a save by db's row ids must not go there, nor commit beside it alone.
OpenTransaction* FindOpenTransactionOnOtherHandle(const jet::Database* db);
// False when db already has one open.
bool RegisterOpenTransaction(const jet::Database* db, OpenTransaction* t);
void UnregisterOpenTransaction(const jet::Database* db);

}  // namespace store
