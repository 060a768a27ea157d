// Key bytes of a row in one real index (a table definition's physical index): for each
// key column a flag byte (0x7F ascending, 0x80 descending; 0x00/0xFF for null) and the
// value's sortable bytes. IndexKeyError says up front whether the engine can encode an
// index at all (Text needs the General sort order), naming the index when it cannot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/status.h"
#include "jet/value.h"
#include "page/table_def.h"

namespace jet {

using IndexKey = std::vector<uint8_t>;

// The names of the logical indexes stored in real index `real`, for messages.
std::string RealIndexName(const TableDef& def, size_t real);

// Ok when every key of real index `real` can be encoded; otherwise NotSupported naming
// the index, the column and why.
Status IndexKeyError(const TableDef& def, size_t real);

// `row` holds one value per column of `def`, in def.columns order.
Result<IndexKey> EncodeIndexKey(const TableDef& def, const RealIndexDef& index,
                                const std::vector<Value>& row);

// True when every key column of the row is null (an "ignore nulls" index leaves it out).
bool AllKeyColumnsNull(const TableDef& def, const RealIndexDef& index,
                       const std::vector<Value>& row);

}  // namespace jet
