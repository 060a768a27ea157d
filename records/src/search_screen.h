// What a screen does with the reactions of its pick list: the search's miss and hit
// outcomes, and filling its boxes from the record a take lands on.
#pragma once

#include <memory>

#include "store/record_set.h"

namespace records {

class SearchScreen {
 public:
  virtual ~SearchScreen() = default;
  virtual void SearchMissed() = 0;
  virtual void SearchHit() = 0;
  // `set` stands on the record taken.
  virtual void Take(const std::shared_ptr<store::RecordSet>& set) = 0;
};

}  // namespace records
