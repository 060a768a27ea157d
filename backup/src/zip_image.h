// Zip archives held in memory: packing named members into archive bytes, and checking
// archive bytes against the members they must hold (names, order, sizes, CRC-32s and every
// byte, read back through the decompressor). Failures are jet::Status with libzip's text
// or, for a check, what differs (Turkish).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "jet/status.h"

namespace backup {

struct ZipMember {
  QString name;  // stored as UTF-8
  std::vector<uint8_t> bytes;
  int64_t modifiedSecs = 0;
};

// The archive's bytes; kIoError when libzip could not pack them. `level`: 0 the usual
// deflate level, 1 to 9 as zlib.
jet::Result<std::vector<uint8_t>> PackZip(const std::vector<ZipMember>& members, int level);
// Ok when `archive` holds exactly `members`; otherwise kCorruption saying what differs.
jet::Status CheckZip(const std::vector<uint8_t>& archive, const std::vector<ZipMember>& members);

}  // namespace backup
