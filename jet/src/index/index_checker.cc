/*
 * Checks each real index of one table and passes every problem to the caller's report function as
 * one line. CheckTableIndexes reads the rows once, asking only for the key columns, and hands them
 * to a new IndexCheck for each index. Run reads the tree first, then tests its pages against the
 * usage map, its neighbouring entries for repeats and last its entries against the rows. Rows that
 * cannot be read drop only that last step. Problems are reported, not returned, so one bad index
 * does not keep the next from being checked.
 */
#include "index/index_checker.h"

#include <algorithm>
#include <map>
#include <set>

#include "format/byte_writer.h"
#include "format/format.h"
#include "index/index_key.h"
#include "index/index_tree_reader.h"
#include "io/page_error.h"
#include "table/table_reader.h"
#include "page/usage_map_reader.h"

namespace jet {
namespace {

// Beyond this many wrong keys in one index the rest are summed up in one line.
constexpr size_t kMaxKeyProblems = 10;

// One check of one index, made and run as a temporary. It keeps references to the source, the
// definition and the report function, so it must not outlive them. `real` must be below
// realIndexes.size(), since the constructor indexes without a test.
class IndexCheck {
 public:
  IndexCheck(PageSource& src, const TableDef& def, size_t real,
             const std::function<void(const std::string&)>& report)
      : src_(src),
        def_(def),
        real_(real),
        index_(def.realIndexes[real]),
        report_(report),
        what_("index " + RealIndexName(def, real) + " of table " + def.name) {}

  // `ids` and `rows` run in parallel and are both given or both null; null leaves out the
  // comparison with the rows. `tally` may be null and `claim` empty.
  void Run(const std::vector<RowId>* ids, const std::vector<std::vector<Value>>* rows,
           IndexCheckTally* tally, const IndexPageClaim& claim) {
    IndexTree tree = ReadIndexTree(src_, index_.rootPage, def_.page, what_);
    if (claim) {
      for (uint32_t page : tree.pages) claim(page, what_);
    }
    for (const auto& p : tree.problems) Report(p);
    for (const auto& p : tree.misshapen) Report(p);
    CheckOwnedPages(tree);
    CheckUnique(tree);
    if (!ids) return;
    // An index that cannot be encoded is still compared with the rows, but only for how often each
    // row occurs in it.
    Status encodable = IndexKeyError(def_, real_);
    if (!encodable.ok() && tally) tally->notEncodable.push_back(encodable.message());
    CompareWithRows(tree, *ids, *rows, encodable.ok(), tally);
  }

 private:
  void Report(const std::string& line) {
    // A line that opens with the file path and ", " loses that prefix; other lines pass unchanged.
    const std::string& path = src_.path();
    report_(line.compare(0, path.size() + 2, path + ", ") == 0 ? line.substr(path.size() + 2)
                                                               : line);
  }
  void Problem(uint32_t page, const std::string& what) {
    Report(PageCorruption(src_, page, what_ + ": " + what).message());
  }

  void CheckOwnedPages(const IndexTree& tree) {
    auto owned = ReadUsageMap(src_, index_.usageMap);
    if (!owned.ok()) return Report(owned.status().message());
    std::set<uint32_t> set(owned->pages.begin(), owned->pages.end());
    for (uint32_t page : tree.pages) {
      if (!set.count(page)) Problem(page, "page of the index missing from its usage map");
    }
  }

  // Compares neighbours only, so it relies on the entries being in key order. Three equal keys
  // give two problems, each naming the later row of its pair.
  void CheckUnique(const IndexTree& tree) {
    for (size_t i = 0; i < tree.entries.size(); ++i) {
      bool repeated = i > 0 && tree.entries[i].key == tree.entries[i - 1].key;
      if (repeated && (index_.flags & fmt::kIndexFlagUnique) && !AllNullKey(tree.entries[i].key)) {
        Problem(index_.rootPage, "unique index holds a key twice (rows at page " +
                                     std::to_string(tree.entries[i].row.page) + ", row " +
                                     std::to_string(tree.entries[i].row.row) + ")");
      }
    }
  }

