// Every record set a TableCache opened and that is still alive, so that one call can drop
// their pending AddNew/Edit after a failed handler (nothing half-written stays pending into
// the next handler). Held weakly: a set that is gone is simply passed over.
#pragma once

#include <memory>
#include <vector>

namespace store {

class RecordSet;

class LiveSets {
 public:
  void Add(const std::shared_ptr<RecordSet>& set);
  void CancelAllPendingUpdates();

 private:
  std::vector<std::weak_ptr<RecordSet>> sets_;
};

}  // namespace store
