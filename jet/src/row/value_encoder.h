// The stored bytes of one value of a column: fixed-size values at their full width,
// variable ones (Text, Binary, and the data of Memo/OLE) at their own length. Checks that
// the value suits the column (kind, whole-number range, length, precision) and says which
// does not; what a new value must be besides (finite, a real date, no NUL) is row_rules'.
#pragma once

#include <vector>

#include "jet/status.h"
#include "jet/value.h"
#include "page/table_def.h"

namespace jet {

// `value` must not be Null. Yes/No is not encoded here (it lives in the null mask).
Result<std::vector<uint8_t>> EncodeValue(const ColumnDef& column, const Value& value);

// The Yes/No value of a Boolean column (bool, or a number: 0 = No).
Result<bool> BooleanOf(const ColumnDef& column, const Value& value);

}  // namespace jet
