// Where a record set's rows come from, read no sooner than they are needed. A set over a
// whole table opens knowing only the table's stored row count; the first read of a row
// loads it: a sorted set takes the table's shared, current SnapshotView, while a set in
// storage order over a big table reads only the rows up to the one asked for (and twice as
// many each time it must read further, keeping the rows it read). A set filtered on one text (one
// item's movements) opens at once on just the rows holding it (column_rows.h).
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "jet/database.h"
#include "snapshot_view.h"
#include "store/record_source.h"

namespace store {

struct SetRows {
  std::shared_ptr<SnapshotView> view;
  std::shared_ptr<const RowOrder> order;
  bool complete = true;  // false: only the table's first rows, in storage order
};

// Rows for at least the positions [0, atLeast); every row when atLeast < 0. `loaded` is the
// view an earlier call gave that was not complete: its rows keep their places, and rows
// read further come after them, so positions the set handed out never change.
using SetRowsLoader = std::function<jet::Result<SetRows>(int atLeast, const SnapshotView* loaded)>;

// A storage-order set over a table of at least this many rows reads it in part.
uint32_t PartReadFrom();
void SetPartReadFromForTesting(uint32_t rows);

// For an unfiltered record source whose columns exist.
SetRowsLoader WholeTableLoader(std::shared_ptr<jet::Database> db, std::string table,
                               RecordSource source, uint32_t storedCount);

// A filtered record source's rows, sorted, in a view of their own; throws StoreError for a
// filter or order column the table lacks.
jet::Result<SetRows> FilteredRows(jet::Database& db, const std::string& table,
                                  const jet::TableSchema& schema, const RecordSource& source);

}  // namespace store
