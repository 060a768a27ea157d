// Turns one stored row into Values, column by column, by the Jet 4 row layout: column
// count, fixed area, variable data, offset table, null mask (addressed by column number).
// Each value's bytes go to value_decoder. Every offset is checked against the row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "jet/status.h"
#include "jet/value.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// `wanted`, when given, has one flag per column of `def`; columns not wanted come back
// Null without being decoded. `page` names the row's page in errors.
Result<std::vector<Value>> DecodeRow(PageSource& src, const TableDef& def,
                                     std::span<const uint8_t> row, uint32_t page,
                                     const std::vector<bool>* wanted = nullptr);

}  // namespace jet
