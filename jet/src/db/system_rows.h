// The rows of a new file's system tables: the catalog (MSysObjects: the three containers,
// MSysDb, the system tables, then one row per user table) and the permissions (MSysACEs:
// Jet's own, then full rights on each user table), with the entries of their indexes.
#pragma once

#include <vector>

#include "jet/status.h"
#include "db/new_file_pages.h"
#include "db/system_tables.h"
#include "page/table_def.h"

namespace jet {

// Fills the data pages of both tables and sets their row counts. `created` (an Access
// date) is every object's creation and change time.
Result<SystemIndexEntries> WriteSystemRows(NewFilePages& file, SystemTables& system,
                                           const std::vector<TableDef>& user, double created);

}  // namespace jet
