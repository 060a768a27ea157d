// Changes the rows of one data page in place (table rows, long values, usage-map rows),
// keeping the Jet invariants: rows packed downward from the page end in slot order, each
// row ending where the previous slot's row starts, the free-space field exact. A row that
// changes length moves the rows below it; slot numbers (and so row ids) never change.
#pragma once

#include <cstdint>
#include <span>

#include "format/format.h"
#include "io/page_source.h"

namespace jet {

class DataPageWriter {
 public:
  // An empty data page owned by `owner` (a TDEF page, "LVAL", or 0 for map rows).
  static void Init(Page& page, uint32_t owner);
  // The page must already be a valid data page (see DataPageSlotCount).
  explicit DataPageWriter(Page& page) : page_(page) {}

  uint16_t SlotCount() const;
  uint16_t Flags(uint16_t slot) const;
  std::span<uint8_t> Row(uint16_t slot);
  size_t FreeSpace() const;
  bool CanAdd(size_t length) const {
    return SlotCount() < fmt::kMaxRowsOnDataPage && length + fmt::kSlotEntrySize <= FreeSpace();
  }

  // Appends a row in a new slot and returns the slot number; CanAdd must hold.
  uint16_t Add(std::span<const uint8_t> row, uint16_t flags);
  // Gives slot `slot` new bytes and flags; false (page unchanged) when they do not fit.
  bool Replace(uint16_t slot, std::span<const uint8_t> row, uint16_t flags);

 private:
  uint16_t Start(uint16_t slot) const;
  uint16_t End(uint16_t slot) const;
  void SetEntry(uint16_t slot, uint16_t start, uint16_t flags);
  void UpdateFreeSpace();

  Page& page_;
};

}  // namespace jet
