// A whole index held on one leaf page, built from its entries: what a new database needs
// for the catalog's and the system tables' indexes. Entries are sorted here (key bytes,
// then row id); more than one page's worth is NotSupported.
#pragma once

#include <cstdint>
#include <vector>

#include "jet/status.h"
#include "io/page_source.h"

namespace jet {

struct IndexEntry {
  std::vector<uint8_t> key;  // flag byte(s) and value bytes of every key column
  uint32_t page = 0;
  uint8_t row = 0;
};

// Key bytes of one ascending, non-null Long (or Integer: width 2) column.
std::vector<uint8_t> IntegerKey(int64_t value, int width);

// The leaf page and the number of distinct keys (the index's unique-entry count).
Result<Page> BuildLeafPage(uint32_t tdefPage, std::vector<IndexEntry> entries,
                           uint32_t* distinctKeys);

}  // namespace jet
