// Gives the columns of a new table their storage places, in column order as Access does:
// numbers 0.., fixed columns packed into the fixed area, variable columns numbered in
// the row's offset table (Text marked fixed-length keeps its full width there). Also sets
// the row shape fields of the TableDef.
#pragma once

#include <vector>

#include "jet/schema.h"
#include "page/table_def.h"

namespace jet {

// `system` marks Jet's own tables (their columns carry the system flag, no text compression).
void LayOutColumns(TableDef& def, const std::vector<Column>& columns, bool system);

}  // namespace jet
