// Builds the bytes of a table definition (TDEF) from a TableDef, and cuts them into
// pages: the first page whole, then continuation pages after their header, each linked
// to the next through its next-page field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/status.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

struct TableDefSpec {
  TableDef def;                         // columns, indexes, maps and row count as they shall be
  std::vector<uint32_t> uniqueEntries;  // per real index
};

Result<std::vector<uint8_t>> EncodeTableDef(const TableDefSpec& spec);
size_t TableDefPageCount(size_t logicalLength);
// `numbers` holds TableDefPageCount(logical.size()) page numbers, the first being the TDEF's.
std::vector<Page> SplitTableDef(const std::vector<uint8_t>& logical,
                                const std::vector<uint32_t>& numbers);

}  // namespace jet
