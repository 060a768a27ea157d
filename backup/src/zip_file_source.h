// libzip sources over jet::File, so that every byte an archive reads or writes goes through
// jet::FileSystem (whose fault-injecting twin the tests use) and nothing is held in memory
// but libzip's own buffers: a member is read from its file as it is compressed, and an
// archive is written and read back in place.
#pragma once

#include <zip.h>

#include <cstdint>
#include <functional>
#include <string>

#include "jet/file_system.h"
#include "jet/status.h"

namespace backup {

// Shared by the sources of one archive operation and its caller, on one thread: the first
// failure of a source (libzip reports only that a source failed; this says why), the
// member bytes read so far, and whether to go on (asked at each read; false stops the
// operation with kIoError "vazgeçildi").
struct StreamWatch {
  jet::Status failure;
  uint64_t bytesRead = 0;
  std::function<bool(uint64_t bytesRead)> goOn;
};

// The member whose bytes are the file at `path`, `size` long, modified at `modifiedSecs`.
// Null when libzip could not make it (zip_strerror(za) says why).
zip_source_t* FileMemberSource(zip_t* za, jet::FileSystem* fs, std::string path, uint64_t size,
                               int64_t modifiedSecs, StreamWatch* watch);

// An archive at `path`: opened to be read (seekable), or, when libzip writes, made as a new
// file (an existing one is removed first), written through a buffer of 1 MB and synced at
// commit. Null with `error` set when it cannot be made.
zip_source_t* ArchiveFileSource(jet::FileSystem* fs, std::string path, StreamWatch* watch,
                                zip_error_t* error);

// libzip's error text of `za`'s last failure, or the watch's own when a source failed.
jet::Status ZipFailure(zip_t* za, const StreamWatch& watch);

}  // namespace backup
