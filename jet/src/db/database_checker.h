// The consistency check of jet/check.h for a caller that already holds the file's lock and
// has undone any save cut short (compact checks its source so before copying it).
#pragma once

#include <string>
#include <vector>

#include "jet/file_system.h"
#include "jet/status.h"

namespace jet {

// As CheckDatabase, on `path` (a real path) as it stands, taking no lock.
Result<std::vector<std::string>> CheckLockedDatabase(FileSystem* fs, const std::string& path);

}  // namespace jet
