// Turns one row of Values into the bytes of a Jet 4 row (count, fixed area, variable data,
// offset table, null mask). Memo/OLE values too long to stay in the row are handed to a
// LongValueStore, which writes them to long-value pages and returns their 12-byte header.
#pragma once

#include <vector>

#include "jet/status.h"
#include "jet/value.h"
#include "page/table_def.h"

namespace jet {

class LongValueStore {
 public:
  virtual ~LongValueStore() = default;
  // Writes `data` to long-value pages; returns the 12-byte reference for the row.
  virtual Result<std::vector<uint8_t>> Store(const TableDef& table, const ColumnDef& column,
                                             const std::vector<uint8_t>& data) = 0;
};

// `values` holds one Value per column, in ordinal order. Errors name the column.
Result<std::vector<uint8_t>> EncodeRow(const TableDef& table, const std::vector<Value>& values,
                                       LongValueStore& longValues);

}  // namespace jet
