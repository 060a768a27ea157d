// Reading the normalized JSON form back into engine values, for the commands that take
// input (create, apply): column type names as `schema` prints them, and cells as `export`
// prints them (currency and decimals as exact strings, dates as ISO text, binary as
// base64, GUIDs braced). Numbers may also be given as plain JSON numbers.
#pragma once

#include <optional>
#include <string>

#include "jet/schema.h"
#include "jet/value.h"
#include "schema/json_value.h"

namespace jet::tool {

// The value for `column`; InvalidArgument names the column and says what was wrong.
Result<Value> CellFromJson(const JsonValue& json, const Column& column);

}  // namespace jet::tool
