#include "live_sets.h"

#include <algorithm>

#include "store/record_set.h"

namespace store {

void LiveSets::Add(const std::shared_ptr<RecordSet>& set) {
  std::erase_if(sets_, [](const std::weak_ptr<RecordSet>& s) { return s.expired(); });
  sets_.push_back(set);
}

void LiveSets::CancelAllPendingUpdates() {
  // A copy: cancelling notifies lists, which may open sets and so change the list under us.
  const std::vector<std::weak_ptr<RecordSet>> sets = sets_;
  for (const auto& weak : sets) {
    if (const auto set = weak.lock()) set->CancelUpdate();
  }
}

}  // namespace store
