/*
 * Builds page 0 in memory from a zeroed page: the header fields first, then the mask over its
 * region, then the parts that are written after masking.
 */
#include "page/database_header_writer.h"

#include <cstring>

#include "format/byte_writer.h"
#include "page/database_header_reader.h"
#include "format/format.h"

namespace jet {

Page NewHeaderPage(double created) {
  Page p{};
  p[fmt::kPageMarkerOffset] = fmt::kPageMarker;
  std::memcpy(&p[fmt::kEngineName], fmt::kEngineJet, fmt::kEngineNameLength);
  p[fmt::kVersion] = fmt::kVersionJet4;
  std::memcpy(&p[fmt::kHeaderConstants], fmt::kHeaderConstantBytes,
              sizeof fmt::kHeaderConstantBytes);
  Put16(&p[fmt::kCodePage], fmt::kCodePageWestern);
  Put16(&p[fmt::kSortOrder], fmt::kSortOrderGeneral);
  p[fmt::kSortVersion] = fmt::kSortVersionGeneralLegacy;
  uint64_t bits;
  std::memcpy(&bits, &created, 8);
  Put64(&p[fmt::kCreated], bits);
  // No password: the area holds the date-derived mask repeated.
  uint32_t mask = uint32_t(int32_t(created));
  // The cast to int32_t has cut off the time of day: 36526.75 gives 36526.
  for (uint32_t i = 0; i < fmt::kPasswordMaskCount; ++i) Put32(&p[fmt::kPassword + 4 * i], mask);
  ApplyHeaderMask(p);
  // Copied after the mask, which would otherwise alter any of these bytes within its range.
  std::memcpy(&p[fmt::kUnmaskedTail], fmt::kUnmaskedTailBytes, sizeof fmt::kUnmaskedTailBytes);
  Put16(&p[fmt::kWordTable], fmt::kWordTableFirst);
  // Word 0 has its own value, so the loop starts at 1.
  for (uint32_t i = 1; i < fmt::kWordTableWords; ++i) {
    Put16(&p[fmt::kWordTable + 2 * i], fmt::kWordTableRest);
  }
  return p;
}

}  // namespace jet
