// One value from its stored bytes, by its column's type: fixed-size values at their full
// width, Text in either stored form, Memo and OLE through their long-value header (their
// data fetched through the PageSource). Too few bytes for the type is corruption.
#pragma once

#include <cstdint>
#include <span>

#include "jet/status.h"
#include "jet/value.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// `bytes` is a fixed slot or a variable-length range of a row on page `page`.
Result<Value> DecodeValue(PageSource& src, const ColumnDef& column, std::span<const uint8_t> bytes,
                          uint32_t page);

}  // namespace jet
