/*
 * Turns the raw bytes of an index page into an IndexPage and back. Decoding walks the bitmap of
 * entry ends, puts the prefix kept in the first entry back in front of each later one, and splits
 * the result into key, row id and child page. Encoding does the reverse in one pass. Sizing and
 * encoding both take the prefix from CommonPrefix, so IndexEntriesSize gives exactly the bytes
 * EncodeIndexPage lays down for the entries. Entries must already be in operator< order, since
 * only the first and last key are compared.
 */
#include "index/index_page.h"

#include <algorithm>
#include <bit>

#include "format/byte_writer.h"
#include "format/format.h"
#include "io/page_error.h"

namespace jet {
namespace {

std::vector<uint8_t> EntryBytes(const IndexPageEntry& e, bool leaf) {
  std::vector<uint8_t> out = e.key;
  out.push_back(uint8_t(e.row.page >> 16));
  out.push_back(uint8_t(e.row.page >> 8));
  out.push_back(uint8_t(e.row.page));
  out.push_back(e.row.row);
  if (!leaf) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(e.child >> (8 * i)));
  }
  return out;
}

// Shared leading key bytes of the first and last entry; all between share them too.
size_t CommonPrefix(const IndexPage& page) {
  // A lone entry is stored whole, so there is nothing to share.
  if (page.entries.size() < 2) return 0;
  const auto& a = page.entries.front().key;
  const auto& b = page.entries.back().key;
  // Only key bytes count, not the row id: even entries with equal keys keep their row id bytes on
  // the page, so each has its own end bit.
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

size_t IndexEntryOverhead(bool leaf) {
  return fmt::kIndexRowIdSize + (leaf ? 0 : fmt::kIndexChildSize);
}

// The child page takes no part, so a leaf entry can be looked up among a node's entries.
bool IndexPageEntry::operator<(const IndexPageEntry& o) const {
  if (key != o.key) return key < o.key;  // unsigned byte order
  return row < o.row;
}

Result<IndexPage> DecodeIndexPage(const PageSource& src, uint32_t number, const Page& page) {
  if (page[fmt::kPageType] != fmt::kPageIndexNode && page[fmt::kPageType] != fmt::kPageIndexLeaf) {
    return PageCorruption(
        src, number,
        "expected an index page, found page type " + std::to_string(page[fmt::kPageType]));
  }
  IndexPage out;
  out.leaf = page[fmt::kPageType] == fmt::kPageIndexLeaf;
  out.owner = Get32(&page[fmt::kIndexOwner]);
  out.prev = Get32(&page[fmt::kIndexPrev]);
  out.next = Get32(&page[fmt::kIndexNext]);
  out.childTail = Get32(&page[fmt::kIndexChildTail]);
  size_t prefix = Get16(&page[fmt::kIndexPrefixLength]);
  size_t fixed = IndexEntryOverhead(out.leaf);
  size_t ends = 0;
  for (size_t i = 0; i < fmt::kIndexEntryMaskBytes; ++i) {
    ends += size_t(std::popcount(page[fmt::kIndexEntryMask + i]));
  }
  out.entries.reserve(ends);
  std::vector<uint8_t> first;
  std::vector<uint8_t> bytes;  // one entry's bytes; its room is kept from entry to entry
  size_t start = fmt::kIndexFirstEntry;
  for (size_t bit = 1;
       bit < fmt::kIndexEntryMaskBytes * 8 && fmt::kIndexFirstEntry + bit <= kPageSize; ++bit) {
    const uint8_t mask = page[fmt::kIndexEntryMask + bit / 8];
    if (mask == 0) {
      // The loop's own increment then lands on the next byte's first bit: from bit 17 to 23, then
      // 24.
      bit |= 7;  // on to the next byte of the bitmap
      continue;
    }
    if (!(mask & (1u << (bit % 8)))) continue;
    size_t end = fmt::kIndexFirstEntry + bit;
    if (out.entries.empty()) {
      bytes.assign(page.begin() + int64_t(start), page.begin() + int64_t(end));
      // Later entries copy their first `prefix` bytes from this one, so it must be at least that
      // long.
      if (bytes.size() < prefix) {
        return PageCorruption(src, number, "index entry shorter than its page's shared prefix");
      }
      first = bytes;
    } else {
      bytes.assign(first.begin(), first.begin() + int64_t(prefix));
      bytes.insert(bytes.end(), page.begin() + int64_t(start), page.begin() + int64_t(end));
    }
    // At least one key byte must remain, which also keeps the subtraction for keyEnd from
    // wrapping.
    if (bytes.size() < fixed + 1) {
      return PageCorruption(
          src, number, "index entry of " + std::to_string(bytes.size()) + " bytes is too short");
    }
    IndexPageEntry e;
    size_t keyEnd = bytes.size() - fixed;
    e.key.assign(bytes.begin(), bytes.begin() + int64_t(keyEnd));
    e.row.page =
        uint32_t(bytes[keyEnd]) << 16 | uint32_t(bytes[keyEnd + 1]) << 8 | bytes[keyEnd + 2];
    e.row.row = bytes[keyEnd + 3];
    if (!out.leaf) {
      for (size_t i = 0; i < 4; ++i) e.child = e.child << 8 | bytes[keyEnd + 4 + i];
    }
    out.entries.push_back(std::move(e));
    start = end;
  }
  // After the loop `start` is the end of the last entry, so a bitmap that disagrees with the
  // recorded free space is caught here.
  if (Get16(&page[fmt::kIndexFreeSpace]) != kPageSize - start) {
    return PageCorruption(src, number,
                          "index page records " +
                              std::to_string(Get16(&page[fmt::kIndexFreeSpace])) + " free bytes, " +
                              std::to_string(kPageSize - start) + " found");
  }
  return out;
}

size_t IndexEntriesSize(const IndexPage& page) {
  size_t prefix = CommonPrefix(page);
  size_t total = 0;
  // Two leaf entries with 10-byte keys sharing 6 bytes take 14 + 8 = 22.
  for (size_t i = 0; i < page.entries.size(); ++i) {
    total += page.entries[i].key.size() + IndexEntryOverhead(page.leaf) - (i == 0 ? 0 : prefix);
  }
  return total;
}

Page EncodeIndexPage(const IndexPage& page) {
  Page out{};
  out[fmt::kPageType] = page.leaf ? fmt::kPageIndexLeaf : fmt::kPageIndexNode;
  out[fmt::kPageMarkerOffset] = fmt::kPageMarker;
  Put32(&out[fmt::kIndexOwner], page.owner);
  Put32(&out[fmt::kIndexPrev], page.prev);
  Put32(&out[fmt::kIndexNext], page.next);
  Put32(&out[fmt::kIndexChildTail], page.leaf ? 0 : page.childTail);
  size_t prefix = CommonPrefix(page);
  Put16(&out[fmt::kIndexPrefixLength], uint16_t(prefix));
  size_t at = fmt::kIndexFirstEntry;
  for (size_t i = 0; i < page.entries.size(); ++i) {
    std::vector<uint8_t> bytes = EntryBytes(page.entries[i], page.leaf);
    size_t skip = i == 0 ? 0 : prefix;
    std::copy(bytes.begin() + int64_t(skip), bytes.end(), out.begin() + int64_t(at));
    at += bytes.size() - skip;
    // The bit is taken after `at` has moved, so it marks the entry's end: a first entry of 14
    // bytes sets bit 6 of bitmap byte 1.
    size_t bit = at - fmt::kIndexFirstEntry;
    out[fmt::kIndexEntryMask + bit / 8] |= uint8_t(1u << (bit % 8));
  }
  Put16(&out[fmt::kIndexFreeSpace], uint16_t(kPageSize - at));
  return out;
}

}  // namespace jet
