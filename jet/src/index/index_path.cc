/*
 * Walks an index tree from its root down to the leaf where an entry sorts, down the tails to the
 * last entry below a page, or along the leaf chain in search of a row. Pages are fetched through
 * Read, which refuses one that names another table definition, and the walks bound their steps so
 * that looping links end in an error.
 */
#include "index/index_path.h"

#include <algorithm>

#include "io/page_error.h"

namespace jet {
namespace {

IndexPageEntry AsLeafEntry(IndexPageEntry e) {
  e.child = 0;
  return e;
}

}  // namespace

size_t ChildCount(const IndexPage& node) {
  return node.entries.size() + (node.childTail != 0 ? 1 : 0);
}

// With no tail, a slot past the entries gives 0, which Read refuses.
uint32_t ChildAt(const IndexPage& node, size_t slot) {
  return slot < node.entries.size() ? node.entries[slot].child : node.childTail;
}

Status IndexPathReader::Damaged(uint32_t number, const std::string& why) const {
  return PageCorruption(src_, number, what_ + ": " + why + "; the index cannot be changed");
}

Result<IndexPage> IndexPathReader::Read(uint32_t number) {
  if (number == 0 || number >= src_.PageCount()) {
    return Damaged(number, "index page number out of range");
  }
  Page raw;
  JET_RETURN_IF_ERROR(src_.ReadPage(number, raw));
  auto page = DecodeIndexPage(src_, number, raw);
  if (!page.ok()) return Status::Corruption(what_ + ": " + page.status().message());
  if (page->owner != def_.page) {
    return Damaged(number, "index page names table definition " + std::to_string(page->owner));
  }
  // PathTo and FindRow count on this: they take a child of a node without checking that it has
  // one.
  if (!page->leaf && ChildCount(*page) == 0) return Damaged(number, "node page without children");
  return page;
}

Result<std::vector<IndexPathStep>> IndexPathReader::PathTo(const IndexPageEntry& entry) {
  std::vector<IndexPathStep> path;
  IndexPathStep step;
  step.number = index_.rootPage;
  while (true) {
    if (path.size() > kMaxIndexDepth) return Damaged(step.number, "index page reached twice");
    JET_ASSIGN_OR_RETURN(step.page, Read(step.number));
    if (step.page.leaf) break;
    const IndexPage& node = step.page;
    // With children ending at 10 and 20 and then a tail, entry 20 goes to slot 1 and 25 to the
    // tail, slot 2.
    auto it = std::lower_bound(node.entries.begin(), node.entries.end(), entry);
    IndexPathStep down;
    if (it != node.entries.end()) {
      down.slot = size_t(it - node.entries.begin());
      down.last = AsLeafEntry(*it);
    } else if (node.childTail != 0) {
      down.slot = node.entries.size();
      down.last = step.last;  // a tail ends where its parent ends
    } else {
      down.slot = node.entries.size() - 1;  // past every entry: the last child grows
      down.last = AsLeafEntry(node.entries.back());
    }
    // `node` refers into `step`, so the child's number is read before `step` is moved away.
    down.number = ChildAt(node, down.slot);
    path.push_back(std::move(step));
    step = std::move(down);
  }
  path.push_back(std::move(step));
  return path;
}

Result<IndexPageEntry> IndexPathReader::LastEntryBelow(uint32_t number) {
  for (size_t depth = 0; depth <= kMaxIndexDepth; ++depth) {
    JET_ASSIGN_OR_RETURN(IndexPage page, Read(number));
    // Without a tail, the node's last entry already names the last leaf entry below it, so the
    // walk can stop here.
    if (!page.leaf && page.childTail != 0) {
      number = page.childTail;
      continue;
    }
    if (page.entries.empty()) return Damaged(number, "empty index page below a node");
    return AsLeafEntry(page.entries.back());
  }
  return Damaged(number, "index page reached twice");
}

Result<std::optional<IndexPageEntry>> IndexPathReader::FindRow(IndexRowId row) {
  uint32_t number = index_.rootPage;
  for (size_t depth = 0;; ++depth) {
    if (depth > kMaxIndexDepth) return Damaged(number, "index page reached twice");
    JET_ASSIGN_OR_RETURN(IndexPage page, Read(number));
    if (page.leaf) break;
    number = ChildAt(page, 0);
  }
  // A chain without loops cannot have more leaves than the file has pages. The first leaf, already
  // read on the way down, is read again here.
  for (uint32_t budget = src_.PageCount(); number != 0; --budget) {
    if (budget == 0) return Damaged(number, "leaf chain loops");
    JET_ASSIGN_OR_RETURN(IndexPage leaf, Read(number));
    for (const auto& e : leaf.entries) {
      if (e.row == row) return std::optional<IndexPageEntry>(e);
    }
    number = leaf.next;
  }
  return std::optional<IndexPageEntry>();
}

}  // namespace jet
