#include "page/global_usage_map.h"

#include <algorithm>
#include <span>
#include <vector>

#include "format/byte_writer.h"
#include "page/data_page_reader.h"
#include "format/format.h"
#include "page/data_page_writer.h"
#include "page/usage_map_reader.h"

namespace jet {
namespace {

// A 743-page file Access saved had a row describing 768 pages: the window grows by whole
// steps of this many pages, never below the 512 pages of a new file's 69-byte row.
constexpr uint32_t kGrowthStep = 256;
constexpr uint32_t kSmallestWindow = 512;
// A reference row holds 17 bitmap-page pointers: enough for the largest Jet file.
constexpr size_t kReferenceRowLength = 69;
constexpr uint32_t kRangePages = fmt::kMapPagesPerBitmapPage;
constexpr uint32_t kMapPointer = fmt::kGlobalUsageMapPage << 8;  // row 0 of page 1

Status Damaged(Pager& pager, const std::string& what) {
  return Status::Corruption(pager.path() + ", page " + std::to_string(fmt::kGlobalUsageMapPage) +
                            ": " + what);
}

// Page 1 with its row 0 checked to be a usage map.
Result<Page> LoadHost(Pager& pager) {
  Page host;
  JET_RETURN_IF_ERROR(pager.ReadPage(fmt::kGlobalUsageMapPage, host));
  JET_ASSIGN_OR_RETURN(uint16_t slots, DataPageSlotCount(pager, fmt::kGlobalUsageMapPage, host));
  if (slots == 0) return Damaged(pager, "no global usage map row");
  JET_RETURN_IF_ERROR(DataPageSlot(pager, fmt::kGlobalUsageMapPage, host, 0).status());
  std::span<uint8_t> row = DataPageWriter(host).Row(0);
  if (row.size() < fmt::kMapInlineBitmap ||
      (row[fmt::kMapType] != fmt::kMapInline && row[fmt::kMapType] != fmt::kMapReference)) {
    return Damaged(pager, "the global usage map row is not a usage map");
  }
  return host;
}

Status ReplaceRow(Pager& pager, Page& host, const std::vector<uint8_t>& row, bool* fitted) {
  DataPageWriter editor(host);
  *fitted = editor.Replace(0, row, editor.Flags(0));
  return *fitted ? pager.WritePage(fmt::kGlobalUsageMapPage, host) : Status::Ok();
}

// One page's bit in a reference map. A range of the file without a bitmap page counts as
// free (another writer creates it lazily, all free); it gets one, all free, the first time
// a page in it is used, and that bitmap page is itself marked used.
Status SetRangeBit(Pager& pager, uint32_t page, bool free) {
  JET_ASSIGN_OR_RETURN(Page host, LoadHost(pager));
  std::span<uint8_t> row = DataPageWriter(host).Row(0);
  size_t range = page / kRangePages;
  if (1 + 4 * (range + 1) > row.size()) {
    return Status::NotSupported(pager.path() + ": page " + std::to_string(page) +
                                " lies beyond what the global usage map can describe");
  }
  uint32_t bitmapPage = Get32(&row[fmt::MapBitmapPagePointer(range)]);
  if (bitmapPage == 0) {
    if (free) return Status::Ok();
    bitmapPage = pager.AppendPage();
    Put32(&row[fmt::MapBitmapPagePointer(range)], bitmapPage);
    JET_RETURN_IF_ERROR(pager.WritePage(fmt::kGlobalUsageMapPage, host));
    Page fresh;
    fresh.fill(0xFF);
    std::fill(fresh.begin(), fresh.begin() + fmt::kMapBitmapPageHeader, 0);
    fresh[fmt::kPageType] = fmt::kPageUsageBitmap;
    fresh[fmt::kPageMarkerOffset] = fmt::kPageMarker;
    JET_RETURN_IF_ERROR(pager.WritePage(bitmapPage, fresh));
    JET_RETURN_IF_ERROR(SetRangeBit(pager, bitmapPage, false));
  }
  if (bitmapPage >= pager.PageCount()) {
    return Damaged(pager, "the global usage map points past the end of the file");
  }
  Page bits;
  JET_RETURN_IF_ERROR(pager.ReadPage(bitmapPage, bits));
  if (bits[fmt::kPageType] != fmt::kPageUsageBitmap) {
    return Status::Corruption(pager.path() + ", page " + std::to_string(bitmapPage) +
                              ": not a usage bitmap page");
  }
  SetMapBit(std::span<uint8_t>(bits).subspan(fmt::kMapBitmapPageHeader), page % kRangePages, free);
  return pager.WritePage(bitmapPage, bits);
}

// The pages of the file the map now marks free; every other page counts as used.
Result<std::vector<bool>> FreePagesOfFile(Pager& pager) {
  JET_ASSIGN_OR_RETURN(UsageMap map, ReadUsageMap(pager, kMapPointer));
  std::vector<bool> free(pager.PageCount(), false);
  for (uint32_t p : map.pages) free[p] = true;
  return free;
}

// Bitmap pages appended at the end and covering the whole file, the row pointing at them.
Status BecomeReference(Pager& pager, Page& host, const std::vector<bool>& free) {
  uint32_t ranges = 0;  // enough for the file and the bitmap pages themselves
  while (uint64_t(ranges) * kRangePages < uint64_t(pager.PageCount()) + ranges) ++ranges;
  std::vector<uint8_t> row(kReferenceRowLength, 0);
  if (1 + 4 * ranges > row.size()) {
    return Status::NotSupported(pager.path() + ": the file is too large for a global usage map");
  }
  row[fmt::kMapType] = fmt::kMapReference;
  std::vector<uint32_t> bitmapPages;
  for (uint32_t i = 0; i < ranges; ++i) bitmapPages.push_back(pager.AppendPage());
  const uint32_t count = pager.PageCount();
  for (uint32_t i = 0; i < ranges; ++i) {
    Page bits{};
    bits[fmt::kPageType] = fmt::kPageUsageBitmap;
    bits[fmt::kPageMarkerOffset] = fmt::kPageMarker;
    auto bitmap = std::span<uint8_t>(bits).subspan(fmt::kMapBitmapPageHeader);
    for (uint32_t k = 0; k < kRangePages; ++k) {
      uint64_t page = uint64_t(i) * kRangePages + k;
      SetMapBit(bitmap, k, page >= count || (page < free.size() && free[page]));
    }
    JET_RETURN_IF_ERROR(pager.WritePage(bitmapPages[i], bits));
    Put32(&row[1 + 4 * i], bitmapPages[i]);
  }
  bool fitted = false;
  JET_RETURN_IF_ERROR(ReplaceRow(pager, host, row, &fitted));
  if (!fitted) return Damaged(pager, "no room for the global usage map row");
  return Status::Ok();
}

// The inline row, rewritten from page 0 to a whole number of steps past the file's end,
// with `page` marked free or used.
Status Redescribe(Pager& pager, Page& host, uint32_t page, bool isFree) {
  JET_ASSIGN_OR_RETURN(std::vector<bool> free, FreePagesOfFile(pager));
  free[page] = isFree;
  const uint32_t count = pager.PageCount();
  uint32_t window =
      std::max(kSmallestWindow, (count + kGrowthStep - 1) / kGrowthStep * kGrowthStep);
  std::vector<uint8_t> row(fmt::kMapInlineBitmap + window / 8, 0);
  row[fmt::kMapType] = fmt::kMapInline;  // start page 0
  auto bitmap = std::span<uint8_t>(row).subspan(fmt::kMapInlineBitmap);
  for (uint32_t page = 0; page < window; ++page) {
    SetMapBit(bitmap, page, page >= count || free[page]);
  }
  bool fitted = false;
  JET_RETURN_IF_ERROR(ReplaceRow(pager, host, row, &fitted));
  return fitted ? Status::Ok() : BecomeReference(pager, host, free);
}

// The first set bit of `bits` (bit i standing for page firstPage + i) for a page before
// `pageCount`; pages 0 and 1 are never free, whatever a damaged map says.
std::optional<uint32_t> FirstSetBit(std::span<const uint8_t> bits, uint64_t firstPage,
                                    uint32_t pageCount) {
  for (size_t byte = 0; byte < bits.size() && firstPage + 8 * byte < pageCount; ++byte) {
    if (bits[byte] == 0) continue;
    for (uint32_t bit = 0; bit < 8; ++bit) {
      uint64_t page = firstPage + 8 * byte + bit;
      if (page >= pageCount) return std::nullopt;
      if ((bits[byte] >> bit) & 1 && page > fmt::kGlobalUsageMapPage) return uint32_t(page);
    }
  }
  return std::nullopt;
}

}  // namespace

Result<std::optional<uint32_t>> FirstFreePage(Pager& pager) {
  JET_ASSIGN_OR_RETURN(Page host, LoadHost(pager));
  std::span<uint8_t> row = DataPageWriter(host).Row(0);
  const uint32_t count = pager.PageCount();
  if (row[fmt::kMapType] == fmt::kMapInline) {
    return FirstSetBit(row.subspan(fmt::kMapInlineBitmap), Get32(&row[fmt::kMapStartPage]), count);
  }
  Page bits;
  for (size_t range = 0; 1 + 4 * (range + 1) <= row.size(); ++range) {
    const uint64_t first = uint64_t(range) * kRangePages;
    if (first >= count) break;
    uint32_t bitmapPage = Get32(&row[fmt::MapBitmapPagePointer(range)]);
    if (bitmapPage == 0) continue;  // a range without a bitmap page is not described
    if (bitmapPage >= count) {
      return Damaged(pager, "the global usage map points past the end of the file");
    }
    JET_RETURN_IF_ERROR(pager.ReadPage(bitmapPage, bits));
    if (bits[fmt::kPageType] != fmt::kPageUsageBitmap) {
      return Status::Corruption(pager.path() + ", page " + std::to_string(bitmapPage) +
                                ": not a usage bitmap page");
    }
    auto found = FirstSetBit(std::span<const uint8_t>(bits).subspan(fmt::kMapBitmapPageHeader),
                             first, count);
    if (found) return found;
  }
  return std::optional<uint32_t>();
}

Status MarkPageUsed(Pager& pager, uint32_t page) {
  JET_ASSIGN_OR_RETURN(Page host, LoadHost(pager));
  std::span<uint8_t> row = DataPageWriter(host).Row(0);
  if (row[fmt::kMapType] == fmt::kMapReference) return SetRangeBit(pager, page, false);
  // A window another writer moved on from page 0 has left pages behind: describe them again.
  uint32_t start = Get32(&row[fmt::kMapStartPage]);
  std::span<uint8_t> bitmap = row.subspan(fmt::kMapInlineBitmap);
  if (start == 0 && page < bitmap.size() * 8) {
    SetMapBit(bitmap, page, false);
    return pager.WritePage(fmt::kGlobalUsageMapPage, host);
  }
  return Redescribe(pager, host, page, false);
}

Status MarkPageFree(Pager& pager, uint32_t page) {
  JET_ASSIGN_OR_RETURN(Page host, LoadHost(pager));
  std::span<uint8_t> row = DataPageWriter(host).Row(0);
  if (row[fmt::kMapType] == fmt::kMapReference) return SetRangeBit(pager, page, true);
  uint32_t start = Get32(&row[fmt::kMapStartPage]);
  std::span<uint8_t> bitmap = row.subspan(fmt::kMapInlineBitmap);
  // Left undescribed, the page would be taken as used once the map is described again
  // from page 0, and so lost to every writer.
  if (page < start || page - start >= bitmap.size() * 8) {
    if (page >= pager.PageCount()) return Status::Ok();
    return Redescribe(pager, host, page, true);
  }
  SetMapBit(bitmap, page - start, true);
  return pager.WritePage(fmt::kGlobalUsageMapPage, host);
}

}  // namespace jet
