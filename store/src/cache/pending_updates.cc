#include "pending_updates.h"

#include <algorithm>
#include <vector>

#include "store/record_set.h"

namespace store {
namespace {

std::vector<RecordSet*>& Live() {
  static std::vector<RecordSet*> sets;
  return sets;
}

}  // namespace

void RegisterRecordSet(RecordSet* set) { Live().push_back(set); }

void UnregisterRecordSet(RecordSet* set) {
  auto& sets = Live();
  sets.erase(std::remove(sets.begin(), sets.end(), set), sets.end());
}

void CancelAllPendingUpdates() {
  // A copy: cancelling notifies lists, which must not change the registry under us.
  const std::vector<RecordSet*> sets = Live();
  for (RecordSet* s : sets) s->CancelUpdate();
}

}  // namespace store
