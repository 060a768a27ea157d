// Builds every index of a table that was filled without them (a compacted copy) in one
// pass: each index's entries are made from the stored rows, sorted and written as a whole
// tree, and its unique-entry count set to the number of distinct keys, so filling a table
// costs no index upkeep per row. A unique key held twice or a required key missing is a
// Constraint error, as it would have been row by row.
#pragma once

#include "io/pager.h"
#include "page/table_def.h"

namespace jet {

Status BuildTableIndexes(Pager& pager, const TableDef& def);

}  // namespace jet
