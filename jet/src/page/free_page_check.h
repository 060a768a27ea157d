// Before a page the global map marks free is handed out again, nothing live may hold it:
// a writer that trusted a damaged map would overwrite rows. Reads that page only and, for a
// page that names its owner, the owner's definition and the one usage map that would hold
// it, so a normal insert pays nothing and a reused page a few cached reads.
#pragma once

#include <cstdint>

#include "io/pager.h"

namespace jet {

// Ok when page `number` may be taken. Corruption, naming the page and what holds it, when
// it is the header or the global map's page, a data page its table's owned-pages map still
// marks, an index page its index's map still marks, or a long-value page with a live value.
Status CheckPageIsFree(Pager& pager, uint32_t number);

}  // namespace jet
