// Checks one table of an open database and reports every problem it finds, carrying on
// past damaged pages and rows where it can: TDEF pages, owned and free-space maps, data
// page headers, slots, relocated rows, every value (long values included), row count.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "page_source.h"
#include "table_def.h"
#include "value_budget.h"

namespace jet {

class TableChecker {
 public:
  using Report = std::function<void(const std::string& problem)>;
  // `claimed` records which owner each page was first found under, across tables, so a
  // page that two owners claim is reported; `freePages` are the global map's free pages.
  TableChecker(PageSource& src, const std::set<uint32_t>& freePages,
               std::map<uint32_t, std::string>& claimed, Report report)
      : src_(src), free_(freePages), claimed_(claimed), report_(std::move(report)) {}

  void Check(const TableDef& def);

 private:
  void Claim(uint32_t page, const std::string& owner);
  void CheckDataPage(const TableDef& def, uint32_t number, const Page& page, uint32_t& live,
                     ValueBudget& budget);
  void CheckIndexes(const TableDef& def);
  void Problem(const Status& status);

  PageSource& src_;
  const std::set<uint32_t>& free_;
  std::map<uint32_t, std::string>& claimed_;
  Report report_;
};

}  // namespace jet
