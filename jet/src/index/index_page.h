// One index page (type 0x03 node or 0x04 leaf) decoded into whole entries, and encoded
// back with prefix compression. A leaf entry is key bytes + row id (3-byte page BE, row
// byte); a node entry is a copy of its child's last entry followed by the child's page
// (4 bytes BE). Entry ends are marked in the page's bitmap; every offset is checked.
#pragma once

#include <cstdint>
#include <vector>

#include "jet/status.h"
#include "format/format.h"
#include "io/page_source.h"

namespace jet {

struct IndexRowId {
  uint32_t page = 0;
  uint8_t row = 0;
  auto operator<=>(const IndexRowId&) const = default;
};

struct IndexPageEntry {
  std::vector<uint8_t> key;  // flag and value bytes of every key column
  IndexRowId row;
  uint32_t child = 0;  // node pages: the child page this entry stands for

  // Key bytes, then row id: the order entries keep on their pages.
  bool operator<(const IndexPageEntry& o) const;
  bool SameEntry(const IndexPageEntry& o) const { return key == o.key && row == o.row; }
};

struct IndexPage {
  bool leaf = true;
  uint32_t owner = 0;  // the table definition page
  uint32_t prev = 0;   // neighbours at the same level, 0 = none
  uint32_t next = 0;
  uint32_t childTail = 0;  // node pages: the last child, which has no entry here
  std::vector<IndexPageEntry> entries;
};

// Bytes an entry takes besides its key: the row id, and on node pages the child page.
size_t IndexEntryOverhead(bool leaf);
// Longest key an index takes: a node entry (key, row id, child page) fits half a page, so
// every page can hold two entries and every node two children.
constexpr size_t kIndexKeyMaximum = fmt::kIndexPageCapacity / 2 - 8;

Result<IndexPage> DecodeIndexPage(const PageSource& src, uint32_t number, const Page& page);

// Bytes the entries take once the common prefix of the first and last key is shared.
size_t IndexEntriesSize(const IndexPage& page);
// Requires IndexEntriesSize(page) <= fmt::kIndexPageCapacity.
Page EncodeIndexPage(const IndexPage& page);

}  // namespace jet
