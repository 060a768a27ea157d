/*
 * Changes usage map rows in place, and hands out and frees pages. A change loads a copy of the
 * row's page, sets or clears one bit there or in the bitmap page the row points to, and writes the
 * page back. An addition outside an inline map's window rebuilds the row, with a new start page or
 * as a reference map. A reference map may need a new bitmap page, so changing a map can itself
 * allocate a page.
 */
#include "page/usage_map_writer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "format/byte_writer.h"
#include "page/data_page_reader.h"
#include "page/data_page_writer.h"
#include "format/format.h"
#include "page/free_page_check.h"
#include "page/usage_map_reader.h"
#include "page/global_usage_map.h"

namespace jet {
namespace {

constexpr uint32_t kBitsPerBitmapPage = fmt::kMapPagesPerBitmapPage;

// A map row inside its own copy of the page. It keeps an offset, not a span, because the struct is
// returned by value and a stored span could still point into the old copy; Bytes() makes the span
// afresh.
struct MapRow {
  uint32_t number = 0;  // the host page
  Page page{};
  size_t offset = 0, length = 0;
  std::span<uint8_t> Bytes() { return std::span<uint8_t>(page).subspan(offset, length); }
};

Result<MapRow> LoadMapRow(Pager& pager, uint32_t pointer) {
  MapRow m;
  m.number = fmt::PointerPage(pointer);
  JET_RETURN_IF_ERROR(ReadRowAt(pager, pointer, m.page).status());
  std::span<uint8_t> row = DataPageWriter(m.page).Row(uint16_t(fmt::PointerRow(pointer)));
  m.offset = size_t(row.data() - m.page.data());
  m.length = row.size();
  // The size test comes first, as a shorter row may not hold the type byte read next.
  if (row.size() < fmt::kMapInlineBitmap ||
      (row[fmt::kMapType] != fmt::kMapInline && row[fmt::kMapType] != fmt::kMapReference)) {
    return Status::Corruption(pager.path() + ", page " + std::to_string(m.number) +
                              ": not a usage map row");
  }
  return m;
}

// Sets or clears one page's bit in a reference map, creating its bitmap page if needed.
Status SetReferenceBit(Pager& pager, MapRow& m, uint32_t page, bool on) {
  // Page 2 * kBitsPerBitmapPage + 5, for example, is bit 5 of the bitmap page at index 2.
  uint32_t index = page / kBitsPerBitmapPage;
  const size_t pointer = fmt::MapBitmapPagePointer(index);
  // The row never grows, so its length limits how many ranges the map can describe.
  if (pointer + fmt::kMapBitmapPagePointerSize > m.Bytes().size()) {
    return Status::NotSupported(pager.path() + ": page " + std::to_string(page) +
                                " lies beyond what the usage map can describe");
  }
  uint32_t bitmapPage = Get32(&m.Bytes()[pointer]);
  if (bitmapPage == 0) {
    // Without a bitmap page nothing in the range is marked, so there is nothing to clear.
    if (!on) return Status::Ok();
    JET_ASSIGN_OR_RETURN(bitmapPage, AllocatePage(pager));
    // This changes only the copy in `m`; the callers write the row's page after this returns.
    Put32(&m.Bytes()[pointer], bitmapPage);
    Page fresh{};
    fresh[fmt::kPageType] = fmt::kPageUsageBitmap;
    fresh[fmt::kPageMarkerOffset] = fmt::kPageMarker;
    JET_RETURN_IF_ERROR(pager.WritePage(bitmapPage, fresh));
  }
  Page bits;
  JET_RETURN_IF_ERROR(pager.ReadPage(bitmapPage, bits));
  if (bits[fmt::kPageType] != fmt::kPageUsageBitmap) {
    return Status::Corruption(pager.path() + ", page " + std::to_string(bitmapPage) +
                              ": not a usage bitmap page");
  }
  SetMapBit(std::span<uint8_t>(bits).subspan(fmt::kMapBitmapPageHeader), page % kBitsPerBitmapPage,
            on);
  return pager.WritePage(bitmapPage, bits);
}

Status AddOutsideWindow(Pager& pager, MapRow& m, uint32_t mapPointer, uint32_t page) {
  JET_ASSIGN_OR_RETURN(UsageMap current, ReadUsageMap(pager, mapPointer));
  std::vector<uint32_t> pages = current.pages;
  pages.push_back(page);
  auto [lo, hi] = std::minmax_element(pages.begin(), pages.end());
  // With a 64-byte bitmap (512 bits), a lowest page of 803 gives start 800 and 1311 is the highest
  // page that fits; 1312 would need bit 512 and forces the promotion below.
  uint32_t start = *lo / 8 * 8;
  std::span<uint8_t> bitmap = m.Bytes().subspan(fmt::kMapInlineBitmap);
  std::fill(bitmap.begin(), bitmap.end(), 0);
  if (*hi - start < bitmap.size() * 8) {
    Put32(&m.Bytes()[fmt::kMapStartPage], start);
    for (uint32_t p : pages) SetMapBit(bitmap, p - start, true);
    return pager.WritePage(m.number, m.page);
  }
  // Promote to a reference map: the row keeps its length and holds bitmap-page pointers.
  std::fill(m.Bytes().begin(), m.Bytes().end(), 0);
  m.Bytes()[fmt::kMapType] = fmt::kMapReference;
  // The cleared row holds no pointers, so the first page of each range allocates a bitmap page.
  // The stored row stays inline until the write below.
  for (uint32_t p : pages) JET_RETURN_IF_ERROR(SetReferenceBit(pager, m, p, true));
  return pager.WritePage(m.number, m.page);
}

Status Change(Pager& pager, uint32_t mapPointer, uint32_t page, bool on) {
  JET_ASSIGN_OR_RETURN(MapRow m, LoadMapRow(pager, mapPointer));
  if (m.Bytes()[fmt::kMapType] == fmt::kMapReference) {
    JET_RETURN_IF_ERROR(SetReferenceBit(pager, m, page, on));
    return pager.WritePage(m.number, m.page);
  }
  uint32_t start = Get32(&m.Bytes()[fmt::kMapStartPage]);
  std::span<uint8_t> bitmap = m.Bytes().subspan(fmt::kMapInlineBitmap);
  // The lower bound is tested first, since the unsigned difference would wrap for a page before
  // the window.
  if (page >= start && page - start < bitmap.size() * 8) {
    SetMapBit(bitmap, page - start, on);
    return pager.WritePage(m.number, m.page);
  }
  // A page outside the window has no bit, so a removal is already done.
  if (!on) return Status::Ok();
  return AddOutsideWindow(pager, m, mapPointer, page);
}

}  // namespace

Status AddToUsageMap(Pager& pager, uint32_t mapPointer, uint32_t page) {
  return Change(pager, mapPointer, page, true);
}

Status RemoveFromUsageMap(Pager& pager, uint32_t mapPointer, uint32_t page) {
  return Change(pager, mapPointer, page, false);
}

Result<bool> UsageMapContains(Pager& pager, uint32_t mapPointer, uint32_t page) {
  JET_ASSIGN_OR_RETURN(UsageMap map, ReadUsageMap(pager, mapPointer));
  return std::binary_search(map.pages.begin(), map.pages.end(), page);
}

Result<uint32_t> AllocatePage(Pager& pager) {
  JET_ASSIGN_OR_RETURN(std::optional<uint32_t> free, FirstFreePage(pager));
  if (free) {
    // Checked before the page is marked or overwritten, so a failed check stops both.
    JET_RETURN_IF_ERROR(CheckPageIsFree(pager, *free));
    JET_RETURN_IF_ERROR(MarkPageUsed(pager, *free));
    // What the page held before it was freed is nobody's: the new owner starts from zeros.
    JET_RETURN_IF_ERROR(pager.WritePage(*free, Page{}));
    return *free;
  }
  uint32_t number = pager.AppendPage();
  JET_RETURN_IF_ERROR(MarkPageUsed(pager, number));
  return number;
}

Status FreePage(Pager& pager, uint32_t number) { return MarkPageFree(pager, number); }

}  // namespace jet
