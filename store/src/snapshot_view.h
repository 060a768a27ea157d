// One table as the engine read it at one moment, with what record sets derive from it
// computed once and shared: each column as text, folded for "begins with", and the row
// order of every record source opened on it. While the file is unchanged the engine hands
// back the same snapshot, ViewOf hands back the same view, and re-opening costs nothing.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "jet/database.h"
#include "store/record_source.h"

namespace store {

// A column's texts in one block, for scans that touch every row: no pointer to follow per
// row, so a 100,000-row scan stays in the cache.
struct FlatTexts {
  std::vector<char16_t> chars;
  std::vector<uint32_t> start;  // row i is chars[start[i], start[i+1])

  bool BeginsWith(uint32_t i, QStringView prefix) const;
  bool Equals(uint32_t i, QStringView text) const;
};

// A record source's rows: their order and, for an unfiltered source, every table row's
// position in that order. A filtered source (one item's movements) leaves rank empty, so it
// costs what its own rows cost, not what the table holds.
struct RowOrder {
  static constexpr uint32_t kNotInSet = UINT32_MAX;
  std::vector<uint32_t> rows;
  std::vector<uint32_t> rank;
};

class SnapshotView {
 public:
  explicit SnapshotView(std::shared_ptr<const jet::TableSnapshot> snapshot);

  const jet::TableSnapshot& snapshot() const { return *snapshot_; }
  int rowCount() const { return static_cast<int>(snapshot_->rows.size()); }
  // Column ordinal by name, letter case ignored as the database does; -1 when none.
  int ColumnIndex(const QString& name) const;

  // The value of column c in every row as the screens show it ("" for no value); use
  // the snapshot's Value to tell no value from a zero-length text.
  const std::vector<QString>& Texts(int c);
  const std::vector<QString>& Folded(int c);
  // 1 where column c holds no value.
  const std::vector<uint8_t>& Nulls(int c);
  // The rows, in storage order, whose column c holds exactly `text`; built for the whole
  // column on first use, so each later filter on c costs only the rows it finds.
  const std::vector<uint32_t>& RowsHolding(int c, const QString& text);
  // Texts(c) and Folded(c) in one block each.
  const FlatTexts& FlatText(int c);
  const FlatTexts& FlatFolded(int c);

  // Indexes into snapshot().rows of the record source's set: filtered, then sorted with
  // ties in storage order. Throws StoreError for a column the table does not have.
  std::shared_ptr<const RowOrder> Order(const RecordSource& source);

 private:
  using OrderKey = std::tuple<QString, bool, QString, QString>;
  // Stable sort of row indexes on column's key; compare is three-way on two keys.
  template <class KeyOf, class Compare>
  void SortRows(std::vector<uint32_t>& rows, int column, bool descending, KeyOf keyOf,
                Compare compare) const;
  std::shared_ptr<const jet::TableSnapshot> snapshot_;
  std::vector<std::unique_ptr<std::vector<QString>>> texts_, folded_;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> nulls_;
  std::vector<std::unique_ptr<FlatTexts>> flatTexts_, flatFolded_;
  std::map<int, QHash<QString, std::vector<uint32_t>>> rowsByText_;
  std::map<OrderKey, std::shared_ptr<const RowOrder>> orders_;
};

// The shared view of `snapshot`: the cached one when the engine returned the same snapshot
// for this file and table as last time, a fresh one (replacing it) otherwise.
std::shared_ptr<SnapshotView> ViewOf(const std::string& path, const std::string& table,
                                     std::shared_ptr<const jet::TableSnapshot> snapshot);

}  // namespace store
