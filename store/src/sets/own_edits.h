// What a record set changed itself, over its RowWindow: the edit pending, the rows it saved,
// and its order once it added or deleted a row. Kept until the data source opens a new set;
// a rollback of the TransactionScope a save went into takes that save back.
//
//   the pending edit:  none ── AddNew, Edit ──► adding, editing ─┬─ Update saved it ─► none
//                                                                └─ CancelUpdate, a move ─► none
//   a saved row:       an edited window row keeps its values as stored (Changed); an added
//                      row is appended (Added), listed at the end of the set's order
//   the order:         the window's, until a row is added or deleted: then a copy of its own
//
// Row indexes: an index below the window's rows() is a window row, shown with its saved
// values when Changed holds it; an index from rows() on is added row index - rows(). Rows
// are added only once the window is read, so rows() never moves under an added row. The set
// asserts this in debug builds wherever an index is turned into a row (AssertIndex).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "jet/database.h"
#include "pending_edit.h"

namespace store {

class OwnEdits {
 public:
  PendingEdit* pending() { return pending_ ? &*pending_ : nullptr; }
  void Begin(PendingEdit edit) { pending_ = std::move(edit); }
  void DropPending() { pending_.reset(); }

  // Row `index`'s values as this set saved them, or null for the window's row as read.
  const std::vector<jet::Value>* Saved(uint32_t index, uint32_t windowRows) const;
  jet::RowId AddedId(uint32_t index, uint32_t windowRows) const {
    return added_[index - windowRows].id;
  }
  // The index the next added row gets.
  uint32_t NextAdded(uint32_t windowRows) const {
    return windowRows + static_cast<uint32_t>(added_.size());
  }
  bool Holds(uint32_t index, uint32_t windowRows) const { return index < NextAdded(windowRows); }
  bool anyAdded() const { return !added_.empty(); }
  // True while the set shows its window's rows as read, in the window's order.
  bool none() const { return !order_ && changed_.empty() && added_.empty(); }

  void Add(jet::RowId id, std::vector<jet::Value> values) {
    added_.push_back({id, std::move(values)});
  }
  void Change(uint32_t index, std::vector<jet::Value> values) {
    changed_[index] = std::move(values);
  }
  // Undoes a Change: `before` is what Changed held then (none: the row as read).
  void RestoreChanged(uint32_t index, std::optional<std::vector<jet::Value>> before);
  std::optional<std::vector<jet::Value>> Changed(uint32_t index) const;

  // The set's order when it has one of its own; null: the window's.
  const std::vector<uint32_t>* order() const { return order_.get(); }
  // Put `index` in at `pos`, or take out the row at `pos`, of the set's order; the first
  // change copies `windowOrder`.
  void Insert(int pos, uint32_t index, const std::vector<uint32_t>& windowOrder);
  void Remove(int pos, const std::vector<uint32_t>& windowOrder);

  // The window read no longer: the saved rows and the order go with it; the pending edit
  // stays, for Update to refuse.
  void DropSaved();

 private:
  struct Added {
    jet::RowId id;
    std::vector<jet::Value> values;
  };

  std::vector<uint32_t>& OwnOrder(const std::vector<uint32_t>& windowOrder);

  std::optional<PendingEdit> pending_;
  std::map<uint32_t, std::vector<jet::Value>> changed_;
  std::vector<Added> added_;
  std::unique_ptr<std::vector<uint32_t>> order_;
};

}  // namespace store
