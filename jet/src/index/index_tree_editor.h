// Changes one index tree in place, an entry at a time, reading the path from the root to the
// entry's leaf and writing only the pages the change reaches: the leaf, its parents while the
// last entry below them changes, a split's new page and the neighbours whose links move.
// A full page moves its leading entries to a new page before it (the root moves its content
// down first, so it stays on the page the table definition names); an emptied page leaves its
// parent, its sibling chain and the index's usage map and is freed, and a root left with one
// child takes that child's content. Under-full pages are not merged, and a node below the root
// may keep a single child (as an entry, with no tail), as other Jet writers leave it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "index/index_path.h"
#include "io/pager.h"
#include "page/table_def.h"

namespace jet {

class IndexTreeEditor {
 public:
  // `what` names the index in errors ("index StokAd of table StokHareket").
  IndexTreeEditor(Pager& pager, const TableDef& def, const RealIndexDef& index, std::string what)
      : pager_(pager), def_(def), index_(index), paths_(pager, def, index, std::move(what)) {}

  // Where an entry goes, and whether the entries beside it there (in the next leaves too)
  // hold the same key bytes.
  struct Place {
    std::vector<IndexPathStep> path;
    size_t at = 0;  // position in the leaf
    bool equalBefore = false;
    bool equalAfter = false;
  };
  Result<Place> Find(const IndexPageEntry& entry);
  // `place` is what Find gave for this entry, with the tree unchanged since: a path from the
  // root to a leaf, and a position in that leaf where the entry sorts. Debug builds assert
  // these preconditions, and those of the steps below (a split page holds two entries or more,
  // the root's page is never split but nested).
  Status Insert(Place place, IndexPageEntry entry);

  // Corruption with `lacking` as its message when the tree does not hold the entry.
  Status Remove(const IndexPageEntry& entry, const std::string& lacking);
  // The same for an entry known only by its row (its key cannot be computed again): walks
  // the leaves, so it costs the index's size.
  Status RemoveRow(IndexRowId row, const std::string& lacking);

 private:
  // What became of one page, for its parent.
  struct Change {
    bool removed = false;
    bool lastChanged = false;
    IndexPageEntry newLast;
    std::vector<IndexPageEntry> before;  // pages split off in front of it, by their last entry
  };

  Status Rewrite(std::vector<IndexPathStep>& path, Change change, bool appending);
  Result<bool> Absorb(IndexPathStep& step, size_t slot, const Change& child, Change& out);
  Status Settle(std::vector<IndexPathStep>& path, size_t level, Change& out, bool appending);
  Status Split(std::vector<IndexPathStep>& path, size_t level, Change& out, bool appending);
  Status NestRoot(std::vector<IndexPathStep>& path);
  Status CollapseRoot(IndexPage& root);
  Result<IndexPageEntry> LastOf(const IndexPathStep& step);

  Result<uint32_t> NewPage();
  Status Release(uint32_t number);
  Status Link(uint32_t number, const uint32_t* prev, const uint32_t* next);
  Status Put(uint32_t number, IndexPage& page);

  Pager& pager_;
  const TableDef& def_;
  const RealIndexDef& index_;
  IndexPathReader paths_;
};

}  // namespace jet
