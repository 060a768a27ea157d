// Page 0 of a new file, as Jet writes it: engine name and version, the fixed constants,
// code page 1252, the General sort order, the creation date and the "no password" area,
// masked like every stored header (database_header_reader undoes the same mask).
#pragma once

#include "io/page_source.h"

namespace jet {

// `created` is the creation time as an Access date (days since 1899-12-30).
Page NewHeaderPage(double created);

}  // namespace jet
