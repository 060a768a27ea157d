// Zip archives on disk, streamed through jet::FileSystem: writing named members from files
// into a new archive, checking an archive against the members it must hold, and for a
// restore listing an archive, verifying every member and taking one out into a file.
// Memory holds libzip's buffers and one chunk, whatever the members' size. Failures are
// jet::Status with libzip's text or, for a check, what differs (Turkish).
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "jet/file_system.h"
#include "jet/status.h"
#include "zip_file_source.h"

namespace backup {

// A member: its name in the archive (stored as UTF-8) and what it must hold.
struct ZipMember {
  QString name;
  std::string path;  // the file its bytes are read from (writing only)
  uint64_t size = 0;
  uint32_t crc = 0;  // CRC-32 of the bytes
  int64_t modifiedSecs = 0;
};

// The CRC-32 of `bytes` appended to `crc` (0 to start).
uint32_t AddToCrc(uint32_t crc, const uint8_t* bytes, size_t length);

// Writes a new archive at `archive` holding `members` read from their files; `level` 0 is
// zlib's usual deflate level (6), 1 to 9 as zlib. kIoError when it could not be written.
jet::Status WriteZip(jet::FileSystem* fs, const std::string& archive,
                     const std::vector<ZipMember>& members, int level, StreamWatch* watch);
// Ok when the archive holds exactly `members` (names, order, sizes, and CRC-32s of every
// member's bytes read back through the decompressor); otherwise kCorruption saying what.
jet::Status CheckZip(jet::FileSystem* fs, const std::string& archive,
                     const std::vector<ZipMember>& members, StreamWatch* watch);

// The members the archive says it holds (no path), without reading them.
jet::Result<std::vector<ZipMember>> ListZip(jet::FileSystem* fs, const std::string& archive);
// As ListZip, after every member was read to its end through the decompressor and its
// CRC-32 and size found as stored; kCorruption naming the first member that is not.
jet::Result<std::vector<ZipMember>> VerifyZip(jet::FileSystem* fs, const std::string& archive,
                                              StreamWatch* watch);
// Writes member `index` to a new file at `out` and syncs it; kCorruption when its bytes do
// not match its CRC-32 and size.
jet::Status ExtractZipMember(jet::FileSystem* fs, const std::string& archive, size_t index,
                             const std::string& out, StreamWatch* watch);

}  // namespace backup
