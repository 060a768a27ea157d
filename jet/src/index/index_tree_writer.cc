#include "index/index_tree_writer.h"

#include <algorithm>

#include "format/format.h"
#include "page/usage_map_writer.h"

namespace jet {
namespace {

struct Built {
  IndexPage page;
  IndexPageEntry last;  // last leaf entry below this page
};

size_t SharedPrefix(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Splits `entries` into runs that each fit one page. The prefix a page shares is that of
// its first and last stored entry (index_page); with `tail`, a run's last entry goes to
// the node's child-tail pointer and takes no room.
std::vector<std::vector<IndexPageEntry>> Pack(const std::vector<IndexPageEntry>& entries, bool leaf,
                                              bool tail) {
  std::vector<std::vector<IndexPageEntry>> out;
  std::vector<IndexPageEntry> run;
  size_t raw = 0;  // bytes of the stored entries of `run`, uncompressed
  auto fits = [&](const IndexPageEntry& candidate) {
    // Stored entries if `candidate` joins: run (+ candidate), minus the tail.
    size_t stored = run.size() + 1 - (tail ? 1 : 0);
    if (stored == 0) return true;
    const IndexPageEntry& joins = tail ? run.back() : candidate;  // newly stored entry
    size_t bytes = raw + joins.key.size() + IndexEntryOverhead(leaf);
    size_t prefix = stored > 1 ? SharedPrefix(run.front().key, joins.key) : 0;
    return bytes - (stored - 1) * prefix <= fmt::kIndexPageCapacity;
  };
  for (const auto& e : entries) {
    if (!run.empty() && !fits(e)) {
      out.push_back(std::move(run));
      run.clear();
      raw = 0;
    }
    // With a tail, the entry before the newcomer becomes a stored one.
    if (tail && !run.empty()) raw += run.back().key.size() + IndexEntryOverhead(leaf);
    if (!tail) raw += e.key.size() + IndexEntryOverhead(leaf);
    run.push_back(e);
  }
  if (!run.empty() || out.empty()) out.push_back(std::move(run));
  // A node's only child would sit in its tail with no entry beside it, which other readers
  // refuse: the run before gives up its last child. A closed run holds at least two stored
  // entries and its tail while an entry takes at most half a page (kIndexKeyMaximum), so
  // both keep two children or more.
  if (tail && out.size() > 1 && out.back().size() == 1 && out[out.size() - 2].size() > 2) {
    auto& before = out[out.size() - 2];
    out.back().insert(out.back().begin(), std::move(before.back()));
    before.pop_back();
  }
  return out;
}

class TreeWriter {
 public:
  TreeWriter(Pager& pager, const TableDef& def, const RealIndexDef& index,
             const std::vector<uint32_t>& oldPages)
      : pager_(pager), def_(def), index_(index) {
    for (uint32_t p : oldPages) {
      if (p != index.rootPage) spare_.push_back(p);
    }
    std::sort(spare_.begin(), spare_.end(), std::greater<>());
  }

  Status Write(const std::vector<IndexPageEntry>& sorted) {
    // Leaves: one level, chained from end to end.
    std::vector<Built> level;
    for (auto& run : Pack(sorted, true, false)) {
      Built b;
      b.page.leaf = true;
      b.page.entries = std::move(run);
      if (!b.page.entries.empty()) b.last = b.page.entries.back();
      level.push_back(std::move(b));
    }
    bool leaves = true;
    while (level.size() > 1) {
      std::vector<uint32_t> numbers;
      JET_RETURN_IF_ERROR(Number(level, numbers));
      Chain(level, numbers, leaves);
      JET_RETURN_IF_ERROR(Store(level, numbers));
      level = Parents(level, numbers);
      leaves = false;
    }
    level.front().page.owner = def_.page;
    JET_RETURN_IF_ERROR(Put(index_.rootPage, level.front().page));
    return Release();
  }

 private:
  Status Number(const std::vector<Built>& level, std::vector<uint32_t>& numbers) {
    for (size_t i = 0; i < level.size(); ++i) {
      if (!spare_.empty()) {
        numbers.push_back(spare_.back());
        spare_.pop_back();
        continue;
      }
      JET_ASSIGN_OR_RETURN(uint32_t page, AllocatePage(pager_));
      JET_RETURN_IF_ERROR(AddToUsageMap(pager_, index_.usageMap, page));
      numbers.push_back(page);
    }
    return Status::Ok();
  }

  // Leaves link across the level; node pages only among children of one parent, which
  // Parents() groups the same way Pack() does here.
  void Chain(std::vector<Built>& level, const std::vector<uint32_t>& numbers, bool leaves) {
    std::vector<size_t> groupStart(level.size(), 0);
    if (!leaves) {
      size_t at = 0;
      for (const auto& run : Groups(level)) {
        for (size_t k = 0; k < run; ++k) groupStart[at + k] = at;
        at += run;
      }
    }
    for (size_t i = 0; i < level.size(); ++i) {
      bool firstInGroup = i == 0 || (!leaves && groupStart[i] == i);
      bool lastInGroup = i + 1 == level.size() || (!leaves && groupStart[i + 1] == i + 1);
      level[i].page.prev = firstInGroup ? 0 : numbers[i - 1];
      level[i].page.next = lastInGroup ? 0 : numbers[i + 1];
      level[i].page.owner = def_.page;
    }
  }

  Status Store(const std::vector<Built>& level, const std::vector<uint32_t>& numbers) {
    for (size_t i = 0; i < level.size(); ++i) {
      JET_RETURN_IF_ERROR(Put(numbers[i], level[i].page));
    }
    return Status::Ok();
  }

  // Pages that come out as they were are not written, so a commit journals only changes.
  Status Put(uint32_t number, const IndexPage& page) {
    Page bytes = EncodeIndexPage(page);
    Page current;
    if (pager_.ReadPage(number, current).ok() && current == bytes) return Status::Ok();
    return pager_.WritePage(number, bytes);
  }

  static std::vector<IndexPageEntry> ChildEntries(const std::vector<Built>& level,
                                                  const std::vector<uint32_t>* numbers) {
    std::vector<IndexPageEntry> out;
    for (size_t i = 0; i < level.size(); ++i) {
      IndexPageEntry e = level[i].last;
      e.child = numbers ? (*numbers)[i] : 0;
      out.push_back(std::move(e));
    }
    return out;
  }

  // How many children each parent of `level` takes.
  std::vector<size_t> Groups(const std::vector<Built>& level) const {
    std::vector<size_t> sizes;
    for (const auto& run : Pack(ChildEntries(level, nullptr), false, true))
      sizes.push_back(run.size());
    return sizes;
  }

  std::vector<Built> Parents(const std::vector<Built>& level,
                             const std::vector<uint32_t>& numbers) {
    std::vector<Built> parents;
    for (auto& run : Pack(ChildEntries(level, &numbers), false, true)) {
      Built b;
      b.page.leaf = false;
      b.last = run.back();
      b.last.child = 0;
      b.page.childTail = run.back().child;
      run.pop_back();
      b.page.entries = std::move(run);
      parents.push_back(std::move(b));
    }
    return parents;
  }

  // Pages the new tree does not need leave the index.
  Status Release() {
    for (uint32_t page : spare_) {
      JET_RETURN_IF_ERROR(RemoveFromUsageMap(pager_, index_.usageMap, page));
      JET_RETURN_IF_ERROR(FreePage(pager_, page));
    }
    spare_.clear();
    return Status::Ok();
  }

  Pager& pager_;
  const TableDef& def_;
  const RealIndexDef& index_;
  std::vector<uint32_t> spare_;  // old pages not yet reused, smallest last
};

}  // namespace

Status WriteIndexTree(Pager& pager, const TableDef& def, const RealIndexDef& index,
                      const std::vector<IndexPageEntry>& sorted,
                      const std::vector<uint32_t>& oldPages) {
  return TreeWriter(pager, def, index, oldPages).Write(sorted);
}

}  // namespace jet
