// What this program keeps of its data files between reads, and what is open on them, in one
// object: whoever opens the data sources (the screen host, a test) makes it and hands it to
// each DataSource, which hands it on to its record sets and to a TransactionScope over its
// file. Nothing of it is process-wide: two caches share nothing, so tests start clean.
// It holds, per file:
//   - each table's SnapshotView (texts, folded texts, every record source's order) with the
//     file stamp it is current with; read again only when the file's stamp differs;
//   - the text → rows maps of a filtered column, for a file without an index on it;
//   - the TransactionScope open on each database handle;
//   - every record set opened through it, so that a failed handler drops their pending
//     AddNew/Edit (CancelAllPendingUpdates);
//   - the opener of database files.
// What a commit of this program does to the caches, in order:
//   1. the rows change inside one engine transaction: a set's own, or the open scope's that
//      the set joined;
//   2. the engine commits; Transaction::Stamps() gives the file's stamp as the transaction
//      found it under the lock and as the commit left it;
//   3. every view of the file current at the found stamp takes the committed rows in place
//      (texts, folded texts, text → rows, every cached order) and moves to the left stamp;
//      a view of another stamp (another program wrote first) is dropped, to be read again;
//   4. the column maps of the file follow the same rule;
//   5. the sets that saved keep showing their own rows until re-opened; a scope rolled back
//      instead runs their undo steps, newest first, and steps 3 and 4 do not happen.
// The parts live as long as the last data source, set or scope that uses them: a set held
// past a Refresh (or past its owner) stays readable.
#pragma once

#include <cstdint>
#include <memory>

#include "store/database_opener.h"

namespace store {

class TableCache {
 public:
  // An empty opener opens files through the engine.
  explicit TableCache(DatabaseOpener opener = {});
  ~TableCache();
  TableCache(const TableCache&) = delete;
  TableCache& operator=(const TableCache&) = delete;

  // Files opened from now on go through `opener` (empty: the engine's own).
  void SetOpener(DatabaseOpener opener);
  // Drops the pending AddNew/Edit of every record set opened through this cache (after a
  // failed handler: nothing half-written stays pending into the next one).
  void CancelAllPendingUpdates();
  // A set in storage order over a table of at least `rows` rows reads its rows by id
  // (4,096 unless changed; tests make it small).
  void SetReadByIdFrom(uint32_t rows);

  struct Parts;  // the store's own, in its cache layer (table_cache_parts.h)
  const std::shared_ptr<Parts>& parts() const { return parts_; }

 private:
  std::shared_ptr<Parts> parts_;
};

}  // namespace store
