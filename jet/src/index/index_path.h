// The pages from an index's root down to the leaf an entry belongs in, decoded, each with its
// place among its parent's children and the last leaf entry below it where the parent names
// it. A node's children are its entries' pages in order, then its tail page; an entry goes
// down to the first child whose last entry is not below it, else to the last child.
// Reading only the path keeps a change's cost to the tree's height, not the index's size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "index/index_page.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// Deep enough for any index a 4 GB file can hold; deeper means the tree loops.
constexpr size_t kMaxIndexDepth = 16;

struct IndexPathStep {
  uint32_t number = 0;
  IndexPage page;
  size_t slot = 0;  // its place among the parent's children (0 for the root)
  // The last leaf entry below this page as its parent's entry names it; none for the root
  // and for pages reached through tails from it, whose last entry no node holds.
  std::optional<IndexPageEntry> last;
};

// A node page's children: its entries' pages, then the tail page.
size_t ChildCount(const IndexPage& node);
uint32_t ChildAt(const IndexPage& node, size_t slot);

class IndexPathReader {
 public:
  // `what` names the index in errors ("index StokAd of table StokHareket").
  IndexPathReader(PageSource& src, const TableDef& def, const RealIndexDef& index, std::string what)
      : src_(src), def_(def), index_(index), what_(std::move(what)) {}

  // Root first, the leaf last.
  Result<std::vector<IndexPathStep>> PathTo(const IndexPageEntry& entry);
  // The entry of `row` found by walking the leaves from the first (for a stored key that
  // cannot be computed again); none when no leaf holds it.
  Result<std::optional<IndexPageEntry>> FindRow(IndexRowId row);

  Result<IndexPage> Read(uint32_t number);
  // The last leaf entry below `number`, following tails down.
  Result<IndexPageEntry> LastEntryBelow(uint32_t number);

  const std::string& what() const { return what_; }

 private:
  Status Damaged(uint32_t number, const std::string& why) const;

  PageSource& src_;
  const TableDef& def_;
  const RealIndexDef& index_;
  std::string what_;
};

}  // namespace jet
