// The row orders of a SnapshotView: sorted once when a record source first asks, then kept
// in order by binary-search inserts as this program's committed rows arrive; and the
// begins-with find that binary-searches an order whose folded texts stand sorted in it.
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

#include "messages.h"
#include "snapshot_view.h"
#include "store/store_error.h"
#include "turkish_text.h"
#include "value_convert.h"

namespace store {
namespace {

// Movement filters make one order per stock code touched; keep the cache bounded.
constexpr size_t kMaxOrders = 64;

// A number for ordering non-text columns; dates and money order by their value too.
double OrderNumber(const jet::Value& v) {
  if (const auto* d = std::get_if<jet::DateTime>(&v)) return d->days;
  return ToVariant(v).toDouble();
}

int ThreeWay(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Where two rows stand in an order of one column: no value comes first going up and last
// going down, as the database orders it; `compareValues` runs only when both have one.
template <class CompareValues>
int ColumnOrder(bool nullA, bool nullB, bool descending, CompareValues compareValues) {
  const int r = nullA || nullB ? int(nullB) - int(nullA) : compareValues();
  return descending ? -r : r;
}

// The order to change: itself when only the view holds it (the copy an earlier step of the
// same change made), else a copy, so that the sets holding it keep what they showed. Every
// order is made as a non-const RowOrder, so changing it through the const pointer is sound.
RowOrder& Writable(std::shared_ptr<const RowOrder>& shared) {
  if (shared.use_count() != 1) shared = std::make_shared<RowOrder>(*shared);
  return const_cast<RowOrder&>(*shared);
}

}  // namespace

template <class KeyOf, class Compare>
void SnapshotView::SortRows(std::vector<uint32_t>& rows, int column, bool descending, KeyOf keyOf,
                            Compare compare) const {
  using Key = decltype(keyOf(0u));
  std::vector<std::pair<uint32_t, Key>> keyed;
  keyed.reserve(rows.size());
  for (uint32_t i : rows) keyed.emplace_back(i, keyOf(i));
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    return ColumnOrder(jet::IsNull(Row(a.first)[column]), jet::IsNull(Row(b.first)[column]),
                       descending, [&] { return compare(a.second, b.second); }) < 0;
  });
  for (size_t k = 0; k < keyed.size(); ++k) rows[k] = keyed[k].first;
}

std::shared_ptr<const RowOrder> SnapshotView::Order(const RecordSource& source) {
  const OrderKey key{source.orderBy, source.descending, source.filterColumn, source.filterValue};
  if (auto it = orders_.find(key); it != orders_.end()) return it->second;

  std::vector<uint32_t> rows;
  if (source.filterColumn.isEmpty()) {
    rows.reserve(ids_.size());
    for (uint32_t i = 0; i < ids_.size(); ++i) {
      if (!IsDeleted(i)) rows.push_back(i);
    }
  } else {
    const int fc = ColumnIndex(source.filterColumn);
    if (fc < 0) throw StoreError(msg::UnknownColumn(source.filterColumn));
    rows = RowsHolding(fc, source.filterValue);
  }

  if (!source.orderBy.isEmpty()) {
    const int oc = ColumnIndex(source.orderBy);
    if (oc < 0) throw StoreError(msg::UnknownColumn(source.orderBy));
    // No value sorts first, as the database orders it; ties keep storage order.
    if (jet::HoldsText(columns()[oc].type)) {
      const auto& texts = Texts(oc);
      SortRows(
          rows, oc, source.descending, [&](uint32_t i) { return TurkishSortKey(texts[i]); },
          [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); });
    } else {
      SortRows(
          rows, oc, source.descending, [&](uint32_t i) { return OrderNumber(Row(i)[oc]); },
          ThreeWay);
    }
  }
  if (orders_.size() >= kMaxOrders) orders_.clear();
  auto made = std::make_shared<RowOrder>();
  if (source.filterColumn.isEmpty()) {
    made->rank.assign(ids_.size(), RowOrder::kNotInSet);
    for (uint32_t p = 0; p < rows.size(); ++p) made->rank[rows[p]] = p;
  }
  made->rows = std::move(rows);
  made->foldedSorted = FoldedSortedColumn(key, *made);
  made->checkedAt = changes_;
  std::shared_ptr<const RowOrder> order = std::move(made);
  orders_.emplace(key, order);
  return order;
}

// ---- the begins-with find ----

bool SnapshotView::FoldedInOrder(int c, uint32_t a, uint32_t b) {
  const FlatTexts& folded = *flatFolded_[c];
  return foldedOrder_.Compare(folded.At(a), folded.At(b)) <= 0;
}

int SnapshotView::FoldedSortedColumn(const OrderKey& key, const RowOrder& order) {
  const auto& [orderBy, descending, filterColumn, filterValue] = key;
  const int c = orderBy.isEmpty() ? -1 : ColumnIndex(orderBy);
  // Turkish order sorts a text column's texts; their folded texts mostly keep that order
  // letter by letter, which is checked here rather than assumed.
  if (c < 0 || descending || !jet::HoldsText(columns()[c].type) || !flatFolded_[c]) return -1;
  for (size_t p = 1; p < order.rows.size(); ++p) {
    if (!FoldedInOrder(c, order.rows[p - 1], order.rows[p])) return -1;
  }
  return c;
}

