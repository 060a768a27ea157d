/*
 * Derives from one table snapshot the forms that searching and sorting need: display texts, folded
 * texts, null flags, flat character blocks and row orders. Each is built on first request and
 * kept, the per-column ones in slots indexed by column number, and later forms build on earlier
 * ones, as the flat folded block comes from the folded texts and those from the plain texts. Order
 * combines filtering, sorting and ranking and shares its result among callers. ViewOf keeps one
 * view per file and table for as long as the snapshot stays the same.
 */
#include "snapshot_view.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <cstring>
#include <numeric>

#include "messages.h"
#include "store/store_error.h"
#include "store/value_text.h"
#include "turkish_text.h"
#include "value_convert.h"

namespace store {
namespace {

// Movement filters make one order per stock code touched; keep the cache bounded.
constexpr size_t kMaxOrders = 64;

// Decides how a column sorts: these types by Turkish collation, the others as numbers.
bool IsTextColumn(const jet::Column& c) {
  return c.type == jet::ColumnType::kText || c.type == jet::ColumnType::kMemo;
}

// A number for ordering non-text columns; dates and money order by their value too.
double OrderNumber(const jet::Value& v) {
  if (const auto* d = std::get_if<jet::DateTime>(&v)) return d->days;
  // A value that does not convert to a number gives 0, so such rows tie and stay in storage order
  // among themselves.
  return ToVariant(v).toDouble();
}

}  // namespace

// Sorts `rows`, which holds row indexes, in place by one column. Each key is computed once per row
// and carried beside its index, since building a collation key inside every comparison would be
// costly.
template <class KeyOf, class Compare>
void SnapshotView::SortRows(std::vector<uint32_t>& rows, int column, bool descending, KeyOf keyOf,
                            Compare compare) const {
  const auto& data = snapshot_->rows;
  using Key = decltype(keyOf(0u));
  std::vector<std::pair<uint32_t, Key>> keyed;
  keyed.reserve(rows.size());
  for (uint32_t i : rows) keyed.emplace_back(i, keyOf(i));
  // No value comes first going up and last going down, as the database orders it.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    const bool na = jet::IsNull(data[a.first][column]);
    const bool nb = jet::IsNull(data[b.first][column]);
    // If only a has no value, r is 0 - 1 = -1, which puts a first going up and last going down;
    // two rows without values give 0. Descending tests r > 0 instead of reversing the result, so
    // ties keep their incoming order in both directions.
    const int r = na || nb ? int(nb) - int(na) : compare(a.second, b.second);
    return descending ? r > 0 : r < 0;
  });
  for (size_t k = 0; k < keyed.size(); ++k) rows[k] = keyed[k].first;
}

SnapshotView::SnapshotView(std::shared_ptr<const jet::TableSnapshot> snapshot)
    : snapshot_(std::move(snapshot)) {
  // One empty slot per column, filled on demand. The accessors index these without a range check,
  // so a -1 from ColumnIndex must be caught before it reaches them.
  texts_.resize(snapshot_->schema.columns.size());
  folded_.resize(snapshot_->schema.columns.size());
  nulls_.resize(snapshot_->schema.columns.size());
  flatTexts_.resize(snapshot_->schema.columns.size());
  flatFolded_.resize(snapshot_->schema.columns.size());
}

namespace {

// Joins all the texts into one block and notes where each starts: "ab", "" and "c" become "abc"
// with starts 0, 2, 2, 3.
std::unique_ptr<FlatTexts> Flatten(const std::vector<QString>& texts) {
  auto flat = std::make_unique<FlatTexts>();
  size_t total = 0;
  for (const QString& t : texts) total += t.size();
  flat->chars.reserve(total);
  flat->start.reserve(texts.size() + 1);
  for (const QString& t : texts) {
    flat->start.push_back(static_cast<uint32_t>(flat->chars.size()));
    flat->chars.insert(flat->chars.end(), t.utf16(), t.utf16() + t.size());
  }
  // The extra last entry closes the final text, so start[i + 1] - start[i] is a length for every
  // row, including the last.
  flat->start.push_back(static_cast<uint32_t>(flat->chars.size()));
  return flat;
}

}  // namespace

// The length test must come first: without it a prefix longer than the row's text would be
// compared against the next row's characters. memcmp counts bytes, hence two for each UTF-16 unit.
bool FlatTexts::BeginsWith(uint32_t i, QStringView prefix) const {
  const uint32_t len = start[i + 1] - start[i];
  return len >= static_cast<uint32_t>(prefix.size()) &&
         std::memcmp(chars.data() + start[i], prefix.utf16(), prefix.size() * 2) == 0;
}

bool FlatTexts::Equals(uint32_t i, QStringView text) const {
  const uint32_t len = start[i + 1] - start[i];
  return len == static_cast<uint32_t>(text.size()) &&
         std::memcmp(chars.data() + start[i], text.utf16(), text.size() * 2) == 0;
}

const FlatTexts& SnapshotView::FlatText(int c) {
  if (!flatTexts_[c]) flatTexts_[c] = Flatten(Texts(c));
  return *flatTexts_[c];
}

const FlatTexts& SnapshotView::FlatFolded(int c) {
  if (!flatFolded_[c]) flatFolded_[c] = Flatten(Folded(c));
  return *flatFolded_[c];
}

