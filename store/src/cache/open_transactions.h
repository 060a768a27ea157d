// The transaction a TransactionScope holds open on each database handle, kept by the
// TableCache. The sets the scope named save into it instead of committing alone (another
// set's save is refused while it is open); on rollback the undo steps they left restore
// their own view of the rows.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "jet/database.h"
#include "table_views.h"

namespace store {

class RecordSet;

struct OpenTransaction {
  jet::Transaction* transaction = nullptr;
  std::vector<const RecordSet*> joined;     // the sets the scope named: theirs alone go in
  bool failed = false;                      // a change was refused: Commit must not run
  std::vector<std::function<void()>> undo;  // run in reverse order on rollback
  std::vector<CommittedRow> rows;           // applied to the shared views at commit

  bool Joins(const RecordSet* set) const {
    return std::find(joined.begin(), joined.end(), set) != joined.end();
  }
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
