// Checks the indexes of one table against its rows: each tree's shape (index_tree_reader),
// its pages owned by the index's usage map, every live row indexed exactly once under the
// key its values give, no entry for a row that is not there, no repeated key in a unique
// index, and the stored unique-entry count not below the distinct keys present.
// Indexes whose keys the engine cannot encode are checked for everything but the keys.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

struct IndexCheckTally {
  size_t keysCompared = 0;                // entries whose key bytes were recomputed and compared
  size_t keysNotEncodable = 0;            // rows with a character the engine has no weight for
  std::vector<std::string> notEncodable;  // "table T, index I: why"
};

using IndexPageClaim = std::function<void(uint32_t page, const std::string& owner)>;

// `report` gets one line per problem; `claim`, when given, every page of every tree.
void CheckTableIndexes(PageSource& src, const TableDef& def,
                       const std::function<void(const std::string&)>& report,
                       IndexCheckTally* tally = nullptr, const IndexPageClaim& claim = nullptr);

}  // namespace jet
