// A whole data file copied to a new file while its shared lock is held, so no write
// transaction of this or another process is half-way through it. The copy streams through
// a buffer of 1 MB, so memory stays small whatever the file's size; it is not synced (it
// lives only until the archive made from it is checked). A writer holding the
// exclusive lock is waited for; the lock is held on the file the name leads to then (a file
// renamed over it meanwhile is opened anew). A save cut short is undone first and a finished
// journal removed, as any opening does; a file whose cut-short save cannot be undone is
// refused, and so is an Access file (*.mdb) that is not one (empty, not whole pages, no
// header page).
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
  uint64_t size = 0;
  uint32_t crc = 0;          // CRC-32 of the bytes
  int64_t modifiedSecs = 0;  // seconds since the epoch
};

// The rollback journal a database keeps while a transaction writes it, for its real path.
inline std::string JournalPathFor(const std::string& path) { return path + "-journal"; }

// At least what every Jet 4 file has: whole pages, the first of them the header page with
// its format name. `first` holds the file's first bytes (a page or more), `size` its length.
// A backup or a restore counting an empty or foreign file as the shop's data would say it
// worked and keep nothing.
bool LooksLikeJetFile(uint64_t size, const std::vector<uint8_t>& first);

// Copies `path` to a new file at `copyPath`, which the caller removes. kBusy: a writer held
// the file beyond `lockWait`; kCorruption: a save cut short stands beside it, or it is no
// sound Access file; kIoError: it could not be opened, locked or read, or the copy written.
jet::Result<DataFileCopy> CopyDataFile(jet::FileSystem* fs, const std::string& path,
                                       const std::string& copyPath,
                                       std::chrono::milliseconds lockWait);

}  // namespace backup
