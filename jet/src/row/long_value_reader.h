// Memo and OLE contents: the 12-byte header in the row names the value's length and
// where it lives (inline after the header, one long-value row, or a chain of them).
// Lengths beyond the file's size and chains that loop are corruption.
#pragma once

#include <cstdint>
#include <span>

#include "jet/status.h"
#include "jet/value.h"
#include "io/page_source.h"

namespace jet {

// `field` is the column's bytes in the row; `rowPage` names the row's page in errors.
Result<Bytes> ReadLongValue(PageSource& src, std::span<const uint8_t> field, uint32_t rowPage);

}  // namespace jet
