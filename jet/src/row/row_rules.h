// Holds a row about to be written to the rules of jet/value_rules.h and refuses it
// (InvalidArgument naming the column) when a value breaks one. An update may keep what a
// column already holds, however odd: a value whose bytes are the stored ones passes.
#pragma once

#include <functional>
#include <vector>

#include "jet/status.h"
#include "jet/value.h"
#include "page/table_def.h"

namespace jet {

// The row's values as stored, asked for only when a value breaks a rule.
using StoredRow = std::function<Result<std::vector<Value>>()>;

// `stored` is empty for a new row.
Status CheckNewRow(const TableDef& table, const std::vector<Value>& row, const StoredRow& stored);

}  // namespace jet
