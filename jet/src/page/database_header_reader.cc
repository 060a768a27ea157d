/*
 * Recognises a Jet 4 file by its first page and decodes the header fields from it.
 * ReadDatabaseHeader checks page type, engine name and version on the bytes as stored, then has
 * ApplyHeaderMask undo the mask, and only then reads the remaining fields. The mask comes from
 * MakeMask and is built once, at the first use.
 */
#include "page/database_header_reader.h"

#include <array>
#include <cstring>

#include "format/byte_reader.h"
#include "format/format.h"
#include "io/page_error.h"

namespace jet {
namespace {

// The first kMaskLength bytes of the RC4 key stream for the fixed header key.
std::array<uint8_t, fmt::kMaskLength> MakeMask() {
  std::array<uint8_t, 256> s{};
  for (int i = 0; i < 256; ++i) s[i] = uint8_t(i);
  // Key scheduling: the four key bytes repeat over the 256 steps and shuffle s, which stays a
  // permutation of 0..255.
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + fmt::kMaskKey[i % 4]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  std::array<uint8_t, fmt::kMaskLength> mask{};
  // Each output byte also swaps two entries of s, so the bytes must be drawn in order from the
  // first one.
  for (size_t n = 0, i = 0, j = 0; n < mask.size(); ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    mask[n] = s[(s[i] + s[j]) & 0xFF];
  }
  return mask;
}

}  // namespace

void ApplyHeaderMask(Page& page0) {
  static const std::array<uint8_t, fmt::kMaskLength> mask = MakeMask();
  for (size_t i = 0; i < mask.size(); ++i) page0[fmt::kMaskStart + i] ^= mask[i];
}

Result<DatabaseHeader> ReadDatabaseHeader(PageSource& source) {
  if (source.PageCount() == 0) {
    return Status::Corruption(source.path() + ": not an Access database (shorter than one page)");
  }
  Page page;
  JET_RETURN_IF_ERROR(source.ReadPage(0, page));
  const char* engine = reinterpret_cast<const char*>(&page[fmt::kEngineName]);
  bool jet = std::memcmp(engine, fmt::kEngineJet, fmt::kEngineNameLength) == 0;
  bool ace = std::memcmp(engine, fmt::kEngineAce, fmt::kEngineNameLength) == 0;
  if (page[fmt::kPageType] != fmt::kPageHeader || (!jet && !ace)) {
    return Status::Corruption(source.path() + ": not an Access database");
  }
  uint8_t version = page[fmt::kVersion];
  if (ace || version > fmt::kVersionJet4) {
    return Status::NotSupported(source.path() +
                                ": an Access 2007 or later file (.accdb format); only "
                                "Access 2000-2003 files are supported");
  }
  if (version == fmt::kVersionJet3) {
    return Status::NotSupported(source.path() +
                                ": an Access 97 (Jet 3) file; only Access 2000-2003 files are "
                                "supported");
  }
  // Unmasks the local copy only; the fields below would be garbled if read before this.
  ApplyHeaderMask(page);
  ByteReader r(page);
  DatabaseHeader h;
  h.version = version;
  h.codePage = r.U16(fmt::kCodePage);
  h.encodingKey = r.U32(fmt::kEncodingKey);
  h.sortOrder = r.U16(fmt::kSortOrder);
  h.sortVersion = r.U8(fmt::kSortVersion);
  uint64_t bits = r.U64(fmt::kCreated);
  // The date is stored as the bit pattern of a double, so the bits are copied, not converted as a
  // number.
  std::memcpy(&h.created, &bits, sizeof bits);
  if (h.encodingKey != 0) {
    return Status::NotSupported(source.path() + ": the database is encrypted");
  }
  return h;
}

}  // namespace jet
