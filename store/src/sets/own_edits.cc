/*
 * Overlays a set's saved rows and row order on a window it never modifies, copying the window's
 * order at the first insert or removal.
 */
#include "own_edits.h"

namespace store {

const std::vector<jet::Value>* OwnEdits::Saved(uint32_t index, uint32_t windowRows) const {
  // With 10 window rows, index 12 is added_[2]; the index must already satisfy Holds.
  if (index >= windowRows) return &added_[index - windowRows].values;
  if (changed_.empty()) return nullptr;
  const auto it = changed_.find(index);
  return it == changed_.end() ? nullptr : &it->second;
}

void OwnEdits::RestoreChanged(uint32_t index, std::optional<std::vector<jet::Value>> before) {
  if (before) {
    changed_[index] = std::move(*before);
  } else {
    // Erased rather than emptied, so that Saved returns null and the row as read shows again.
    changed_.erase(index);
  }
}

std::optional<std::vector<jet::Value>> OwnEdits::Changed(uint32_t index) const {
  const auto it = changed_.find(index);
  if (it == changed_.end()) return std::nullopt;
  return it->second;
}

std::vector<uint32_t>& OwnEdits::OwnOrder(const std::vector<uint32_t>& windowOrder) {
  if (!order_) order_ = std::make_unique<std::vector<uint32_t>>(windowOrder);
  return *order_;
}

void OwnEdits::Insert(int pos, uint32_t index, const std::vector<uint32_t>& windowOrder) {
  std::vector<uint32_t>& order = OwnOrder(windowOrder);
  order.insert(order.begin() + pos, index);
}

void OwnEdits::Remove(int pos, const std::vector<uint32_t>& windowOrder) {
  std::vector<uint32_t>& order = OwnOrder(windowOrder);
  // Only the order forgets the row: added_ keeps its entry, so other added indexes stay valid.
  order.erase(order.begin() + pos);
}

void OwnEdits::DropSaved() {
  changed_.clear();
  added_.clear();
  order_.reset();
}

}  // namespace store
