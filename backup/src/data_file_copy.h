// A whole data file read in one piece while its shared lock is held, so no write
// transaction of this or another process is half-way through it. A writer holding the
// exclusive lock is waited for; a file with a rollback journal beside it is refused.
// Failures come as jet::Status with a Turkish message naming the file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "jet/file_system.h"
#include "jet/status.h"

namespace backup {

struct DataFileCopy {
  std::vector<uint8_t> bytes;
  int64_t modifiedSecs = 0;  // seconds since the epoch
};

// The rollback journal a database keeps while a transaction writes it, for its real path.
inline std::string JournalPathFor(const std::string& path) { return path + "-journal"; }

// kBusy: a writer held the file beyond `lockWait`; kCorruption: a rollback journal stands
// beside it; kIoError: it could not be opened, locked or read.
jet::Result<DataFileCopy> CopyDataFile(jet::FileSystem* fs, const std::string& path,
                                       std::chrono::milliseconds lockWait);

}  // namespace backup
