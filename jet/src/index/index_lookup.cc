/*
 * Looks up one key by walking from the root page to a leaf and then along the leaves, in a single
 * loop that handles one page per turn. A key that is not there gives an empty list, not an error.
 */
#include "index/index_lookup.h"

#include "io/page_error.h"

namespace jet {

Result<std::vector<IndexRowId>> FindInIndex(PageSource& src, const TableDef& def, size_t real,
                                            const IndexKey& key) {
  const RealIndexDef& index = def.realIndexes.at(real);
  std::vector<IndexRowId> found;
  uint32_t number = index.rootPage;
  Page raw;
  for (uint32_t budget = src.PageCount(); number != 0; --budget) {
    if (budget == 0 || number >= src.PageCount()) {
      return PageCorruption(src, number,
                            "index " + RealIndexName(def, real) + " of table " + def.name +
                                " leads outside its tree");
    }
    JET_RETURN_IF_ERROR(src.ReadPage(number, raw));
    JET_ASSIGN_OR_RETURN(IndexPage page, DecodeIndexPage(src, number, raw));
    if (page.owner != def.page) {
      return PageCorruption(src, number, "index page of another table in table " + def.name);
    }
    if (!page.leaf) {
      uint32_t down = page.childTail;
      for (const auto& e : page.entries) {
        // An equal key leads down as well: with node keys 10 and 20, a search for 20 takes the
        // child of 20.
        if (!(e.key < key)) {
          down = e.child;
          break;
        }
      }
      number = down;
      continue;
    }
    bool past = false;
    for (const auto& e : page.entries) {
      if (e.key < key) continue;
      if (e.key != key) {
        past = true;
        break;
      }
      found.push_back(e.row);
    }
    // An empty leaf ends the search only once something was found; before that the next leaf is
    // still tried.
    if (past || (page.entries.empty() && !found.empty())) break;
    // Equal keys may run on into the next leaf.
    number = page.next;
  }
  return found;
}

}  // namespace jet
