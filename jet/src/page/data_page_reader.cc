/*
 * Finds a row on a data page through the slot table and refuses offsets that would lead outside
 * the row area. DataPageSlotCount vouches for the page type and the table's size, and DataPageSlot
 * relies on that when it reads entries. ReadRowAt runs both, in that order, on a page it has just
 * read, for callers that hold only a row pointer.
 */
#include "page/data_page_reader.h"

#include "format/byte_reader.h"
#include "format/format.h"
#include "io/page_error.h"

namespace jet {

Result<uint16_t> DataPageSlotCount(const PageSource& src, uint32_t number, const Page& page) {
  if (page[fmt::kPageType] != fmt::kPageData) {
    return PageCorruption(
        src, number,
        "expected a data page, found page type " + std::to_string(page[fmt::kPageType]));
  }
  ByteReader r(page);
  uint16_t count = r.U16(fmt::kDataRowCount);
  // SlotEntry(count) is where the table ends, one past the last entry, so a table that exactly
  // fills the page passes.
  if (fmt::SlotEntry(count) > kPageSize) {
    return PageCorruption(src, number,
                          "row count " + std::to_string(count) + " does not fit the page");
  }
  return count;
}

Result<RowSlot> DataPageSlot(const PageSource& src, uint32_t number, const Page& page,
                             uint16_t slot) {
  ByteReader r(page);
  uint16_t count = r.U16(fmt::kDataRowCount);
  if (slot >= count) {
    return PageCorruption(
        src, number,
        "no row " + std::to_string(slot) + " (the page has " + std::to_string(count) + ")");
  }
  uint16_t entry = r.U16(fmt::SlotEntry(slot));
  uint32_t start = entry & fmt::kSlotOffsetMask;
  // Only starts are stored: with starts 4000 and 3900, slot 1 covers 3900 up to 4000.
  uint32_t end = slot == 0 ? kPageSize : r.U16(fmt::SlotEntry(slot - 1)) & fmt::kSlotOffsetMask;
  // An empty row, with start equal to end, passes.
  if (start < fmt::SlotEntry(count) || start > end || end > kPageSize) {
    return PageCorruption(src, number,
                          "row " + std::to_string(slot) + " has offsets " + std::to_string(start) +
                              ".." + std::to_string(end) + " outside its place on the page");
  }
  RowSlot out;
  out.flags = entry & ~fmt::kSlotOffsetMask;
  // A view into `page`, not a copy: it holds only while that page lives and is unchanged.
  out.bytes = std::span<const uint8_t>(page).subspan(start, end - start);
  return out;
}

Result<RowSlot> ReadRowAt(PageSource& src, uint32_t pointer, Page& buffer) {
  uint32_t number = fmt::PointerPage(pointer);
  if (number == 0 || number >= src.PageCount()) {
    return Status::Corruption(src.path() + ": row pointer to page " + std::to_string(number) +
                              ", outside the file");
  }
  JET_RETURN_IF_ERROR(src.ReadPage(number, buffer));
  JET_RETURN_IF_ERROR(DataPageSlotCount(src, number, buffer).status());
  return DataPageSlot(src, number, buffer, uint16_t(fmt::PointerRow(pointer)));
}

}  // namespace jet
