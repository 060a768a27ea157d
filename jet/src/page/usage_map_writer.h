// Adds pages to and removes pages from usage maps through the pager, and allocates pages
// (a page the global map marks free, else one appended to the file; global_usage_map). An
// inline map that must cover a page outside its 512-page window first moves its start
// page; if its pages cannot fit one window it becomes a reference map with bitmap pages,
// as Jet does.
#pragma once

#include <cstdint>

#include "io/pager.h"

namespace jet {

// `mapPointer` is the row pointer to the map's row.
Status AddToUsageMap(Pager& pager, uint32_t mapPointer, uint32_t page);
Status RemoveFromUsageMap(Pager& pager, uint32_t mapPointer, uint32_t page);
Result<bool> UsageMapContains(Pager& pager, uint32_t mapPointer, uint32_t page);

// A zero-filled page marked used in the global map: the lowest page it marks free, so a
// file stops growing while freed pages are left, else a new page at the end of the file.
Result<uint32_t> AllocatePage(Pager& pager);
// Marks a page no owner uses any more free in the global map.
Status FreePage(Pager& pager, uint32_t number);

}  // namespace jet
