// What a table must be before the engine makes it, in a new file or in one that exists:
// Jet's rules for table, column and index names, column types and sizes, and indexes.
#pragma once

#include <vector>

#include "jet/schema.h"
#include "jet/status.h"

namespace jet {

// InvalidArgument (or NotSupported, for a relationship) naming the first table, column or
// index that breaks a rule, and which; names are compared ignoring ASCII letter case.
Status CheckTables(const std::vector<TableSchema>& tables);

}  // namespace jet
