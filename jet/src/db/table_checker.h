// Checks one table of an open database and reports every problem it finds, carrying on
// past damaged pages and rows where it can: TDEF pages, owned and free-space maps, data
// page headers, slots, relocated rows, every value (long values included), row count.
// Every page the table uses (its usage maps' rows and bitmap pages and its long-value
// pages too) must be one the global usage map keeps from other writers.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "io/page_source.h"
#include "page/table_def.h"
#include "page/usage_map_reader.h"
#include "row/value_budget.h"

namespace jet {

class TableChecker {
 public:
  using Report = std::function<void(const std::string& problem)>;
  // `claimed` records which owner each page was first found under, across tables, so a
  // page that two owners claim is reported; `givenAway` holds the pages the global map
  // leaves to other writers, each with how it does.
  TableChecker(PageSource& src, const std::map<uint32_t, std::string>& givenAway,
               std::map<uint32_t, std::string>& claimed, Report report)
      : src_(src), givenAway_(givenAway), claimed_(claimed), report_(std::move(report)) {}

  void Check(const TableDef& def);
  // A page only `owner` may use: reported when another owner has it or the global map
  // gives it away.
  void Claim(uint32_t page, const std::string& owner);
  // A page `owner` uses, maybe with others: reported when the global map gives it away.
  void InUse(uint32_t page, const std::string& owner);
  // Every page some owner claimed or used so far.
  const std::set<uint32_t>& used() const { return used_; }

 private:
  // The row of the usage map at `pointer` and its bitmap pages; its pages when readable.
  std::optional<UsageMap> CheckMap(uint32_t pointer, const std::string& owner);
  void CheckLongValueMaps(const TableDef& def);
  void CheckDataPage(const TableDef& def, uint32_t number, const Page& page, uint32_t& live,
                     ValueBudget& budget);
  void CheckIndexes(const TableDef& def);
  void Problem(const Status& status);

  PageSource& src_;
  const std::map<uint32_t, std::string>& givenAway_;
  std::set<uint32_t> reported_;        // pages already reported as given away
  std::set<uint32_t> longValuePages_;  // of the table being checked, each checked once
  std::set<uint32_t> used_;
  std::map<uint32_t, std::string>& claimed_;
  Report report_;
};

}  // namespace jet
