// The schema files of the two data files (jet/schemas/*.json), built into the store as
// they stand so that its table layouts and the shipped empty files come from one text.
// The build regenerates them whenever a schema file changes.
#pragma once

#include <string_view>

namespace store::schema_texts {

extern const std::string_view kDataCari;  // DataCari.Mdb: DataCari
extern const std::string_view kDataStok;  // DataStok.Mdb: DataStok, StokHareket

}  // namespace store::schema_texts
