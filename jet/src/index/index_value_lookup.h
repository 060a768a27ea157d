// The live rows whose column holds one value exactly, found through an index of the table
// whose only key column is that column: the index narrows the rows to those under the value's
// key, and each of them is read (its page only) and kept when its value is the same one.
// Keys fold letter case and trim trailing blanks, so the reading is what makes it exact.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "jet/row_id.h"
#include "jet/status.h"
#include "jet/value.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// The ids in storage order (page, then slot). Nullopt when no index can answer: none has
// `column` as its only key column (an index of several columns would need a lookup by the
// first column's part of its keys, which the tree reader does not do), or the value's key
// cannot be made (a character the sort order does not know), or the index leaves out nulls
// and `value` is null. NotFound for a column the table lacks; InvalidArgument for a value
// of a kind the column never holds.
Result<std::optional<std::vector<RowId>>> FindRowsWithValue(PageSource& src, const TableDef& def,
                                                            const std::string& column,
                                                            const Value& value);

}  // namespace jet
