// How values of each column type sit in a row: fixed width or variable, and long values
// (Memo, OLE) that may leave the row for long-value pages.
#pragma once

#include <cstdint>

#include "jet/value.h"
#include "page/table_def.h"

namespace jet {

// The storage size of a fixed column of `type` (0 for Yes/No, which lives in the null mask).
uint16_t FixedSize(ColumnType type);
bool IsFixedType(ColumnType type);
bool IsLongValue(ColumnType type);  // Memo, OLE
// Bytes of the fixed area of a row of `def`: up to the end of its last fixed column.
uint16_t FixedAreaSize(const TableDef& def);

}  // namespace jet
