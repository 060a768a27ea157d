/*
 * Builds the bytes of small indexes directly, without a tree. IntegerKey makes the key of a
 * one-column entry, and BuildLeafPage sorts the entries, packs them one after another behind the
 * page header and marks where each one ends.
 */
#include "index/index_leaf_builder.h"

#include <algorithm>
#include <tuple>

#include "format/byte_writer.h"
#include "format/format.h"

namespace jet {

// `width` must be at least 1, as key[1] is the sign byte. Value 3 at width 4 gives 7F 80 00 00 03.
std::vector<uint8_t> IntegerKey(int64_t value, int width) {
  std::vector<uint8_t> key{fmt::kKeyAscending};
  for (int i = width - 1; i >= 0; --i) key.push_back(uint8_t(uint64_t(value) >> (8 * i)));
  key[1] ^= 0x80;
  return key;
}

Result<Page> BuildLeafPage(uint32_t tdefPage, std::vector<IndexEntry> entries,
                           uint32_t* distinctKeys) {
  std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
    if (a.key != b.key) return a.key < b.key;  // unsigned byte order
    return std::tie(a.page, a.row) < std::tie(b.page, b.row);
  });
  Page page{};
  page[fmt::kPageType] = fmt::kPageIndexLeaf;
  page[fmt::kPageMarkerOffset] = fmt::kPageMarker;
  Put32(&page[fmt::kIndexOwner], tdefPage);
  size_t at = fmt::kIndexFirstEntry;
  uint32_t distinct = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const IndexEntry& e = entries[i];
    // Sorting has put equal keys side by side, so a look at the previous entry is enough.
    if (i == 0 || e.key != entries[i - 1].key) ++distinct;
    if (at + e.key.size() + 4 > kPageSize) {
      return Status::NotSupported("index of table page " + std::to_string(tdefPage) +
                                  " does not fit on one page");
    }
    std::copy(e.key.begin(), e.key.end(), page.begin() + int64_t(at));
    at += e.key.size();
    page[at++] = uint8_t(e.page >> 16);
    page[at++] = uint8_t(e.page >> 8);
    page[at++] = uint8_t(e.page);
    page[at++] = e.row;
    // The bit stands for the offset just past the entry. Two entries of nine bytes set bits 9 and
    // 18, that is bit 1 of mask byte 1 and bit 2 of mask byte 2.
    size_t bit = at - fmt::kIndexFirstEntry;
    page[fmt::kIndexEntryMask + bit / 8] |= uint8_t(1u << (bit % 8));
  }
  Put16(&page[fmt::kIndexFreeSpace], uint16_t(kPageSize - at));
  if (distinctKeys) *distinctKeys = distinct;
  return page;
}

}  // namespace jet
