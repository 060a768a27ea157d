// The row table of a data page (table rows, long values, usage-map rows): how many slots
// it has, and each slot's flags and bytes. Every offset is checked against the page, so
// a damaged slot is an error, never a read outside the page.
#pragma once

#include <cstdint>
#include <span>

#include "jet/status.h"
#include "io/page_source.h"

namespace jet {

struct RowSlot {
  uint16_t flags = 0;  // the top bits of the slot entry (fmt::kSlotMoved, kSlotPointer)
  std::span<const uint8_t> bytes;
};

// Requires a data page (type 0x01) whose row table fits the page.
Result<uint16_t> DataPageSlotCount(const PageSource& src, uint32_t number, const Page& page);

// Slot `slot` of data page `number`; the page must have passed DataPageSlotCount.
Result<RowSlot> DataPageSlot(const PageSource& src, uint32_t number, const Page& page,
                             uint16_t slot);

// Reads the page a row pointer names into `buffer` and returns the row it names.
Result<RowSlot> ReadRowAt(PageSource& src, uint32_t pointer, Page& buffer);

}  // namespace jet
