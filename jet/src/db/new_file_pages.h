// The pages of a new database file while they are being made: a page comes into being
// zero-filled when first used, rows go onto data pages, usage-map rows cover the file's
// first window, and table definitions are cut into their pages. Nothing touches a file.
#pragma once

#include <initializer_list>
#include <vector>

#include "jet/status.h"
#include "jet/value.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

class NewFilePages {
 public:
  // Pages from `firstFree` on are handed out by Allocate.
  explicit NewFilePages(uint32_t firstFree) : next_(firstFree) {}

  Page& At(uint32_t number);
  uint32_t Allocate() { return next_++; }
  uint32_t PageCount() const { return next_; }  // pages given out so far, fixed ones included

  // Adds a row to data page `page`; returns its slot. NotSupported when the page is full.
  Result<uint8_t> AddRow(uint32_t page, const std::vector<uint8_t>& row);
  // Adds the row of a table's values (no long values leave the row in a new file).
  Result<uint8_t> AddRow(uint32_t page, const TableDef& table, const std::vector<Value>& values);
  // Adds an inline usage-map row marking `pages`; returns its row pointer.
  Result<uint32_t> AddMapRow(uint32_t host, std::initializer_list<uint32_t> pages);
  // Writes `def` with its unique-entry counts onto `numbers` (first page first).
  Status WriteTableDef(const TableDef& def, std::vector<uint32_t> uniqueEntries,
                       const std::vector<uint32_t>& numbers);

  // The finished file: exactly PageCount() pages.
  std::vector<Page> Take();

 private:
  std::vector<Page> pages_;
  uint32_t next_;
};

// An inline usage-map row covering pages 0 to fmt::kInlineMapPages - 1, `pages` marked.
std::vector<uint8_t> InlineMapRow(std::initializer_list<uint32_t> pages);

}  // namespace jet
