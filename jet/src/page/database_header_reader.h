// Page 0 of a Jet 4 file: format version, code page, sort order, creation date. The
// masked region is undone here; the mask is exposed so a writer can apply it too.
#pragma once

#include <cstdint>

#include "jet/status.h"
#include "io/page_source.h"

namespace jet {

struct DatabaseHeader {
  uint8_t version = 0;
  uint16_t codePage = 0;
  uint32_t encodingKey = 0;
  uint16_t sortOrder = 0;
  uint8_t sortVersion = 0;
  double created = 0;
};

// XORs the header region of page 0 with the fixed mask: masks plain bytes, unmasks
// stored ones.
void ApplyHeaderMask(Page& page0);

// Refuses anything but an unencrypted Jet 4 file with 4096-byte pages.
Result<DatabaseHeader> ReadDatabaseHeader(PageSource& source);

}  // namespace jet
