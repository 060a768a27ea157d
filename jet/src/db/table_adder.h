// Adds a user table, with its indexes and no rows, to a file that exists, through a write
// transaction's pager: the file is not touched before the transaction commits, so the
// table comes with the transaction's other changes (its first rows) or not at all.
//
// Pages, in the order they are taken (each through AllocatePage: a page the global map
// marks free, else one appended): the table definition's pages, a page holding the usage
// maps (owned pages, free space, one per index; more when they do not fit one), one empty
// root leaf per index, entered in its index's map. Then the definition is written, naming
// them, and the catalog gains the table's row (MSysObjects, its indexes kept) and the
// permission rows Access gives a new table (MSysACEs: full rights for every account
// holding rights on the Tables container).
#pragma once

#include "jet/schema.h"
#include "jet/status.h"
#include "io/pager.h"

namespace jet {

// `created` (an Access date) is the table's creation and change time in the catalog.
// InvalidArgument when the schema breaks a rule of Create's, or when a table or query of
// that name exists, in any letter case (as Access compares names); NotSupported when the
// catalog's indexes are ones the engine cannot keep. On failure the pager may hold part of
// the table: the caller goes back to its savepoint.
Status AddUserTable(Pager& pager, const TableSchema& schema, double created);

}  // namespace jet
