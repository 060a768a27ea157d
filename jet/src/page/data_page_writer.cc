/*
 * Edits a data page whose rows grow down from the page end while the slot table grows up towards
 * them, with the free space in between. A row's end is not stored but taken from the slot before
 * it, so Add and Replace must keep rows adjacent. Both finish by recomputing the stored free-space
 * field from the row count and the last row's start.
 */
#include "page/data_page_writer.h"

#include <cstring>

#include "format/byte_writer.h"
#include "format/format.h"

namespace jet {

void DataPageWriter::Init(Page& page, uint32_t owner) {
  page.fill(0);
  page[fmt::kPageType] = fmt::kPageData;
  page[fmt::kPageMarkerOffset] = fmt::kPageMarker;
  Put32(&page[fmt::kDataOwner], owner);
  DataPageWriter(page).UpdateFreeSpace();
}

uint16_t DataPageWriter::SlotCount() const { return Get16(&page_[fmt::kDataRowCount]); }

uint16_t DataPageWriter::Flags(uint16_t slot) const {
  return Get16(&page_[fmt::SlotEntry(slot)]) & ~fmt::kSlotOffsetMask;
}

uint16_t DataPageWriter::Start(uint16_t slot) const {
  return Get16(&page_[fmt::SlotEntry(slot)]) & fmt::kSlotOffsetMask;
}

uint16_t DataPageWriter::End(uint16_t slot) const {
  return slot == 0 ? uint16_t(kPageSize) : Start(uint16_t(slot - 1));
}

std::span<uint8_t> DataPageWriter::Row(uint16_t slot) {
  return std::span<uint8_t>(page_).subspan(Start(slot), End(slot) - Start(slot));
}

size_t DataPageWriter::FreeSpace() const {
  uint16_t n = SlotCount();
  size_t lowest = n == 0 ? kPageSize : Start(uint16_t(n - 1));
  size_t table = fmt::SlotEntry(n);
  // A table that reaches into the rows yields 0 instead of a wrapped, huge size_t.
  return lowest > table ? lowest - table : 0;
}

void DataPageWriter::SetEntry(uint16_t slot, uint16_t start, uint16_t flags) {
  Put16(&page_[fmt::SlotEntry(slot)], uint16_t(start | flags));
}

void DataPageWriter::UpdateFreeSpace() {
  Put16(&page_[fmt::kDataFreeSpace], uint16_t(FreeSpace()));
}

uint16_t DataPageWriter::Add(std::span<const uint8_t> row, uint16_t flags) {
  uint16_t n = SlotCount();
  uint16_t start = uint16_t((n == 0 ? kPageSize : Start(uint16_t(n - 1))) - row.size());
  std::memcpy(&page_[start], row.data(), row.size());
  Put16(&page_[fmt::kDataRowCount], uint16_t(n + 1));
  SetEntry(n, start, flags);
  // Needs the new count and entry in place, as the gap is derived from both.
  UpdateFreeSpace();
  return n;
}

bool DataPageWriter::Replace(uint16_t slot, std::span<const uint8_t> row, uint16_t flags) {
  const uint16_t n = SlotCount();
  const long oldLength = End(slot) - Start(slot);
  // With slot 1 at 3900..4000 and slot 2 at 3800..3900, a 120-byte row for slot 1 gives delta 20:
  // slot 2 moves to 3780 and slot 1 starts at 3880.
  const long delta = long(row.size()) - oldLength;  // > 0: the rows below move down
  // No slot entry is added, so the row may use the whole gap.
  if (delta > long(FreeSpace())) return false;
  const uint16_t lowest = Start(uint16_t(n - 1));
  const uint16_t start = Start(slot);
  // Rows of later slots occupy [lowest, start); shift them by -delta.
  std::memmove(&page_[size_t(lowest - delta)], &page_[lowest], size_t(start - lowest));
  // Earlier slots lie higher on the page and stay put, so End(slot) is still right below.
  for (uint16_t s = uint16_t(slot + 1); s < n; ++s) {
    SetEntry(s, uint16_t(Start(s) - delta), Flags(s));
  }
  uint16_t newStart = uint16_t(End(slot) - long(row.size()));
  std::memcpy(&page_[newStart], row.data(), row.size());
  SetEntry(slot, newStart, flags);
  if (delta < 0) std::memset(&page_[lowest], 0, size_t(-delta));  // no stale bytes in the gap
  UpdateFreeSpace();
  return true;
}

}  // namespace jet
