// Reading a schema file (the form `pelvora-mdb schema` prints) into table definitions:
// table and column names, types, sizes (Text: bytes, twice the characters), precision,
// scale and indexes; `file`, `rowCount` and column flags are ignored. The one reader of
// jet/schemas/*.json, for `pelvora-mdb create` and for the program's own table layouts: it
// needs nothing of the engine but its public types (library jet_schema).
#pragma once

#include <string_view>
#include <vector>

#include "jet/schema.h"
#include "jet/status.h"

namespace jet {

// InvalidArgument says which table, column or index is wrong and how.
Result<std::vector<TableSchema>> TablesFromSchemaJson(std::string_view text);

}  // namespace jet
