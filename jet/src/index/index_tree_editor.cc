#include "index/index_tree_editor.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "format/format.h"
#include "page/usage_map_writer.h"

namespace jet {
namespace {

IndexPageEntry AsLeafEntry(IndexPageEntry e) {
  e.child = 0;
  return e;
}

bool Overfull(const IndexPage& page) { return IndexEntriesSize(page) > fmt::kIndexPageCapacity; }

// A path as PathTo reads it: the index's root first, nodes down to one leaf, each child in its
// parent's range of children.
[[maybe_unused]] bool WholePath(const std::vector<IndexPathStep>& path, uint32_t root) {
  if (path.empty() || path.front().number != root || !path.back().page.leaf) return false;
  for (size_t level = 0; level + 1 < path.size(); ++level) {
    if (path[level].page.leaf || path[level + 1].slot >= ChildCount(path[level].page)) return false;
  }
  return true;
}

// Bytes of the stored entries [from, to) if they made a page of their own (index_page's
// prefix compression: the shared prefix of the first and last entry).
class RunSizes {
 public:
  RunSizes(const std::vector<IndexPageEntry>& entries, bool leaf) : entries_(entries) {
    sums_.push_back(0);
    for (const auto& e : entries)
      sums_.push_back(sums_.back() + e.key.size() + IndexEntryOverhead(leaf));
  }
  size_t operator()(size_t from, size_t to) const {
    size_t count = to - from;
    if (count < 2) return sums_[to] - sums_[from];
    const auto& a = entries_[from].key;
    const auto& b = entries_[to - 1].key;
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
    return sums_[to] - sums_[from] - (count - 1) * prefix;
  }

