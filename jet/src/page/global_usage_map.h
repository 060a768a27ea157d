// The global free-page map (page 1, row 0), where a set bit marks a FREE page. Other
// writers trust it completely and take every page it does not describe as free, so every
// page of the file stays described: the inline row grows ahead of the file in steps of
// 256 pages, as Access grows it, and when page 1 has no room left for a longer row the map
// becomes a reference map whose bitmap pages cover the whole file. Pages it marks free
// inside the file are handed out again before the file grows.
#pragma once

#include <cstdint>
#include <optional>

#include "io/pager.h"

namespace jet {

// Marks `page`, a page of the file (a newly appended one included), used; the map grows to
// describe it, from page 0 on. Pages of the file the map did not describe before (past its
// end, or before an inline window another writer moved on) are taken as used then: a page
// wrongly kept costs space, a page wrongly given away costs data.
Status MarkPageUsed(Pager& pager, uint32_t page);

// Marks `page` free; a page of the file the map does not describe is brought into the map
// first, as MarkPageUsed does, so that it stays free when the map grows over it.
Status MarkPageFree(Pager& pager, uint32_t page);

// The lowest page of the file the map describes and marks free, if any. Pages it does not
// describe are never offered: another writer may have left them in use.
Result<std::optional<uint32_t>> FirstFreePage(Pager& pager);

}  // namespace jet