void SnapshotView::CheckOrdersOn(int c) {
  for (auto& [key, shared] : orders_) {
    if (ColumnIndex(std::get<0>(key)) != c) continue;
    if (const int sorted = FoldedSortedColumn(key, *shared); sorted >= 0) {
      RowOrder& order = Writable(shared);
      order.foldedSorted = sorted;
      order.checkedAt = changes_;
    }
  }
}

void SnapshotView::KeepFoldedOrder(RowOrder& order, uint32_t pos) {
  if (!StillChecked(order)) return;
  const int c = order.foldedSorted;
  const auto& rows = order.rows;
  const bool sorted = (pos == 0 || FoldedInOrder(c, rows[pos - 1], rows[pos])) &&
                      (pos + 1 == rows.size() || FoldedInOrder(c, rows[pos], rows[pos + 1]));
  if (sorted) {
    order.checkedAt = changes_;
  } else {
    order.foldedSorted = -1;
  }
}

std::optional<int> SnapshotView::FindBeginning(const RowOrder& order, int c,
                                               std::u16string_view folded) {
  if (folded.empty() || order.foldedSorted != c || order.checkedAt != changes_) {
    return std::nullopt;
  }
  // Every text beginning with `folded` comes after `folded` itself and before any later
  // text that does not begin with it, so the matches stand together from the first row
  // that does not come before `folded`. No value folds to "", which comes first.
  const FlatTexts& texts = FlatFolded(c);
  const auto at = std::partition_point(order.rows.begin(), order.rows.end(), [&](uint32_t i) {
    return foldedOrder_.Compare(texts.At(i), folded) < 0;
  });
  if (at == order.rows.end() || Nulls(c)[*at] || !texts.At(*at).starts_with(folded)) return -1;
  return static_cast<int>(at - order.rows.begin());
}

bool SnapshotView::BelongsTo(const OrderKey& key, uint32_t i) {
  const auto& [orderBy, descending, filterColumn, filterValue] = key;
  if (filterColumn.isEmpty()) return true;
  const int fc = ColumnIndex(filterColumn);
  return fc >= 0 && !jet::IsNull(Row(i)[fc]) && Texts(fc)[i] == filterValue;
}

int SnapshotView::CompareInOrder(const OrderKey& key, uint32_t a, uint32_t b) {
  const auto& [orderBy, descending, filterColumn, filterValue] = key;
  const int oc = orderBy.isEmpty() ? -1 : ColumnIndex(orderBy);
  int r = 0;
  if (oc >= 0) {
    const jet::Value& va = Row(a)[oc];
    const jet::Value& vb = Row(b)[oc];
    // One comparison per step of a binary search: the collator compares the two texts
    // directly rather than making a sort key of each.
    r = ColumnOrder(jet::IsNull(va), jet::IsNull(vb), descending, [&] {
      return jet::HoldsText(columns()[oc].type) ? TurkishCompare(Texts(oc)[a], Texts(oc)[b])
                                                : ThreeWay(OrderNumber(va), OrderNumber(vb));
    });
  }
  return r != 0 ? r : (a < b ? -1 : (b < a ? 1 : 0));  // ties keep storage order
}

void SnapshotView::RemoveFromOrders(uint32_t i) {
  for (auto& [key, shared] : orders_) {
    const RowOrder& old = *shared;
    const bool ranked = !old.rank.empty();
    uint32_t pos = RowOrder::kNotInSet;
    if (ranked) {
      pos = i < old.rank.size() ? old.rank[i] : RowOrder::kNotInSet;
    } else if (const auto it = std::find(old.rows.begin(), old.rows.end(), i);
               it != old.rows.end()) {
      pos = static_cast<uint32_t>(it - old.rows.begin());
    }
    if (pos == RowOrder::kNotInSet) continue;
    RowOrder& made = Writable(shared);
    made.rows.erase(made.rows.begin() + pos);
    if (StillChecked(made)) made.checkedAt = changes_;  // taking a row out keeps the rest sorted
    if (ranked) {
      made.rank[i] = RowOrder::kNotInSet;
      for (uint32_t p = pos; p < made.rows.size(); ++p) made.rank[made.rows[p]] = p;
    }
  }
}

void SnapshotView::InsertIntoOrders(uint32_t i) {
  for (auto& [key, shared] : orders_) {
    const RowOrder& old = *shared;
    const bool ranked = !old.rank.empty() || std::get<2>(key).isEmpty();
    if (!BelongsTo(key, i)) {
      if (ranked && old.rank.size() < ids_.size()) {
        Writable(shared).rank.resize(ids_.size(), RowOrder::kNotInSet);
      }
      continue;
    }
    // The first row that comes after row i.
    const auto at = std::partition_point(old.rows.begin(), old.rows.end(),
                                         [&](uint32_t r) { return CompareInOrder(key, r, i) < 0; });
    const auto pos = static_cast<uint32_t>(at - old.rows.begin());
    RowOrder& made = Writable(shared);
    made.rows.insert(made.rows.begin() + pos, i);
    KeepFoldedOrder(made, pos);
    if (ranked) {
      made.rank.resize(ids_.size(), RowOrder::kNotInSet);
      for (uint32_t p = pos; p < made.rows.size(); ++p) made.rank[made.rows[p]] = p;
    }
  }
}

}  // namespace store
