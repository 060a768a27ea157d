// The names of the column types in the schema text form, one table both ways: what
// `pelvora-mdb schema` prints and what the schema reader and `create` take.
#pragma once

#include <optional>
#include <string>

#include "jet/schema.h"

namespace jet {

const char* ColumnTypeName(ColumnType type);
std::optional<ColumnType> ColumnTypeFromName(const std::string& name);

}  // namespace jet
