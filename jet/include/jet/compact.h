// Compacting a database file: a fresh, dense copy takes the file's place, as Access's
// compact does. The copy holds the same user tables with their columns (types, sizes,
// flags, AutoNumber marks included), indexes and rows (every stored value as it was; rows
// get new ids, in storage order) and each table's next AutoNumber; it is checked before it
// replaces the file.
#pragma once

#include <string>

#include "jet/file_system.h"
#include "jet/status.h"

namespace jet {

// Checks the file first (as CheckDatabase) and refuses a damaged one (Corruption, naming
// the damage): a copy would keep only the rows the damage leaves reachable. Writes the
// copy beside the file as "<file>.compacting" under the file's exclusive lock, gives it the
// file's owner, group and mode (refused when this process may not), checks it
// (CheckDatabase), renames it over the file and syncs the folder; a late writer
// still holding the replaced file finds it empty instead of saving into it. On any
// failure the file stays as it was and the copy is removed (a copy left by a crash is
// removed by the next compact, and no reader takes it for the data file). Refused
// (NotSupported) for files holding what the copy would lose: relationships, queries,
// forms, reports, macros, modules or linked tables. Other programs must have closed the
// file: row ids they hold are not those of the copy.
Status CompactDatabase(const std::string& path, FileSystem* fs = FileSystem::Default());

// The name of the copy CompactDatabase writes beside `path`.
std::string CompactCopyPath(const std::string& path);

}  // namespace jet
