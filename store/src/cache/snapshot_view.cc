/*
 * Derives texts, null flags, folded texts, flat blocks and text → rows maps from one table
 * snapshot, each built when first asked for and then kept. A committed change finds its row
 * through the id index, leaves the maps and orders under its old values, stores the new values,
 * and is put back under them. Caches not built yet are skipped, since they will read the current
 * rows when they are. Every per-column cache is addressed by row index, so deleted rows keep their
 * place in it.
 */
#include "snapshot_view.h"

#include <algorithm>

#include "store/value_text.h"
#include "turkish_text.h"
#include "value_convert.h"

namespace store {
namespace {

// Page above the low 16 bits, slot in them: page 2, slot 5 gives 131077.
uint64_t RowKey(jet::RowId id) { return uint64_t{id.page} << 16 | id.slot; }

QString TextOf(const jet::Value& v) { return ValueText(ToVariant(v)); }

// Overwrites entry i or appends it; i may be at most the column's size, which is what a newly
// inserted row has.
template <class T>
void Put(std::vector<T>& column, uint32_t i, T value) {
  if (i == column.size()) {
    column.push_back(std::move(value));
  } else {
    column[i] = std::move(value);
  }
}

std::unique_ptr<FlatTexts> Flatten(const std::vector<QString>& texts) {
  auto flat = std::make_unique<FlatTexts>();
  size_t total = 0;
  for (const QString& t : texts) total += t.size();
  flat->chars.reserve(total);
  flat->begin.reserve(texts.size());
  flat->end.reserve(texts.size());
  for (uint32_t i = 0; i < texts.size(); ++i) flat->Set(i, texts[i]);
  return flat;
}

}  // namespace

// The row's earlier letters stay in the block unreferenced. With 10 units stored, setting "abc"
// makes the row [10, 13).
void FlatTexts::Set(uint32_t i, const QString& text) {
  Put(begin, i, static_cast<uint32_t>(chars.size()));
  chars.insert(chars.end(), text.utf16(), text.utf16() + text.size());
  Put(end, i, static_cast<uint32_t>(chars.size()));
}

namespace {
std::u16string_view View(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}
}  // namespace

bool FlatTexts::BeginsWith(uint32_t i, QStringView prefix) const {
  return At(i).starts_with(View(prefix));
}

bool FlatTexts::Equals(uint32_t i, QStringView text) const { return At(i) == View(text); }

// The ids are copied because inserts append to them, while the snapshot is shared and const. The
// column slots stay null until first use.
SnapshotView::SnapshotView(std::shared_ptr<const jet::TableSnapshot> snapshot)
    : snapshot_(std::move(snapshot)), ids_(snapshot_->ids), stamp_(snapshot_->stamp) {
  const size_t columns = snapshot_->schema.columns.size();
  texts_.resize(columns);
  folded_.resize(columns);
  nulls_.resize(columns);
  flatTexts_.resize(columns);
  flatFolded_.resize(columns);
}

int ColumnIndexIn(const std::vector<jet::Column>& cols, const QString& name) {
  for (size_t i = 0; i < cols.size(); ++i) {
    if (QString::fromStdString(cols[i].name).compare(name, Qt::CaseInsensitive) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const std::vector<QString>& SnapshotView::Texts(int c) {
  auto& slot = texts_[c];
  if (!slot) {
    slot = std::make_unique<std::vector<QString>>();
    slot->reserve(ids_.size());
    for (uint32_t i = 0; i < ids_.size(); ++i) slot->push_back(TextOf(Row(i)[c]));
  }
  return *slot;
}

const std::vector<uint8_t>& SnapshotView::Nulls(int c) {
  auto& slot = nulls_[c];
  if (!slot) {
    slot = std::make_unique<std::vector<uint8_t>>();
    slot->reserve(ids_.size());
    for (uint32_t i = 0; i < ids_.size(); ++i) slot->push_back(jet::IsNull(Row(i)[c]) ? 1 : 0);
  }
  return *slot;
}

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

const FlatTexts& SnapshotView::FlatText(int c) {
  if (!flatTexts_[c]) flatTexts_[c] = Flatten(Texts(c));
  return *flatTexts_[c];
}

const FlatTexts& SnapshotView::FlatFolded(int c) {
  if (!flatFolded_[c]) {
    flatFolded_[c] = Flatten(Folded(c));
    CheckOrdersOn(c);
  }
  return *flatFolded_[c];
}

const std::vector<uint32_t>& SnapshotView::RowsHolding(int c, const QString& text) {
  // The reference returned points into the map, so a later change to the view can alter the list
  // or move it.
  auto [it, made] = rowsByText_.try_emplace(c);
  if (made) {
    const auto& texts = Texts(c);
    const auto& nulls = Nulls(c);
    for (uint32_t i = 0; i < texts.size(); ++i) {
      if (!nulls[i] && !IsDeleted(i)) it->second[texts[i]].push_back(i);
    }
  }
  static const std::vector<uint32_t> kNone;
  const auto found = it->second.constFind(text);
  return found == it->second.cend() ? kNone : *found;
}

// ---- this program's committed changes ----

int64_t SnapshotView::IndexOf(jet::RowId id) {
  // Built from live rows only; when the last one is deleted the index is empty again, and the
  // rebuild finds nothing.
  if (indexOf_.empty()) {
    indexOf_.reserve(ids_.size());
    for (uint32_t i = 0; i < ids_.size(); ++i) {
      if (!IsDeleted(i)) indexOf_.emplace(RowKey(ids_[i]), i);
    }
  }
  const auto it = indexOf_.find(RowKey(id));
  return it == indexOf_.end() ? int64_t{-1} : int64_t{it->second};
}

void SnapshotView::Unindex(uint32_t i) {
  for (auto& [c, byText] : rowsByText_) {
    // Both caches exist here without a check: the RowsHolding call that made this map also built
    // the column's texts and nulls. They must still hold the old values, or the row would be
    // looked up under the wrong text.
    if ((*nulls_[c])[i]) continue;
    auto found = byText.find((*texts_[c])[i]);
    if (found == byText.end()) continue;
    auto& rows = *found;
    rows.erase(std::remove(rows.begin(), rows.end(), i), rows.end());
  }
}

void SnapshotView::Recompute(uint32_t i) {
  const auto& row = Row(i);
  for (size_t c = 0; c < row.size(); ++c) {
    const QString text = TextOf(row[c]);
    if (texts_[c]) Put(*texts_[c], i, text);
    if (nulls_[c]) Put(*nulls_[c], i, uint8_t{jet::IsNull(row[c])});
    if (folded_[c]) Put(*folded_[c], i, TurkishFold(text));
    if (flatTexts_[c]) flatTexts_[c]->Set(i, text);
    if (flatFolded_[c]) flatFolded_[c]->Set(i, TurkishFold(text));
  }
  for (auto& [c, byText] : rowsByText_) {
    if (jet::IsNull(row[c])) continue;
    auto& rows = byText[TextOf(row[c])];
    // Inserting at the lower bound keeps the list in storage order when an edited row returns
    // among later ones.
    rows.insert(std::lower_bound(rows.begin(), rows.end(), i), i);
  }
}

void SnapshotView::ApplyInsert(jet::RowId id, std::vector<jet::Value> values) {
  // An id already live is an update, and ApplyUpdate sends an unknown id here; both ask IndexOf,
  // so they cannot call each other endlessly.
  if (IndexOf(id) >= 0) return ApplyUpdate(id, std::move(values));
  ++changes_;
  const auto i = static_cast<uint32_t>(ids_.size());
  ids_.push_back(id);
  added_.push_back(std::move(values));
  // The flags stay empty until the first delete; from then on they must grow with every row, as
  // IsDeleted reads them unchecked.
  if (!deleted_.empty()) deleted_.push_back(0);
  indexOf_.emplace(RowKey(id), i);
  Recompute(i);
  InsertIntoOrders(i);
}

void SnapshotView::ApplyUpdate(jet::RowId id, std::vector<jet::Value> values) {
  const int64_t found = IndexOf(id);
  if (found < 0) return ApplyInsert(id, std::move(values));
  ++changes_;
  const auto i = static_cast<uint32_t>(found);
  RemoveFromOrders(i);
  Unindex(i);
  // The snapshot is never written: its rows are overridden in replaced_, later ones edited
  // directly. With 100 snapshot rows, row 102 is added_[2].
  if (i < snapshot_->rows.size()) {
    replaced_[i] = std::move(values);
  } else {
    added_[i - snapshot_->rows.size()] = std::move(values);
  }
  Recompute(i);
  InsertIntoOrders(i);
}

void SnapshotView::ApplyDelete(jet::RowId id) {
  const int64_t found = IndexOf(id);
  if (found < 0) return;
  ++changes_;
  const auto i = static_cast<uint32_t>(found);
  RemoveFromOrders(i);
  Unindex(i);
  deleted_.resize(ids_.size());
  deleted_[i] = 1;
  // The values and texts remain for sets that still show the row. With its id gone from the index,
  // a new row stored under the same id gets a fresh index.
  indexOf_.erase(RowKey(id));
}

}  // namespace store
