// The schema files jet/schemas/*.json as they stand, built in by CMake (schema_texts.cc.in).
#pragma once

#include <string_view>

namespace pgsql {

struct SchemaText {
  std::string_view file;  // "DataCari": jet/schemas/DataCari.json, the file DataCari.Mdb
  std::string_view json;
};

extern const SchemaText kSchemaTexts[];
extern const int kSchemaTextCount;

}  // namespace pgsql
