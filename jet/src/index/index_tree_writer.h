// Writes a whole index tree from its sorted leaf entries, bottom-up, in place of the old
// one: leaves packed up to a page's capacity and chained across the level; above them
// node pages whose entries copy each child's last entry, the last child of a node reached
// through its child-tail pointer (every node has two children or more, so an entry beside
// its tail), chained among siblings; the top page always lands on
// the index's root page, whose number the table definition keeps. Pages of the old tree
// are reused (pages that come out unchanged are not rewritten); more are allocated and
// entered in the index's usage map; pages left over leave the map and are marked free.
#pragma once

#include <vector>

#include "index/index_page.h"
#include "io/pager.h"
#include "page/table_def.h"

namespace jet {

// `oldPages` are the pages of the current tree (root included).
Status WriteIndexTree(Pager& pager, const TableDef& def, const RealIndexDef& index,
                      const std::vector<IndexPageEntry>& sorted,
                      const std::vector<uint32_t>& oldPages);

}  // namespace jet
