// One table as the engine read it at one moment, kept current with this program's own saves,
// and what record sets derive from it computed once and shared: each column as text, folded
// for "begins with", and the row order of every record source opened on it. A committed
// insert, edit or delete is applied in place (an insert goes into each order by binary
// search); row indexes never move, so the sets opened earlier keep reading what they read.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "folded_order.h"
#include "jet/database.h"
#include "store/record_source.h"

namespace store {

// A column's texts in one block, for scans that touch every row: no pointer to follow per
// row, so a 100,000-row scan stays in the cache. A changed row's text goes to the end of
// the block.
struct FlatTexts {
  std::vector<char16_t> chars;
  std::vector<uint32_t> begin, end;  // row i is chars[begin[i], end[i])

  void Set(uint32_t i, const QString& text);
  std::u16string_view At(uint32_t i) const { return {chars.data() + begin[i], end[i] - begin[i]}; }
  bool BeginsWith(uint32_t i, QStringView prefix) const;
  bool Equals(uint32_t i, QStringView text) const;
};

// A record source's rows: their order and, for an unfiltered source, every table row's
// position in that order. A filtered source (one item's movements) leaves rank empty, so it
// costs what its own rows cost, not what the table holds.
// `foldedSorted` names the column whose folded texts stand sorted along `rows` in the
// FoldedOrder (no value counting as ""), as the view last checked at its change `checkedAt`;
// -1 when that is not known. A begins-with find on that column is then a binary search.
struct RowOrder {
  static constexpr uint32_t kNotInSet = UINT32_MAX;
  std::vector<uint32_t> rows;
  std::vector<uint32_t> rank;
  int foldedSorted = -1;
  uint64_t checkedAt = 0;
};

// Column ordinal by name, letter case ignored as the database does; -1 when none.
int ColumnIndexIn(const std::vector<jet::Column>& columns, const QString& name);

class SnapshotView {
 public:
  explicit SnapshotView(std::shared_ptr<const jet::TableSnapshot> snapshot);

  const std::vector<jet::Column>& columns() const { return snapshot_->schema.columns; }
  // The rows as read, before any change applied to the view.
  const std::shared_ptr<const jet::TableSnapshot>& snapshot() const { return snapshot_; }
  // Rows ever held, the deleted ones included: indexes stay valid for as long as the view.
  int rowCount() const { return static_cast<int>(ids_.size()); }
  const std::vector<jet::Value>& Row(uint32_t i) const {
    if (!replaced_.empty()) {
      if (const auto it = replaced_.find(i); it != replaced_.end()) return it->second;
    }
    return i < snapshot_->rows.size() ? snapshot_->rows[i] : added_[i - snapshot_->rows.size()];
  }
  bool IsDeleted(uint32_t i) const { return !deleted_.empty() && deleted_[i]; }
  jet::RowId Id(uint32_t i) const { return ids_[i]; }
  // The file's stamp the rows are current with.
  const jet::FileStamp& stamp() const { return stamp_; }
  void setStamp(const jet::FileStamp& stamp) { stamp_ = stamp; }
  int ColumnIndex(const QString& name) const { return ColumnIndexIn(columns(), name); }

  // The value of column c in every row as the screens show it ("" for no value); use
  // Row to tell no value from a zero-length text.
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

  // Indexes of the record source's set: filtered, then sorted with ties in storage order.
  // Throws StoreError for a column the table does not have.
  std::shared_ptr<const RowOrder> Order(const RecordSource& source);

  // Position in `order` of the first row whose column c's folded text begins with `folded`
  // (not empty), -1 when none: a binary search, when the view knows c's folded texts to
  // stand sorted along the order as its rows are now. nullopt when it does not (another
  // column's order, a descending or number order, texts whose Turkish order is not their
  // letter-by-letter order, such as accents the fold keeps, or an order a later change of
  // the view left behind): the caller scans.
  std::optional<int> FindBeginning(const RowOrder& order, int c, std::u16string_view folded);

  // A row this program committed. Each cached column and order takes it in place; orders
  // are replaced by changed copies, so a set holding the old one sees no change.
  void ApplyInsert(jet::RowId id, std::vector<jet::Value> values);
  void ApplyUpdate(jet::RowId id, std::vector<jet::Value> values);
  void ApplyDelete(jet::RowId id);

 private:
  using OrderKey = std::tuple<QString, bool, QString, QString>;
  // Stable sort of row indexes on column's key; compare is three-way on two keys.
  template <class KeyOf, class Compare>
  void SortRows(std::vector<uint32_t>& rows, int column, bool descending, KeyOf keyOf,
                Compare compare) const;
  // Three-way order of rows a and b in the order `key` (ties by storage order).
  int CompareInOrder(const OrderKey& key, uint32_t a, uint32_t b);
  bool BelongsTo(const OrderKey& key, uint32_t i);
  // Row i's cached texts, nulls and text → rows maps brought up to its values.
  void Recompute(uint32_t i);
  void Unindex(uint32_t i);
  // Takes row i out of every order, or puts it in where it belongs.
  void RemoveFromOrders(uint32_t i);
  void InsertIntoOrders(uint32_t i);
  // The index of a live row by its id; -1 when none.
  int64_t IndexOf(jet::RowId id);
  // Whether row a's folded text in column c comes no later than row b's (FoldedOrder).
  bool FoldedInOrder(int c, uint32_t a, uint32_t b);
  // The column whose folded texts stand sorted along `order` (one pass); -1 when none does,
  // or its texts are not folded yet.
  int FoldedSortedColumn(const OrderKey& key, const RowOrder& order);
  // Column c's texts were just folded: the orders on c made before are checked now.
  void CheckOrdersOn(int c);
  // A mark of the last change or the one before (an update takes a row out, then in).
  bool StillChecked(const RowOrder& order) const {
    return order.foldedSorted >= 0 && order.checkedAt + 1 >= changes_;
  }
  // After row i went in at `pos` of `order`: the mark stays only while its neighbours
  // keep the folded texts sorted.
  void KeepFoldedOrder(RowOrder& order, uint32_t pos);

  std::shared_ptr<const jet::TableSnapshot> snapshot_;
  std::vector<jet::RowId> ids_;
  std::vector<std::vector<jet::Value>> added_;            // rows past the snapshot's
  std::map<uint32_t, std::vector<jet::Value>> replaced_;  // edited snapshot rows
  std::vector<uint8_t> deleted_;
  std::unordered_map<uint64_t, uint32_t> indexOf_;  // by RowKey; built on the first change
  jet::FileStamp stamp_;
  uint64_t changes_ = 0;  // this program's changes applied, for RowOrder::checkedAt
  FoldedOrder foldedOrder_;
  std::vector<std::unique_ptr<std::vector<QString>>> texts_, folded_;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> nulls_;
  std::vector<std::unique_ptr<FlatTexts>> flatTexts_, flatFolded_;
  std::map<int, QHash<QString, std::vector<uint32_t>>> rowsByText_;
  std::map<OrderKey, std::shared_ptr<const RowOrder>> orders_;
};

}  // namespace store