  // A key whose every column is null: null flag bytes only.
  bool AllNullKey(const IndexKey& key) const {
    // A null column takes one flag byte and nothing more, so the length must equal the column
    // count. The bytes are tested as well, because an empty Binary value also leaves just a flag
    // byte.
    return key.size() == index_.keys.size() && std::all_of(key.begin(), key.end(), [](uint8_t b) {
             return b == fmt::kKeyNullAscending || b == fmt::kKeyNullDescending;
           });
  }

  void CompareWithRows(const IndexTree& tree, const std::vector<RowId>& ids,
                       const std::vector<std::vector<Value>>& rows, bool encodable,
                       IndexCheckTally* tally) {
    // The pointers lead into tree.entries, which must stay unchanged while the map is in use.
    std::map<IndexRowId, std::vector<const IndexKey*>> found;
    for (const auto& e : tree.entries) found[e.row].push_back(&e.key);
    size_t wrong = 0;
    auto keyProblem = [&](const std::string& what) {
      // Counting goes on past the limit: 13 wrong keys give ten lines and then "3 more wrong
      // entries".
      if (++wrong <= kMaxKeyProblems) Problem(index_.rootPage, what);
    };
    bool ignoreNulls = (index_.flags & fmt::kIndexFlagIgnoreNulls) != 0;
    for (size_t i = 0; i < ids.size(); ++i) {
      IndexRowId rid{ids[i].page, uint8_t(ids[i].slot)};
      std::string where =
          "row at page " + std::to_string(ids[i].page) + ", slot " + std::to_string(ids[i].slot);
      bool skipped = ignoreNulls && AllKeyColumnsNull(def_, index_, rows[i]);
      auto it = found.find(rid);
      size_t count = it == found.end() ? 0 : it->second.size();
      if (skipped) {
        if (count != 0) keyProblem(where + " has only null keys but is indexed");
      } else if (count != 1) {
        keyProblem(where + " is indexed " + std::to_string(count) + " times, expected once");
      } else if (encodable) {
        auto key = EncodeIndexKey(def_, index_, rows[i]);
        if (!key.ok() && key.status().code() == Code::kNotSupported) {
          // A character the engine has no weight for: the stored key cannot be judged.
          if (tally) ++tally->keysNotEncodable;
        } else if (!key.ok()) {
          keyProblem(where + ": " + key.status().message());
        } else {
          if (tally) ++tally->keysCompared;
          if (*key != *it->second.front()) keyProblem(where + " is indexed under a wrong key");
        }
      }
      // Erased even after a problem, or the same entries would be reported again below. What is
      // left after the loop belongs to no row in `ids`.
      if (it != found.end()) found.erase(it);
    }
    for (const auto& [rid, keys] : found) {
      keyProblem("entry for page " + std::to_string(rid.page) + ", row " + std::to_string(rid.row) +
                 ", which is not a live row of the table");
    }
    if (wrong > kMaxKeyProblems) {
      Problem(index_.rootPage, std::to_string(wrong - kMaxKeyProblems) + " more wrong entries");
    }
  }

  PageSource& src_;
  const TableDef& def_;
  size_t real_;
  const RealIndexDef& index_;
  const std::function<void(const std::string&)>& report_;
  std::string what_;
};

}  // namespace

void CheckTableIndexes(PageSource& src, const TableDef& def,
                       const std::function<void(const std::string&)>& report,
                       IndexCheckTally* tally, const IndexPageClaim& claim) {
  if (def.realIndexes.empty()) return;
  // Only the key columns are decoded.
  std::vector<bool> wanted(def.columns.size(), false);
  // Keys name columns by number, while `wanted` goes by position in def.columns.
  for (const auto& index : def.realIndexes) {
    for (const auto& key : index.keys) {
      for (size_t c = 0; c < def.columns.size(); ++c) {
        if (def.columns[c].number == key.columnNumber) wanted[c] = true;
      }
    }
  }
  std::vector<RowId> ids;
  std::vector<std::vector<Value>> rows;
  // A table whose rows cannot be read is reported by the table check; its indexes are
  // then checked for their shape only.
  bool readable = ReadRows(src, def, ids, rows, &wanted).ok();
  for (size_t real = 0; real < def.realIndexes.size(); ++real) {
    IndexCheck(src, def, real, report)
        .Run(readable ? &ids : nullptr, readable ? &rows : nullptr, tally, claim);
  }
}

}  // namespace jet
