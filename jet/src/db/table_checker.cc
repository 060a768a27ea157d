/*
 * Walks one table from its definition outwards: definition pages, long-value maps, owned and free
 * maps, each data page with its rows, and finally the indexes. Every page met goes through Claim,
 * for pages with a single owner, or InUse, for pages that may be shared, and both record it as
 * used and compare it with the pages given away. Findings go to the report callback instead of
 * being returned, so a damaged part is skipped and the walk goes on. The claims live in a map the
 * caller supplies, which lets a clash between two tables show up when the second one is checked.
 */
#include "db/table_checker.h"

#include "format/byte_reader.h"
#include "page/data_page_reader.h"
#include "format/format.h"
#include "index/index_checker.h"
#include "io/page_error.h"
#include "row/row_decoder.h"
#include "table/table_reader.h"
#include "page/usage_map_reader.h"

namespace jet {
namespace {

// Hands out the pages of its source and remembers which: the long-value pages a row reaches.
class RecordingSource final : public PageSource {
 public:
  explicit RecordingSource(PageSource& src) : src_(src) {}
  Status ReadPage(uint32_t number, Page& out) override {
    // Noted before the read, so a page that fails to read still counts as reached.
    pages.push_back(number);
    return src_.ReadPage(number, out);
  }
  uint32_t PageCount() const override { return src_.PageCount(); }
  const std::string& path() const override { return src_.path(); }

  std::vector<uint32_t> pages;

