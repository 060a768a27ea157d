// Writes Memo and OLE data that does not stay inside its row to long-value ("LVAL") pages:
// one LVAL row when it fits a page, otherwise a chain of rows each pointing at the next.
// Pages come from the column's free-space map when the table lists one, else new pages.
#pragma once

#include "pager.h"
#include "row_encoder.h"

namespace jet {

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
