// Finds the rows an index holds under one key by descending its tree from the root: in a
// node, the first entry whose key is not below the one sought leads down (the child tail
// when none is); in the leaves, equal keys are gathered, following the next-page links
// when they run on. Damaged pages are errors; a loop is caught by a page budget.
#pragma once

#include <vector>

#include "index/index_key.h"
#include "index/index_page.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// The row ids under `key` in real index `real` of `def`, in index order.
Result<std::vector<IndexRowId>> FindInIndex(PageSource& src, const TableDef& def, size_t real,
                                            const IndexKey& key);

}  // namespace jet
