// Putting a whole file in a data file's place (a copy taken back from a backup), the way
// the engine's own saves see it: under the file's exclusive lock, so no save is half-way
// when it happens and none begins on the old file afterwards (a writer then finds the name
// leads to another file, FileReplaced, and writes nothing).
#pragma once

#include <string>

#include "jet/file_system.h"
#include "jet/status.h"

namespace jet {

// `replacement` must be whole and synced, in the folder of `path`. Takes `path`'s exclusive
// lock (waiting as a save does), settles the journal beside it as every opening does (a
// save cut short is undone, a finished journal removed, another file's journal set aside),
// then renames `replacement` over `path` and syncs the folder. A crash leaves the old file
// or the new one under the name, whole. A missing `path` is simply given the replacement.
// Busy when a writer keeps the lock; InterruptedSave when a save cut short cannot be undone;
// on any failure before the rename the file is as it was and `replacement` is left for the
// caller to remove.
Status ReplaceDataFile(const std::string& path, const std::string& replacement,
                       FileSystem* fs = FileSystem::Default());

}  // namespace jet
