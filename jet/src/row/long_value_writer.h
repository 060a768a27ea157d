// Writes Memo and OLE data that does not stay inside its row to long-value ("LVAL") pages:
// one LVAL row when it fits a page, otherwise a chain of rows each pointing at the next.
// Pages come from the column's free-space map when the table lists one, else new pages.
// A value a row gives up is taken out of its pages again, as Jet does.
#pragma once

#include <span>

#include "io/pager.h"
#include "row/row_encoder.h"

namespace jet {

// Takes the long value a row's `field` (its 12-byte header) refers to off its LVAL rows:
// each slot marked deleted with its bytes given back to the page, which then has room
// again in the column's free-space map. A page left without a live row leaves the
// column's maps and is freed, when those maps own it or the table keeps none for the
// column (a page listed elsewhere is left as it is). Inline values hold no page.
Status FreeLongValue(Pager& pager, const TableDef& table, const ColumnDef& column,
                     std::span<const uint8_t> field);

class LongValueWriter final : public LongValueStore {
 public:
  explicit LongValueWriter(Pager& pager) : pager_(pager) {}
  Result<std::vector<uint8_t>> Store(const TableDef& table, const ColumnDef& column,
                                     const std::vector<uint8_t>& data) override;

 private:
  // Places one LVAL row; returns its row pointer.
  Result<uint32_t> Place(const LongValueMaps* maps, const std::vector<uint8_t>& row);

  Pager& pager_;
  uint32_t current_ = 0;  // the LVAL page this writer last filled
};

}  // namespace jet
