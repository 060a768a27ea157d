/*
 * Walks the tree depth first from the root, and each subtree hands its last leaf entry up so that
 * the parent can compare it with its own copy. Leaf entries and decoded leaves pile up in visit
 * order, and the links and the sorting are checked against that order once the walk is over. Leaf
 * links are not used to find pages, so a broken chain costs a problem line but no entries.
 */
#include "index/index_tree_reader.h"

#include <optional>
#include <set>

#include "io/page_error.h"

namespace jet {
namespace {

// Deep enough for any index a 4 GB file can hold; deeper means a damaged tree.
constexpr int kMaxDepth = 16;

class TreeWalk {
 public:
  TreeWalk(PageSource& src, uint32_t owner, const std::string& what, IndexTree& out)
      : src_(src), owner_(owner), what_(what), out_(out) {}

  void Run(uint32_t root) {
    Visit(root, 0);
    // Zero stands for no neighbour. With leaves visited as 5, 9, 12, page 5 must hold 0 and 9,
    // page 9 must hold 5 and 12, and page 12 must hold 9 and 0.
    for (size_t i = 0; i < leaves_.size(); ++i) {
      uint32_t prev = i == 0 ? 0 : leaves_[i - 1].first;
      uint32_t next = i + 1 == leaves_.size() ? 0 : leaves_[i + 1].first;
      if (leaves_[i].second.prev != prev || leaves_[i].second.next != next) {
        Problem(leaves_[i].first, "leaf links to " + std::to_string(leaves_[i].second.prev) +
                                      " and " + std::to_string(leaves_[i].second.next) +
                                      ", expected " + std::to_string(prev) + " and " +
                                      std::to_string(next));
      }
    }
    // The list runs across page borders, so the last entry of one leaf is also compared with the
    // first of the next.
    for (size_t i = 1; i < out_.entries.size(); ++i) {
      if (!(out_.entries[i - 1] < out_.entries[i])) {
        Problem(root, "entries out of order or repeated at leaf entry " + std::to_string(i));
      }
    }
  }

 private:
  void Problem(uint32_t page, const std::string& what) {
    out_.problems.push_back(PageCorruption(src_, page, what_ + ": " + what).message());
  }

  // The last leaf entry under `number`, or none when the subtree is empty or damaged.
  std::optional<IndexPageEntry> Visit(uint32_t number, int depth) {
    if (number == 0 || number >= src_.PageCount()) {
      Problem(number, "index page number out of range");
      return std::nullopt;
    }
    // Both tests bound the recursion. The root has depth 0, so depths 0 to 16 pass and 17 is
    // refused.
    if (depth > kMaxDepth || !seen_.insert(number).second) {
      Problem(number, "index page reached twice (the tree loops)");
      return std::nullopt;
    }
    // Listed before it is read, so a page that turns out unreadable still counts among the tree's
    // pages.
    out_.pages.push_back(number);
    Page raw;
    Status read = src_.ReadPage(number, raw);
    if (!read.ok()) {
      out_.problems.push_back(read.message());
      return std::nullopt;
    }
    auto page = DecodeIndexPage(src_, number, raw);
    if (!page.ok()) {
      out_.problems.push_back(what_ + ": " + page.status().message());
      return std::nullopt;
    }
    if (page->owner != owner_) {
      Problem(number, "index page names table definition " + std::to_string(page->owner));
    }
    if (page->leaf) {
      if (leafDepth_ < 0) leafDepth_ = depth;
      if (depth != leafDepth_) Problem(number, "leaves lie at different depths");
      out_.entries.insert(out_.entries.end(), page->entries.begin(), page->entries.end());
      std::optional<IndexPageEntry> last;
      // The copy must be taken before the page is moved into leaves_ below.
      if (!page->entries.empty()) last = page->entries.back();
      leaves_.emplace_back(number, std::move(*page));
      return last;
    }
    std::vector<uint32_t> children;
    std::optional<IndexPageEntry> last;
    for (const auto& e : page->entries) {
      children.push_back(e.child);
      last = Visit(e.child, depth + 1);
      // A damaged child gives none, so its parent is reported too, as is the parent of an empty
      // leaf.
      if (!last || !last->SameEntry(e)) {
        Problem(number, "entry for child page " + std::to_string(e.child) +
                            " differs from that page's last entry");
      }
    }
    // No entry here copies the tail's last one, so that comparison falls to the level above: with
    // a tail ending in f, this node returns f and its parent's entry must match f.
    if (page->childTail != 0) {
      children.push_back(page->childTail);
      last = Visit(page->childTail, depth + 1);
    }
    if (children.empty()) {
      Problem(number, "node page without children");
    } else if (page->entries.empty()) {
      // The tail stands for the last of two or more children, never for an only one.
      out_.misshapen.push_back(PageCorruption(src_, number,
                                              what_ +
                                                  ": node page holds its only child in its tail, "
                                                  "with no entry beside it")
                                   .message());
    }
    // Must follow the visits, which set leafDepth_ and so tell leaves from nodes.
    CheckSiblings(children, depth + 1);
    return last;
  }

  // Node pages below one parent are chained among themselves.
  void CheckSiblings(const std::vector<uint32_t>& children, int depth) {
    if (depth == leafDepth_) return;  // leaves are checked across the whole level
    Page raw;
    for (size_t i = 0; i + 1 < children.size(); ++i) {
      // Visit keeps only the leaves, so node pages are read a second time.
      if (!src_.ReadPage(children[i], raw).ok()) return;
      auto page = DecodeIndexPage(src_, children[i], raw);
      if (page.ok() && page->next != children[i + 1]) {
        Problem(children[i], "node page links to " + std::to_string(page->next) +
                                 ", expected its sibling " + std::to_string(children[i + 1]));
      }
    }
  }

  PageSource& src_;
  uint32_t owner_;
  const std::string& what_;
  IndexTree& out_;
  std::set<uint32_t> seen_;
  int leafDepth_ = -1;
  std::vector<std::pair<uint32_t, IndexPage>> leaves_;
};

}  // namespace

IndexTree ReadIndexTree(PageSource& src, uint32_t root, uint32_t owner, const std::string& what) {
  IndexTree out;
  TreeWalk(src, owner, what, out).Run(root);
  return out;
}

}  // namespace jet
