/*
 * Supplies the rows behind a record set in one of three ways: the shared view of a table, a list
 * of row ids read in blocks, or a private view holding just the filtered rows. WholeTableLoader
 * postpones its choice until the returned function runs, while FilteredRows reads immediately and
 * repeats if the file changes meanwhile. Each way yields a SetRows with an order and either a view
 * or a RowsById.
 */
#include "set_rows.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "messages.h"
#include "store/store_error.h"

namespace store {
RowsById::RowsById(std::shared_ptr<jet::Database> db, std::string table, size_t columns,
                   std::vector<jet::RowId> ids)
    : db_(std::move(db)), table_(std::move(table)), columns_(columns), ids_(std::move(ids)) {}

// Finds the block holding row i, reading it if it is not kept, and moves it to the front. The
// pointer leads into that block, which a later call may drop.
jet::Result<const std::vector<jet::Value>*> RowsById::Row(uint32_t i) {
  // Row 70 falls in the block starting at 70 - 70 % 32 = 64, at offset 6. In a table of 80 rows
  // that block ends at 80 instead of 96.
  const uint32_t first = i - i % kBlockRows;
  auto block = std::find_if(blocks_.begin(), blocks_.end(),
                            [&](const Block& b) { return b.first == first; });
  if (block == blocks_.end()) {
    Block read{first, {}};
    const uint32_t end = std::min<uint32_t>(first + kBlockRows, size());
    read.rows.reserve(end - first);
    for (uint32_t at = first; at < end; ++at) {
      auto row = db_->ReadRow(table_, ids_[at]);
      if (!row.ok() && row.status().code() == jet::Code::kNotFound) {
        // Deleted by another program (or it never held this row): nothing of another row.
        gone_ = true;
        // The blank row keeps its place in the block; skipping it would shift the later rows,
        // which are found by their offset from `first`.
        read.rows.emplace_back(columns_, jet::Value(jet::Null{}));
        continue;
      }
      // Returning before the block is stored leaves no partial block behind, so the next call
      // reads it again.
      if (!row.ok()) return row.status();
      read.rows.push_back(std::move(*row));
    }
    // Dropping the block used longest ago before adding one holds the list to 8 blocks, at most
    // 256 rows.
    if (blocks_.size() >= kBlocksKept) blocks_.pop_back();
    blocks_.push_front(std::move(read));
    block = blocks_.begin();
  } else if (block != blocks_.begin()) {
    // Splicing relinks the node without copying its rows, and `block` stays valid for the return.
    blocks_.splice(blocks_.begin(), blocks_, block);
  }
  return &block->rows[i - first];
}

bool RowsById::TakeGone() {
  if (!gone_ || goneTold_) return false;
  goneTold_ = true;
  return true;
}

SetRowsLoader WholeTableLoader(std::shared_ptr<TableCache::Parts> cache,
                               std::shared_ptr<jet::Database> db, std::string table,
                               RecordSource source, uint32_t storedCount) {
  // Captures by value, so the loader keeps the cache and database alive however long the set waits
  // before its first read.
  return [=]() -> jet::Result<SetRows> {
    if (source.orderBy.isEmpty() && storedCount >= cache->readByIdFrom) {
      JET_ASSIGN_OR_RETURN(const jet::TableSchema schema, db->Schema(table));
      JET_ASSIGN_OR_RETURN(std::vector<jet::RowId> ids, db->RowIds(table));
      auto order = std::make_shared<RowOrder>();
      // Sized before `ids` is moved into RowsById below. The rank stays empty, as positions and
      // row indexes are the same here.
      order->rows.resize(ids.size());
      std::iota(order->rows.begin(), order->rows.end(), 0u);
      auto byId = std::make_shared<RowsById>(db, table, schema.columns.size(), std::move(ids));
      return SetRows{nullptr, std::move(order), std::move(byId)};
    }
    JET_ASSIGN_OR_RETURN(auto view, cache->views.Current(*db, table));
    auto order = view->Order(source);
    return SetRows{std::move(view), std::move(order), nullptr};
  };
}

namespace {

// A set's rows in a view of their own (the rows of one filter value, or none yet), in the
// record source's order; the filter is what chose the rows, so it takes no part in the order.
SetRows OwnView(std::shared_ptr<jet::TableSnapshot> snapshot, const RecordSource& source) {
  auto view = std::make_shared<SnapshotView>(std::move(snapshot));
  RecordSource sorted = source;
  // With the filter left in, the view would look for the filter value again and make an order
  // without ranks.
  sorted.filterColumn.clear();
  sorted.filterValue.clear();
  auto order = view->Order(sorted);
  return SetRows{std::move(view), std::move(order), nullptr};
}

}  // namespace

jet::Result<SetRows> FilteredRows(TableCache::Parts& cache, jet::Database& db,
                                  const std::string& table, const jet::TableSchema& schema,
                                  const RecordSource& source) {
  const std::vector<jet::Column>& columns = schema.columns;
  const int column = ColumnIndexIn(columns, source.filterColumn);
  if (column < 0) throw StoreError(msg::UnknownColumn(source.filterColumn));
  // Another program may write between finding the rows and reading them; read again then.
  for (int attempt = 0;; ++attempt) {
    auto snapshot = std::make_shared<jet::TableSnapshot>();
    snapshot->schema = schema;
    // Taken before the ids are looked up and compared with a second stamp after the rows are read,
    // so a write anywhere between the two is noticed.
    JET_ASSIGN_OR_RETURN(snapshot->stamp, db.Stamp());
    JET_ASSIGN_OR_RETURN(const auto ids, cache.columnRows.RowIdsHolding(db, table, columns, column,
                                                                        source.filterValue));
    bool gone = false;
    JET_ASSIGN_OR_RETURN(auto rows, db.ReadRowsById(table, ids));  // one lock for them all
    for (size_t i = 0; i < ids.size() && !gone; ++i) {
      gone = !rows[i];
      if (gone) break;
      snapshot->ids.push_back(ids[i]);
      snapshot->rows.push_back(std::move(*rows[i]));
    }
    JET_ASSIGN_OR_RETURN(const jet::FileStamp after, db.Stamp());
    // A missing row shows that the remembered ids are out of date; they are forgotten so the next
    // attempt does not start from them.
    if (gone) cache.columnRows.Forget(db.path());
    const bool changed = gone || after != snapshot->stamp;
    if (changed && attempt < 2) continue;
    if (changed) return jet::Status::Busy("the file kept changing while it was read");
    return OwnView(std::move(snapshot), source);
  }
}

// Sorting no rows still checks the order column, so a name the schema lacks throws here too.
SetRows NoRowsYet(const jet::TableSchema& schema, const RecordSource& source) {
  auto snapshot = std::make_shared<jet::TableSnapshot>();
  snapshot->schema = schema;
  return OwnView(std::move(snapshot), source);
}

}  // namespace store
