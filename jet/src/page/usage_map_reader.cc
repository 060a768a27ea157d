/*
 * Turns a usage map row into the page numbers it marks. WalkUsageMap reads the row, tells an
 * inline bitmap from a list of bitmap pages, and feeds either to VisitBits, which calls the
 * visitor. ReadUsageMap collects the pages into the map, while ForEachMarkedPage streams them and
 * can stop early.
 */
#include "page/usage_map_reader.h"

#include "format/byte_reader.h"
#include "page/data_page_reader.h"
#include "format/format.h"
#include "io/page_error.h"

namespace jet {
namespace {

// Visits the pages of the file among `bits` (bit i standing for page firstPage + i), in
// ascending order; pages past the end of the file are counted. False: the visitor stopped.
Result<bool> VisitBits(std::span<const uint8_t> bits, uint64_t firstPage, uint32_t pageCount,
                       uint32_t& pastEnd, const MarkedPageVisitor& visit) {
  for (size_t byte = 0; byte < bits.size(); ++byte) {
    if (bits[byte] == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      if (!(bits[byte] & (1u << bit))) continue;
      // With firstPage 256, bit 3 of byte 2 stands for page 256 + 16 + 3 = 275.
      uint64_t page = firstPage + byte * 8 + bit;
      if (page >= pageCount) {
        ++pastEnd;
        continue;
      }
      JET_ASSIGN_OR_RETURN(bool more, visit(uint32_t(page)));
      if (!more) return false;
    }
  }
  return true;
}

// Reads the map's shape into `map` (its pages left empty) and visits its marked pages.
Status WalkUsageMap(PageSource& src, uint32_t pointer, UsageMap& map,
                    const MarkedPageVisitor& visit) {
  Page page;
  JET_ASSIGN_OR_RETURN(RowSlot row, ReadRowAt(src, pointer, page));
  uint32_t where = fmt::PointerPage(pointer);
  ByteReader r(row.bytes);
  uint8_t type = r.U8(fmt::kMapType);
  if (r.overrun()) return PageCorruption(src, where, "empty usage map row");
  if (type == fmt::kMapInline) {
    uint32_t start = r.U32(fmt::kMapStartPage);
    if (r.overrun()) return PageCorruption(src, where, "usage map row too short");
    auto bits = row.bytes.subspan(fmt::kMapInlineBitmap);
    map.windowStart = start;
    // Exclusive end, kept in 64 bits so that a high start cannot wrap: start 512 with 64 bitmap
    // bytes gives 1024, so page 1023 is the last described.
    map.windowEnd = uint64_t(start) + 8 * bits.size();
    return VisitBits(bits, start, src.PageCount(), map.pagesPastEnd, visit).status();
  }
  if (type != fmt::kMapReference) {
    return PageCorruption(src, where, "unknown usage map type " + std::to_string(type));
  }
  map.reference = true;
  Page bitmap;
  bool more = true;
  for (size_t i = 0; r.Has(fmt::MapBitmapPagePointer(uint32_t(i)), fmt::kMapBitmapPagePointerSize);
       ++i) {
    uint32_t bitmapPage = r.U32(fmt::MapBitmapPagePointer(uint32_t(i)));
    map.bitmapPages.push_back(bitmapPage);
    // A 0 entry has no bitmap page but still takes its place in the list, as the position i
    // decides which pages an entry covers. Once the visitor has stopped, the remaining pointers
    // are still collected, so the shape is complete, but their pages are neither read nor checked.
    if (bitmapPage == 0 || !more) continue;
    if (bitmapPage >= src.PageCount()) {
      return PageCorruption(
          src, where,
          "usage map points to page " + std::to_string(bitmapPage) + ", past the end of the file");
    }
    JET_RETURN_IF_ERROR(src.ReadPage(bitmapPage, bitmap));
    if (bitmap[fmt::kPageType] != fmt::kPageUsageBitmap) {
      return PageCorruption(src, bitmapPage,
                            "expected a usage bitmap page, found page type " +
                                std::to_string(bitmap[fmt::kPageType]));
    }
    JET_ASSIGN_OR_RETURN(
        more, VisitBits(std::span<const uint8_t>(bitmap).subspan(fmt::kMapBitmapPageHeader),
                        uint64_t(i) * fmt::kMapPagesPerBitmapPage, src.PageCount(),
                        map.pagesPastEnd, visit));
  }
  return Status::Ok();
}

}  // namespace

bool UsageMap::Describes(uint32_t page) const {
  if (!reference) return page >= windowStart && page < windowEnd;
  size_t range = page / fmt::kMapPagesPerBitmapPage;
  // A range whose pointer is 0 is not described at all, which differs from being described with
  // its bits clear.
  return range < bitmapPages.size() && bitmapPages[range] != 0;
}

Result<UsageMap> ReadUsageMap(PageSource& src, uint32_t pointer) {
  UsageMap map;
  JET_RETURN_IF_ERROR(WalkUsageMap(src, pointer, map, [&](uint32_t page) -> Result<bool> {
    map.pages.push_back(page);
    // Never asks to stop, so the whole map is read.
    return true;
  }));
  return map;
}

Status ForEachMarkedPage(PageSource& src, uint32_t pointer, const MarkedPageVisitor& visit) {
  UsageMap shape;
  return WalkUsageMap(src, pointer, shape, visit);
}

}  // namespace jet
