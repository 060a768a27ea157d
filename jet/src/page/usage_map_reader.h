// Reads a usage map (an inline bitmap row, or a row of pointers to bitmap pages) into the
// list of page numbers it marks, in ascending order, and which pages it describes at all.
// Bits for pages past the end of the file are counted, not listed: for the global
// free-page map they are normal, for a table's owned pages they are damage.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "jet/status.h"
#include "io/page_source.h"

namespace jet {

struct UsageMap {
  std::vector<uint32_t> pages;
  uint32_t pagesPastEnd = 0;
  // An inline map describes the pages of its window [windowStart, windowEnd); a reference
  // map the ranges of its bitmap pages, bitmapPages[i] covering the i-th range of
  // fmt::kMapPagesPerBitmapPage pages (0: the range has no bitmap page).
  bool reference = false;
  uint32_t windowStart = 0;
  uint64_t windowEnd = 0;
  std::vector<uint32_t> bitmapPages;

  bool Describes(uint32_t page) const;
};

// `pointer` is the row pointer (row byte, 3-byte page) to the map's row.
Result<UsageMap> ReadUsageMap(PageSource& src, uint32_t pointer);

// Answers whether to go on to the next marked page.
using MarkedPageVisitor = std::function<Result<bool>(uint32_t page)>;
// The pages the map marks, in ascending order, one at a time, until `visit` answers false:
// a writer looking for one page with room reads no further than the page it takes.
// Bitmap pages past the one where the visitor stopped are not read.
Status ForEachMarkedPage(PageSource& src, uint32_t pointer, const MarkedPageVisitor& visit);

}  // namespace jet