 private:
  PageSource& src_;
};

}  // namespace

void TableChecker::Problem(const Status& status) {
  // Messages name the file first; the report is about this file, so leave it out.
  std::string text = status.message();
  const std::string& path = src_.path();
  // For a file "shop.mdb", the message "shop.mdb: bad row" loses the path here and the ": " in the
  // next step, leaving "bad row".
  if (text.compare(0, path.size(), path) == 0) text.erase(0, path.size());
  if (text.compare(0, 2, ", ") == 0 || text.compare(0, 2, ": ") == 0) text.erase(0, 2);
  report_(text);
}

void TableChecker::Claim(uint32_t page, const std::string& owner) {
  // emplace leaves an existing entry alone, so the first owner stays on record. If table A and
  // then table B claim page 7, the report names both, and a third claim is again set against A.
  auto [it, fresh] = claimed_.emplace(page, owner);
  if (!fresh) {
    Problem(PageCorruption(src_, page, "used by " + it->second + " and by " + owner));
  }
  // Runs for a doubly claimed page too, since being given away is a separate problem.
  InUse(page, owner);
}

void TableChecker::InUse(uint32_t page, const std::string& owner) {
  used_.insert(page);
  auto it = givenAway_.find(page);
  // The set is touched only when the page is given away, so each such page is reported once by
  // this checker, however many users it has.
  if (it == givenAway_.end() || !reported_.insert(page).second) return;
  Problem(PageCorruption(src_, page, "used by " + owner + " but " + it->second));
}

// Returns nothing when the map cannot be read; the problem is already reported by then, so callers
// just skip what depends on it.
std::optional<UsageMap> TableChecker::CheckMap(uint32_t pointer, const std::string& owner) {
  uint32_t host = fmt::PointerPage(pointer);
  // InUse rather than Claim, because one page can hold the rows of several maps, as it does for
  // tables made by this engine. It is recorded before the read, so the page counts as used even if
  // its map is damaged.
  if (host < src_.PageCount()) InUse(host, "the usage map of " + owner);
  auto map = ReadUsageMap(src_, pointer);
  if (!map.ok()) {
    Problem(map.status());
    return std::nullopt;
  }
  for (uint32_t page : map->bitmapPages) {
    // Bitmap pages belong to one map alone, hence Claim. Entries of 0 and entries beyond the file
    // are not claimed.
    if (page != 0 && page < src_.PageCount()) Claim(page, "the usage map of " + owner);
  }
  return std::move(*map);
}

// Pages a Memo or OLE column keeps its values on, where the table lists them (a map
// pointer of 0: Access keeps no such map).
void TableChecker::CheckLongValueMaps(const TableDef& def) {
  for (const LongValueMaps& m : def.longValueMaps) {
    std::string owner = "column " + std::to_string(m.columnNumber) + " of table " + def.name;
    if (m.ownedMap != 0) {
      if (auto owned = CheckMap(m.ownedMap, owner + " (long values)")) {
        // Only InUse: the same pages are met again when rows are decoded, and a Claim would report
        // them as having two owners.
        for (uint32_t page : owned->pages) InUse(page, owner + " (long values)");
      }
    }
    // Called for its checks alone; the listed pages are not looked at.
    if (m.freeMap != 0) CheckMap(m.freeMap, owner + " (long values with room)");
  }
}

void TableChecker::Check(const TableDef& def) {
  std::string owner = "table " + def.name;
  for (uint32_t page : def.tdefPages) Claim(page, owner + " (definition)");
  // The set is per table, so that a page reached from another table is checked again under this
  // table's name.
  longValuePages_.clear();
  CheckLongValueMaps(def);
  auto owned = CheckMap(def.ownedMap, owner);
  // The rows, the row count and the free-space comparison all start from the list of owned pages,
  // so the check of this table ends without it.
  if (!owned) return;
  if (owned->pagesPastEnd > 0) {
    Problem(PageCorruption(src_, def.page,
                           owner + " owns " + std::to_string(owned->pagesPastEnd) +
                               " page(s) past the end of the file"));
  }
  auto freeSpace = CheckMap(def.freeMap, owner + " (pages with room)");

  uint32_t live = 0;
  // One budget serves all pages of the table, so decoded values add up across pages.
  ValueBudget budget(src_);
  Page page;
  for (uint32_t number : owned->pages) {
    // Claimed before it is read, so an unreadable page is still known to be in use.
    Claim(number, owner);
    Status read = src_.ReadPage(number, page);
    if (!read.ok()) {
      Problem(read);
      continue;
    }
    CheckDataPage(def, number, page, live, budget);
  }
  if (freeSpace) {
    // Pages with room must be a subset of the owned ones; the set makes each lookup cheap.
    std::set<uint32_t> ownedSet(owned->pages.begin(), owned->pages.end());
    for (uint32_t number : freeSpace->pages) {
      if (!ownedSet.count(number)) {
        Problem(PageCorruption(src_, number,
                               owner + " lists the page as having free space "
                                       "but does not own it"));
      }
    }
  }
  // Access leaves the stored count of its own system tables stale (61 stored, 64 rows in
  // one sample's MSysACEs), so only user tables are held to it.
  if (def.tableType != fmt::kTableTypeSystem && live != def.rowCount) {
    Problem(PageCorruption(src_, def.page,
                           owner + " records " + std::to_string(def.rowCount) + " rows, " +
                               std::to_string(live) + " found"));
  }
  CheckIndexes(def);
}

void TableChecker::CheckDataPage(const TableDef& def, uint32_t number, const Page& page,
                                 uint32_t& live, ValueBudget& budget) {
  auto count = DataPageSlotCount(src_, number, page);
  if (!count.ok()) return Problem(count.status());
  ByteReader r(page);
  uint32_t owner = r.U32(fmt::kDataOwner);
  // The slots are not examined after a mismatch, since decoding them with this table's columns
  // would only produce misleading problems.
  if (owner != def.page) {
    return Problem(PageCorruption(src_, number,
                                  "data page of table " + def.name + " names table definition " +
                                      std::to_string(owner) + " as its owner"));
  }
  // Starts at the page's end, so a page without rows counts as free from its slot entries to the
  // end.
  uint32_t lowest = kPageSize;
  Page body;
  for (uint16_t slot = 0; slot < *count; ++slot) {
    auto row = DataPageSlot(src_, number, page, slot);
    if (!row.ok()) {
      Problem(row.status());
      continue;
    }
    // Taken before the relocation step, while the bytes still lie in this page, and before the
    // flag test, because rows skipped there take up space as well.
    lowest = std::min<uint32_t>(lowest, uint32_t(row->bytes.data() - page.data()));
    if (row->flags & fmt::kSlotMoved) continue;
    uint32_t at = number;
    auto liveRow = FollowRelocation(src_, def, *row, at, body);
    if (!liveRow.ok()) {
      Problem(liveRow.status());
      continue;
    }
    if (!*liveRow) continue;
    // Counted before decoding, so a row with a damaged value still counts towards the stored row
    // count.
    ++live;
    if (budget.spent()) continue;  // reported once; counting rows goes on
    // A new recorder for each row, so the pages read belong to this row's values.
    RecordingSource reached(src_);
    auto values = DecodeRow(reached, def, row->bytes, at);
    // Runs whether or not decoding succeeded, so pages reached before an error are recorded. The
    // set keeps a page shared by many values from being looked up repeatedly.
    for (uint32_t p : reached.pages) {
      if (longValuePages_.insert(p).second) InUse(p, "a long value of table " + def.name);
    }
    Status status = values.ok() ? budget.Spend(src_, at, *values) : values.status();
    if (!status.ok()) return Problem(status);
  }
  uint32_t stored = r.U16(fmt::kDataFreeSpace);
  // Free space is the gap between the end of the slot entries and the lowest row. If the lowest
  // row starts at 1900 and the entries end at 20, the header must say 1880.
  uint32_t actual = lowest - fmt::SlotEntry(*count);
  if (stored != actual) {
    Problem(PageCorruption(src_, number,
                           "free space recorded as " + std::to_string(stored) + " bytes, " +
                               std::to_string(actual) + " found"));
  }
}

void TableChecker::CheckIndexes(const TableDef& def) {
  for (size_t i = 0; i < def.realIndexes.size(); ++i) {
    const RealIndexDef& index = def.realIndexes[i];
    for (const auto& key : index.keys) {
      bool known = false;
      // Compares column numbers, not positions in the list, as index keys refer to columns by
      // number.
      for (const auto& c : def.columns) known = known || c.number == key.columnNumber;
      if (!known) {
        Problem(PageCorruption(src_, def.page,
                               "index " + std::to_string(i) + " of table " + def.name +
                                   " names missing column " + std::to_string(key.columnNumber)));
      }
    }
  }
  for (size_t i = 0; i < def.realIndexes.size(); ++i) {
    // Checks that the map can be read and claims its bitmap pages; the pages of the tree itself
    // are claimed in the next step.
    CheckMap(def.realIndexes[i].usageMap, "index " + std::to_string(i) + " of table " + def.name);
  }
  // Each tree against the table's rows; its pages are claimed like the table's own.
  CheckTableIndexes(src_, def, report_, nullptr,
                    [&](uint32_t page, const std::string& owner) { Claim(page, owner); });
}

}  // namespace jet
