// The definition of a new user table, before it has pages: its columns laid out as Access
// lays them out and one real index per index, flagged as Access flags them. Where it goes
// (its pages, usage maps and index roots) is the caller's: a new file or one that exists.
#pragma once

#include "jet/schema.h"
#include "jet/status.h"
#include "page/table_def.h"

namespace jet {

// `t` must have passed CheckTables. InvalidArgument when an index's keys cannot be encoded.
Result<TableDef> DefineUserTable(const TableSchema& t);

}  // namespace jet
