// Bounds the bytes one pass over a table may decode. In a sound file every long value
// belongs to one row, so a table's values add up to at most about its share of the file
// (text grows at most 2× as UTF-8). More means rows sharing a long value, and a damaged
// file could otherwise make the reader copy gigabytes out of a small file.
#pragma once

#include <cstdint>
#include <vector>

#include "jet/status.h"
#include "jet/value.h"
#include "io/page_error.h"
#include "io/page_source.h"

namespace jet {

class ValueBudget {
 public:
  explicit ValueBudget(const PageSource& src)
      : left_(uint64_t(src.PageCount()) * kPageSize * 4 + (uint64_t(1) << 20)) {}

  // Charges a decoded row; an error once the budget is spent.
  Status Spend(const PageSource& src, uint32_t page, const std::vector<Value>& row) {
    uint64_t bytes = 0;
    for (const Value& v : row) {
      if (auto* s = std::get_if<std::string>(&v)) bytes += s->size();
      if (auto* b = std::get_if<Bytes>(&v)) bytes += b->size();
    }
    if (bytes > left_) {
      spent_ = true;
      return PageCorruption(src, page,
                            "values add up to more than the file holds "
                            "(long values shared between rows)");
    }
    left_ -= bytes;
    return Status::Ok();
  }
  bool spent() const { return spent_; }

 private:
  uint64_t left_;
  bool spent_ = false;
};

}  // namespace jet
