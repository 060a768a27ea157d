// Where a record set's rows come from, read no sooner than they are needed. A set over a
// whole table opens knowing only the table's stored row count; the first read of a row
// loads it: a sorted set takes the table's shared, current SnapshotView, while a set in
// storage order over a big table lists the table's row ids (no row decoded) and reads by
// id only the rows asked for, a few blocks of them kept (RowsById). A set filtered on one
// text (one item's movements) opens at once on just the rows holding it (column_rows.h).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "jet/database.h"
#include "snapshot_view.h"
#include "table_cache_parts.h"
#include "store/record_source.h"

namespace store {

// A table's rows in storage order, as its live row ids were listed at one moment: row i is
// the row with the i-th id, read by id when first asked for. Memory holds the ids (eight
// bytes a row) and the last few blocks of consecutive rows read, whatever the table holds.
// Not kept current with later saves: the set holding it keeps its own changes apart.
class RowsById {
 public:
  RowsById(std::shared_ptr<jet::Database> db, std::string table, size_t columns,
           std::vector<jet::RowId> ids);

  uint32_t size() const { return static_cast<uint32_t>(ids_.size()); }
  jet::RowId Id(uint32_t i) const { return ids_[i]; }
  // Row i's values, valid until the next call. A row another program deleted since the
  // ids were listed holds no value in any column (never another row's values), and
  // TakeGone then says so once. Fails only when the file cannot be read.
  jet::Result<const std::vector<jet::Value>*> Row(uint32_t i);
  // True once, after the first row found gone.
  bool TakeGone();

  static constexpr uint32_t kBlockRows = 32;  // rows read together, about a grid's view
  static constexpr size_t kBlocksKept = 8;

 private:
  struct Block {
    uint32_t first = 0;
    std::vector<std::vector<jet::Value>> rows;
  };

  std::shared_ptr<jet::Database> db_;
  std::string table_;
  size_t columns_;
  std::vector<jet::RowId> ids_;
  std::list<Block> blocks_;  // the one read last first
  bool gone_ = false;
  bool goneTold_ = false;
};

// What a set's first read gives: a view and its order, or rows known by id in storage
// order (byId set, view null, order every position in turn).
struct SetRows {
  std::shared_ptr<SnapshotView> view;
  std::shared_ptr<const RowOrder> order;
  std::shared_ptr<RowsById> byId;
};

// Reads what the set shows, once, at its first read of a row.
using SetRowsLoader = std::function<jet::Result<SetRows>()>;

// For an unfiltered record source whose columns exist: the cache's view of the table, or
// (storage order, at least the cache's readByIdFrom rows) the rows by id.
SetRowsLoader WholeTableLoader(std::shared_ptr<TableCache::Parts> cache,
                               std::shared_ptr<jet::Database> db, std::string table,
                               RecordSource source, uint32_t storedCount);

// A filtered record source's rows, sorted, in a view of their own; throws StoreError for a
// filter or order column the table lacks.
jet::Result<SetRows> FilteredRows(TableCache::Parts& cache, jet::Database& db,
                                  const std::string& table, const jet::TableSchema& schema,
                                  const RecordSource& source);

// The rows of a table the file does not hold yet (store/table_layouts.h, TableAddedBySave):
// none, in a view of `schema`'s columns of its own.
SetRows NoRowsYet(const jet::TableSchema& schema, const RecordSource& source);

}  // namespace store
