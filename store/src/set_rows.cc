/*
 * Builds the view and row order that a record set shows. A loader from WholeTableLoader either
 * takes the table's current view or has MoreRows scan in storage order up to a limit, extending
 * what an earlier call returned. FilteredRows finds the ids holding one text and reads just those
 * rows, starting over if the file changes meanwhile. Engine failures come back as a Status, while
 * an unknown filter column throws StoreError.
 */
#include "set_rows.h"

#include <cstdint>
#include <unordered_set>

#include "column_rows.h"
#include "messages.h"
#include "store/store_error.h"
#include "table_views.h"

namespace store {
namespace {

uint32_t partReadFrom = 4096;

// The rows of `loaded` and the table's next rows in storage order, `count` in all (every
// row when count < 0), in a view of their own: it is not kept current with later saves; the
// set holding it keeps its own changes apart, and the rows it deleted are not read again.
jet::Result<SetRows> MoreRows(jet::Database& db, const std::string& table,
                              const SnapshotView* loaded, int count) {
  auto snapshot = std::make_shared<jet::TableSnapshot>();
  std::unordered_set<uint64_t> seen;
  if (loaded) {
    *snapshot = *loaded->snapshot();
    for (const jet::RowId id : snapshot->ids) seen.insert(uint64_t{id.page} << 16 | id.slot);
  } else {
    JET_ASSIGN_OR_RETURN(snapshot->schema, db.Schema(table));
  }
  JET_ASSIGN_OR_RETURN(snapshot->stamp, db.Stamp());
  // The limit includes rows already loaded: with 100 loaded and a count of 200, the scan adds at
  // most 100.
  const size_t limit = count < 0 ? SIZE_MAX : static_cast<size_t>(count);
  bool more = false;
  const jet::Status s =
      db.Scan(table, [&](jet::RowId id, std::vector<jet::Value>& row) -> jet::Result<bool> {
        if (!seen.empty() && seen.contains(uint64_t{id.page} << 16 | id.slot)) return true;
        // The scan stops only on meeting a row beyond the limit, so a table of exactly `limit`
        // rows still counts as complete.
        if (snapshot->ids.size() >= limit) {
          more = true;
          return false;
        }
        snapshot->ids.push_back(id);
        snapshot->rows.push_back(std::move(row));
        return true;
      });
  if (!s.ok()) return s;
  auto view = std::make_shared<SnapshotView>(std::move(snapshot));
  auto order = view->Order(RecordSource::Table(QString::fromStdString(table)));
  return SetRows{std::move(view), std::move(order), !more};
}

}  // namespace

uint32_t PartReadFrom() { return partReadFrom; }
void SetPartReadFromForTesting(uint32_t rows) { partReadFrom = rows; }

SetRowsLoader WholeTableLoader(std::shared_ptr<jet::Database> db, std::string table,
                               RecordSource source, uint32_t storedCount) {
  return [=](int atLeast, const SnapshotView* loaded) -> jet::Result<SetRows> {
    // A loaded view means an earlier call read in part, so this one carries on from it whatever
    // the threshold. Otherwise, at the default 4096, a table stored with 4095 rows takes the
    // shared view and one with 4096 is read in part. A sorted set needs all the rows before it can
    // place the first.
    if (loaded || (source.orderBy.isEmpty() && storedCount >= partReadFrom)) {
      return MoreRows(*db, table, loaded, atLeast);
    }
    JET_ASSIGN_OR_RETURN(auto view, CurrentView(*db, table));
    auto order = view->Order(source);
    return SetRows{std::move(view), std::move(order), true};
  };
}

jet::Result<SetRows> FilteredRows(jet::Database& db, const std::string& table,
                                  const jet::TableSchema& schema, const RecordSource& source) {
  const std::vector<jet::Column>& columns = schema.columns;
  const int column = ColumnIndexIn(columns, source.filterColumn);
  if (column < 0) throw StoreError(msg::UnknownColumn(source.filterColumn));
  // Another program may write between finding the rows and reading them; read again then.
  for (int attempt = 0;; ++attempt) {
    auto snapshot = std::make_shared<jet::TableSnapshot>();
    snapshot->schema = schema;
    // Taken before the ids are looked up, so a write at any point during the reads shows as a
    // different stamp afterwards.
    JET_ASSIGN_OR_RETURN(snapshot->stamp, db.Stamp());
    JET_ASSIGN_OR_RETURN(const auto ids,
                         RowIdsHolding(db, table, columns, column, source.filterValue));
    bool gone = false;
    for (const jet::RowId id : ids) {
      auto row = db.ReadRow(table, id);
      // An id whose row no longer exists means the ids are out of date, so the pass is dropped
      // rather than the row skipped.
      if (!row.ok() && row.status().code() == jet::Code::kNotFound) {
        gone = true;
        break;
      }
      if (!row.ok()) return row.status();
      snapshot->ids.push_back(id);
      snapshot->rows.push_back(std::move(*row));
    }
    JET_ASSIGN_OR_RETURN(const jet::FileStamp after, db.Stamp());
    // Without this, the next attempt could be given the same outdated ids.
    if (gone) ForgetColumnRows(db.path());
    const bool changed = gone || after != snapshot->stamp;
    // Attempts 0 and 1 may retry; a change during the third pass returns Busy.
    if (changed && attempt < 2) continue;
    if (changed) return jet::Status::Busy("the file kept changing while it was read");
    auto view = std::make_shared<SnapshotView>(std::move(snapshot));
    RecordSource sorted = source;
    // The snapshot holds only matching rows, so the order needs no filter. With the filter column
    // empty, Order also fills in each row's rank.
    sorted.filterColumn.clear();
    sorted.filterValue.clear();
    auto order = view->Order(sorted);
    return SetRows{std::move(view), std::move(order), true};
  }
}

}  // namespace store
