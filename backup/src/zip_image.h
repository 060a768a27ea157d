// Zip archives held in memory: packing named members into archive bytes, and checking
// archive bytes against the members they must hold (names, order, sizes, CRC-32s and every
// byte, read back through the decompressor).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace backup {

struct ZipMember {
  QString name;  // stored as UTF-8
  std::vector<uint8_t> bytes;
  int64_t modifiedSecs = 0;
};

struct PackedZip {
  std::vector<uint8_t> bytes;
  QString error;  // libzip's text; empty on success
};

// `level`: 0 the usual deflate level, 1 to 9 as zlib.
PackedZip PackZip(const std::vector<ZipMember>& members, int level);
// Empty when `archive` holds exactly `members`; otherwise what differs.
QString CheckZip(const std::vector<uint8_t>& archive, const std::vector<ZipMember>& members);

}  // namespace backup
