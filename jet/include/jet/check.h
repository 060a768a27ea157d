// Consistency check of a database file, read-only: page types and owners, usage maps,
// row counts against the rows found, row and value bounds, long-value chains and the
// table definitions. Each problem is one line naming the page it was found on. The file
// is read under its shared lock, after undoing an interrupted save, like any reader.
#pragma once

#include <string>
#include <vector>

#include "jet/file_system.h"
#include "jet/status.h"

namespace jet {

// The problems found (none: the file is sound). An error Status only when the file
// cannot be opened or is not an Access 2000-2003 database at all.
Result<std::vector<std::string>> CheckDatabase(const std::string& path,
                                               FileSystem* fs = FileSystem::Default());

}  // namespace jet
