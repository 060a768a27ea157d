// The transaction a TransactionScope holds open on each database handle, kept by the
// TableCache. The sets a scope names save into it instead of committing alone; on rollback
// the undo steps they left restore their own view of the rows.
#pragma once

#include <functional>
#include <map>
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

class OpenTransactions {
 public:
  OpenTransaction* Find(const jet::Database* db) const;
  // The transaction open on another handle of db's file name, if any: a handle of its own
  // is given only to a file put under the name since db's rows were read (a compact's
  // copy), so a save by db's row ids must not go there, nor commit beside it alone.
  OpenTransaction* FindOnOtherHandle(const jet::Database* db) const;
  // False when db already has one open.
  bool Add(const jet::Database* db, OpenTransaction* t);
  void Remove(const jet::Database* db);

 private:
  std::map<const jet::Database*, OpenTransaction*> open_;
};

}  // namespace store