 private:
  const std::vector<IndexPageEntry>& entries_;
  std::vector<size_t> sums_;
};

// How many leading entries of an overfull page move to a new page before it: as many as fit
// when keys arrive at the end of the index (so pages filled in key order stay full), else the
// split that leaves the fuller half smallest. A node moves the children of its first k
// entries (the last of them becomes the new page's tail) and keeps an entry beside its tail.
size_t SplitPoint(const IndexPage& page, bool appending) {
  const size_t n = page.entries.size();
  // Keys are at most half a page long, so a page over capacity holds two entries or more.
  assert(n >= 2 && Overfull(page));
  RunSizes run(page.entries, page.leaf);
  size_t best = 1, bestSize = SIZE_MAX;
  for (size_t k = 1; k < n; ++k) {  // a leaf keeps an entry, a node one beside its tail
    size_t left = page.leaf || k == 1 ? run(0, k) : run(0, k - 1);
    if (left > fmt::kIndexPageCapacity) break;  // grows with k
    size_t right = run(k, n);
    size_t worse = appending ? 0 : std::max(left, right);
    if (worse <= bestSize) {
      if (worse < bestSize || appending) best = k;
      bestSize = worse;
    }
  }
  return best;
}

}  // namespace

Result<IndexTreeEditor::Place> IndexTreeEditor::Find(const IndexPageEntry& entry) {
  Place place;
  JET_ASSIGN_OR_RETURN(place.path, paths_.PathTo(entry));
  const IndexPage& leaf = place.path.back().page;
  auto it = std::lower_bound(leaf.entries.begin(), leaf.entries.end(), entry);
  place.at = size_t(it - leaf.entries.begin());
  if (it != leaf.entries.begin()) {
    place.equalBefore = std::prev(it)->key == entry.key;
  } else if (leaf.prev != 0) {
    JET_ASSIGN_OR_RETURN(IndexPage before, paths_.Read(leaf.prev));
    place.equalBefore = !before.entries.empty() && before.entries.back().key == entry.key;
  }
  if (it != leaf.entries.end()) {
    place.equalAfter = it->key == entry.key;
  } else if (leaf.next != 0) {
    JET_ASSIGN_OR_RETURN(IndexPage after, paths_.Read(leaf.next));
    place.equalAfter = !after.entries.empty() && after.entries.front().key == entry.key;
  }
  return place;
}

Status IndexTreeEditor::Insert(Place place, IndexPageEntry entry) {
  assert(WholePath(place.path, index_.rootPage));
  IndexPage& leaf = place.path.back().page;
  // The place Find gave for this entry, nothing changed since.
  assert(place.at <= leaf.entries.size());
  assert(place.at == 0 || !(entry < leaf.entries[place.at - 1]));
  assert(place.at == leaf.entries.size() || !(leaf.entries[place.at] < entry));
  entry.child = 0;
  const bool atEnd = place.at == leaf.entries.size();
  Change change;
  if (atEnd) {
    change.lastChanged = true;
    change.newLast = entry;
  }
  leaf.entries.insert(leaf.entries.begin() + int64_t(place.at), std::move(entry));
  return Rewrite(place.path, std::move(change), atEnd && leaf.next == 0);
}

Status IndexTreeEditor::Remove(const IndexPageEntry& entry, const std::string& lacking) {
  JET_ASSIGN_OR_RETURN(std::vector<IndexPathStep> path, paths_.PathTo(entry));
  IndexPage& leaf = path.back().page;
  auto it = std::lower_bound(leaf.entries.begin(), leaf.entries.end(), entry);
  if (it == leaf.entries.end() || !it->SameEntry(entry)) return Status::Corruption(lacking);
  const bool wasLast = std::next(it) == leaf.entries.end();
  leaf.entries.erase(it);
  Change change;
  if (wasLast && !leaf.entries.empty()) {
    change.lastChanged = true;
    change.newLast = leaf.entries.back();
  }
  return Rewrite(path, std::move(change), false);
}

Status IndexTreeEditor::RemoveRow(IndexRowId row, const std::string& lacking) {
  JET_ASSIGN_OR_RETURN(std::optional<IndexPageEntry> found, paths_.FindRow(row));
  if (!found) return Status::Corruption(lacking);
  return Remove(*found, lacking);
}

Status IndexTreeEditor::Rewrite(std::vector<IndexPathStep>& path, Change change, bool appending) {
  assert(WholePath(path, index_.rootPage));
  const size_t leaf = path.size() - 1;
  JET_RETURN_IF_ERROR(Settle(path, leaf, change, appending));
  for (size_t level = leaf; level-- > 0;) {
    const size_t slot = path[level + 1].slot;
    appending = appending && slot + 1 == ChildCount(path[level].page);
    Change up;
    JET_ASSIGN_OR_RETURN(bool changed, Absorb(path[level], slot, change, up));
    if (changed) JET_RETURN_IF_ERROR(Settle(path, level, up, appending));
    change = std::move(up);
  }
  return Status::Ok();
}

// Takes in what became of the child at `slot`: its new last entry, its removal, the pages
// split off before it. A node keeps its last child in its tail when it has two or more, and
// an only child as an entry (a node holding an only child in its tail is put right here too).
Result<bool> IndexTreeEditor::Absorb(IndexPathStep& step, size_t slot, const Change& child,
                                     Change& out) {
  IndexPage& node = step.page;
  assert(!node.leaf && slot < ChildCount(node));
  const bool wasLast = slot + 1 == ChildCount(node);
  std::optional<IndexPageEntry> tailLast;
  if (node.childTail != 0) tailLast = step.last;
  bool changed = false;
  if (child.removed) {
    if (slot < node.entries.size()) {
      node.entries.erase(node.entries.begin() + int64_t(slot));
    } else if (!node.entries.empty()) {  // the tail went: the child before takes its place
      node.childTail = node.entries.back().child;
      tailLast = AsLeafEntry(node.entries.back());
      node.entries.pop_back();
    } else {
      node.childTail = 0;
    }
    changed = true;
  } else if (child.lastChanged) {
    if (slot < node.entries.size()) {
      const uint32_t page = node.entries[slot].child;
      node.entries[slot] = child.newLast;
      node.entries[slot].child = page;
      changed = true;
    } else {
      tailLast = child.newLast;
    }
  }
  if (!child.before.empty()) {
    node.entries.insert(node.entries.begin() + int64_t(slot), child.before.begin(),
                        child.before.end());
    changed = true;
  }
  if (node.childTail != 0 && node.entries.empty()) {
    if (!tailLast) {
      JET_ASSIGN_OR_RETURN(tailLast, paths_.LastEntryBelow(node.childTail));
    }
    IndexPageEntry only = *tailLast;
    only.child = node.childTail;
    node.entries.push_back(std::move(only));
    node.childTail = 0;
    changed = true;
  } else if (node.childTail == 0 && node.entries.size() >= 2) {
    tailLast = AsLeafEntry(node.entries.back());
    node.childTail = node.entries.back().child;
    node.entries.pop_back();
    changed = true;
  }
  std::optional<IndexPageEntry> last = tailLast;
  if (node.childTail == 0 && !node.entries.empty()) last = AsLeafEntry(node.entries.back());
  step.last = last;
  if (wasLast && (child.removed || child.lastChanged) && last) {
    out.lastChanged = true;
    out.newLast = *last;
  }
  return changed;
}

Status IndexTreeEditor::Settle(std::vector<IndexPathStep>& path, size_t level, Change& out,
                               bool appending) {
  assert(level < path.size());
  IndexPathStep& step = path[level];
  IndexPage& page = step.page;
  const bool empty = page.leaf ? page.entries.empty() : ChildCount(page) == 0;
  if (empty && level > 0) {
    if (page.prev != 0) JET_RETURN_IF_ERROR(Link(page.prev, nullptr, &page.next));
    if (page.next != 0) JET_RETURN_IF_ERROR(Link(page.next, &page.prev, nullptr));
    JET_RETURN_IF_ERROR(Release(step.number));
    out.removed = true;
    return Status::Ok();
  }
  if (empty) {  // an empty index is a bare leaf on its root page
    page = IndexPage{};
    return Put(step.number, page);
  }
  if (!Overfull(page)) {
    if (level == 0) JET_RETURN_IF_ERROR(CollapseRoot(page));
    return Put(step.number, page);
  }
  if (level > 0) {
    JET_RETURN_IF_ERROR(Split(path, level, out, appending));
    return Put(path[level].number, path[level].page);
  }
  // The root's page stays where the table definition names it: its content moves down to a
  // new page, which splits under it.
  JET_RETURN_IF_ERROR(NestRoot(path));
  Change below;
  JET_RETURN_IF_ERROR(Split(path, 1, below, appending));
  JET_RETURN_IF_ERROR(Put(path[1].number, path[1].page));
  Change ignored;
  JET_RETURN_IF_ERROR(Absorb(path[0], 0, below, ignored).status());
  return Put(path[0].number, path[0].page);
}

Status IndexTreeEditor::Split(std::vector<IndexPathStep>& path, size_t level, Change& out,
                              bool appending) {
  assert(level > 0 && level < path.size());  // the root's page never splits: it nests first
  IndexPathStep& step = path[level];
  IndexPage& page = step.page;
  // Leaves chain across the whole level, node pages only among one parent's children.
  const bool childrenAreNodes = !page.leaf && level + 2 < path.size();
  while (Overfull(page)) {
    const size_t k = SplitPoint(page, appending);
    IndexPage left;
    left.leaf = page.leaf;
    left.entries.assign(std::make_move_iterator(page.entries.begin()),
                        std::make_move_iterator(page.entries.begin() + int64_t(k)));
    page.entries.erase(page.entries.begin(), page.entries.begin() + int64_t(k));
    IndexPageEntry leftLast = left.entries.back();
    if (!left.leaf && left.entries.size() >= 2) {
      left.childTail = leftLast.child;
      left.entries.pop_back();
    }
    JET_ASSIGN_OR_RETURN(uint32_t number, NewPage());
    left.prev = page.prev;
    left.next = step.number;
    if (page.prev != 0) JET_RETURN_IF_ERROR(Link(page.prev, nullptr, &number));
    page.prev = number;
    if (childrenAreNodes) {
      const uint32_t none = 0;
      JET_RETURN_IF_ERROR(Link(ChildAt(left, ChildCount(left) - 1), nullptr, &none));
      JET_RETURN_IF_ERROR(Link(ChildAt(page, 0), &none, nullptr));
    }
    JET_RETURN_IF_ERROR(Put(number, left));
    leftLast.child = number;
    out.before.push_back(std::move(leftLast));
  }
  return Status::Ok();
}

Status IndexTreeEditor::NestRoot(std::vector<IndexPathStep>& path) {
  assert(!path.empty() && path[0].number == index_.rootPage && Overfull(path[0].page));
  JET_ASSIGN_OR_RETURN(IndexPageEntry last, LastOf(path[0]));
  JET_ASSIGN_OR_RETURN(uint32_t number, NewPage());
  IndexPathStep below;
  below.number = number;
  below.page = std::move(path[0].page);
  below.page.prev = below.page.next = 0;
  below.last = last;
  path[0].page = IndexPage{};
  path[0].page.leaf = false;
  last.child = number;
  path[0].page.entries.push_back(std::move(last));
  path.insert(path.begin() + 1, std::move(below));
  return Status::Ok();
}

// A root with one child takes that child's content, so the tree loses a level.
Status IndexTreeEditor::CollapseRoot(IndexPage& root) {
  for (size_t depth = 0; !root.leaf && ChildCount(root) == 1; ++depth) {
    const uint32_t only = ChildAt(root, 0);
    if (only == index_.rootPage || depth > kMaxIndexDepth) {
      return Status::Corruption(pager_.path() + ": " + paths_.what() +
                                ": the root's only child leads back to it");
    }
    JET_ASSIGN_OR_RETURN(root, paths_.Read(only));
    root.prev = root.next = 0;
    JET_RETURN_IF_ERROR(Release(only));
  }
  return Status::Ok();
}

Result<IndexPageEntry> IndexTreeEditor::LastOf(const IndexPathStep& step) {
  const IndexPage& page = step.page;
  assert(!page.entries.empty() || (!page.leaf && page.childTail != 0));
  if (!page.leaf && page.childTail != 0) {
    if (step.last) return *step.last;
    return paths_.LastEntryBelow(page.childTail);
  }
  return AsLeafEntry(page.entries.back());
}

Result<uint32_t> IndexTreeEditor::NewPage() {
  JET_ASSIGN_OR_RETURN(uint32_t number, AllocatePage(pager_));
  JET_RETURN_IF_ERROR(AddToUsageMap(pager_, index_.usageMap, number));
  return number;
}

Status IndexTreeEditor::Release(uint32_t number) {
  JET_RETURN_IF_ERROR(RemoveFromUsageMap(pager_, index_.usageMap, number));
  return FreePage(pager_, number);
}

Status IndexTreeEditor::Link(uint32_t number, const uint32_t* prev, const uint32_t* next) {
  JET_ASSIGN_OR_RETURN(IndexPage page, paths_.Read(number));
  if (prev) page.prev = *prev;
  if (next) page.next = *next;
  return Put(number, page);
}

// Pages that come out as they were are not written, so a commit journals only changes.
Status IndexTreeEditor::Put(uint32_t number, IndexPage& page) {
  page.owner = def_.page;
  if (page.leaf) page.childTail = 0;
  Page bytes = EncodeIndexPage(page);
  Page current;
  if (pager_.ReadPage(number, current).ok() && current == bytes) return Status::Ok();
  return pager_.WritePage(number, bytes);
}

}  // namespace jet