// Ignores case and gives the first match, or -1 when no column has the name.
int SnapshotView::ColumnIndex(const QString& name) const {
  const auto& cols = snapshot_->schema.columns;
  for (size_t i = 0; i < cols.size(); ++i) {
    if (QString::fromStdString(cols[i].name).compare(name, Qt::CaseInsensitive) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Converts the whole column on first use, one text per row, so an index into the result is a row
// index. The other text forms keep the same indexing.
const std::vector<QString>& SnapshotView::Texts(int c) {
  auto& slot = texts_[c];
  if (!slot) {
    slot = std::make_unique<std::vector<QString>>();
    slot->reserve(snapshot_->rows.size());
    for (const auto& row : snapshot_->rows) slot->push_back(ValueText(ToVariant(row[c])));
  }
  return *slot;
}

const std::vector<uint8_t>& SnapshotView::Nulls(int c) {
  auto& slot = nulls_[c];
  if (!slot) {
    slot = std::make_unique<std::vector<uint8_t>>();
    slot->reserve(snapshot_->rows.size());
    for (const auto& row : snapshot_->rows) slot->push_back(jet::IsNull(row[c]) ? 1 : 0);
  }
  return *slot;
}

// Folds the plain texts, so a first call may fill the slots of both forms.
const std::vector<QString>& SnapshotView::Folded(int c) {
  auto& slot = folded_[c];
  if (!slot) {
    const auto& texts = Texts(c);
    slot = std::make_unique<std::vector<QString>>();
    slot->reserve(texts.size());
    for (const QString& t : texts) slot->push_back(TurkishFold(t));
  }
  return *slot;
}

// Indexes the whole column by text the first time it is asked about, so later lookups for other
// values in that column need no scan. The match is exact, with no folding.
const std::vector<uint32_t>& SnapshotView::RowsHolding(int c, const QString& text) {
  auto [it, made] = rowsByText_.try_emplace(c);
  if (made) {
    const auto& texts = Texts(c);
    const auto& nulls = Nulls(c);
    for (uint32_t i = 0; i < texts.size(); ++i) {
      // Rows without a value are left out, so filtering on an empty text does not pick them up.
      // Going through the rows in turn keeps each list in storage order.
      if (!nulls[i]) it->second[texts[i]].push_back(i);
    }
  }
  // Static because the function returns a reference, which must stay valid when no row holds the
  // text.
  static const std::vector<uint32_t> kNone;
  const auto found = it->second.constFind(text);
  return found == it->second.cend() ? kNone : *found;
}

// Gives the rows that pass the filter, in the requested order, from the cache when the same
// request was made before. Throws StoreError for a filter or order column the table lacks, before
// anything is cached.
std::shared_ptr<const RowOrder> SnapshotView::Order(const RecordSource& source) {
  const OrderKey key{source.orderBy, source.descending, source.filterColumn, source.filterValue};
  if (auto it = orders_.find(key); it != orders_.end()) return it->second;

  std::vector<uint32_t> rows;
  const auto& data = snapshot_->rows;
  if (source.filterColumn.isEmpty()) {
    rows.resize(data.size());
    std::iota(rows.begin(), rows.end(), 0u);
  } else {
    const int fc = ColumnIndex(source.filterColumn);
    if (fc < 0) throw StoreError(msg::UnknownColumn(source.filterColumn));
    // Copies the list, since the sort below rearranges `rows` and the index must stay in storage
    // order.
    rows = RowsHolding(fc, source.filterValue);
  }

  if (!source.orderBy.isEmpty()) {
    const int oc = ColumnIndex(source.orderBy);
    if (oc < 0) throw StoreError(msg::UnknownColumn(source.orderBy));
    // No value sorts first, as the database orders it; ties keep storage order.
    if (IsTextColumn(snapshot_->schema.columns[oc])) {
      const auto& texts = Texts(oc);
      SortRows(
          rows, oc, source.descending, [&](uint32_t i) { return TurkishSortKey(texts[i]); },
          [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); });
    } else {
      SortRows(
          rows, oc, source.descending, [&](uint32_t i) { return OrderNumber(data[i][oc]); },
          [](double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); });
    }
  }
  // The 65th distinct order empties the cache before it is added. Orders already handed out live
  // on through their shared pointers.
  if (orders_.size() >= kMaxOrders) orders_.clear();
  auto made = std::make_shared<RowOrder>();
  if (source.filterColumn.isEmpty()) {
    // Rank is the inverse of rows: for rows {2, 0, 1} it is {1, 2, 0}. Only unfiltered orders get
    // one, and RowWindow::Find takes an empty rank as the sign to walk the order itself.
    made->rank.assign(data.size(), RowOrder::kNotInSet);
    for (uint32_t p = 0; p < rows.size(); ++p) made->rank[rows[p]] = p;
  }
  // Moved only after the ranks were computed from it.
  made->rows = std::move(rows);
  std::shared_ptr<const RowOrder> order = std::move(made);
  orders_.emplace(key, order);
  return order;
}

std::shared_ptr<SnapshotView> ViewOf(const std::string& path, const std::string& table,
                                     std::shared_ptr<const jet::TableSnapshot> snapshot) {
  static std::map<std::pair<std::string, std::string>, std::shared_ptr<SnapshotView>> cache;
  auto& slot = cache[{path, table}];
  // Compares snapshots by address, not content. The view kept in the slot owns its snapshot, so
  // that address cannot be reused by a new one while the comparison relies on it. A replaced view
  // stays alive for whoever still holds it.
  if (!slot || &slot->snapshot() != snapshot.get()) {
    slot = std::make_shared<SnapshotView>(std::move(snapshot));
  }
  return slot;
}

}  // namespace store
