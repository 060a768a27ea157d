// Reads a usage map (an inline bitmap row, or a row of pointers to bitmap pages) into the
// list of page numbers it marks, in ascending order. Bits for pages past the end of the
// file are counted, not listed: for the global free-page map they are normal, for a
// table's owned pages they are damage.
#pragma once

#include <cstdint>
#include <vector>

#include "jet/status.h"
#include "page_source.h"

namespace jet {

struct UsageMap {
  std::vector<uint32_t> pages;
  uint32_t pagesPastEnd = 0;
};

// `pointer` is the row pointer (row byte, 3-byte page) to the map's row.
Result<UsageMap> ReadUsageMap(PageSource& src, uint32_t pointer);

}  // namespace jet
