// Generates every page of a new, empty Jet 4 database holding the given user tables:
// header, global usage map, the four system tables Jet itself creates (MSysObjects,
// MSysACEs, MSysQueries, MSysRelationships) with their indexes, catalog and permission
// rows, and one table definition plus empty usage maps per user table, and an empty root
// leaf and usage map per index of it.
#pragma once

#include <vector>

#include "jet/schema.h"
#include "jet/status.h"
#include "io/page_source.h"

namespace jet {

// `created` is the creation time as an Access date (days since 1899-12-30).
// The tables must have been validated (names, types, sizes, index columns).
Result<std::vector<Page>> BuildNewDatabase(const std::vector<TableSchema>& tables, double created);

}  // namespace jet
