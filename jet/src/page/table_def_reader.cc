/*
 * Rebuilds a TableDef from its stored pages. LoadBuffer joins the page chain into one buffer, and
 * ReadTableDef then walks that buffer section by section: header, per-index counts, column blocks,
 * column names, real indexes, logical indexes, their names, long-value maps. No section stores its
 * own position, so each one starts where the one before it ended and the order of the reads cannot
 * change. ReadTableRowCount skips all this and takes one field from the first page.
 */
#include "page/table_def_reader.h"

#include <algorithm>
#include <unordered_set>

#include "format/byte_reader.h"
#include "format/format.h"
#include "io/page_error.h"
#include "format/text_decoder.h"

namespace jet {
namespace {

// First page whole, then each continuation page after its header, in `next` order.
Status LoadBuffer(PageSource& src, uint32_t first, TableDef& def, std::vector<uint8_t>& buf) {
  std::unordered_set<uint32_t> seen;
  Page page;
  // Page number 0 ends the chain. A `first` of 0 therefore loads nothing, and the empty buffer
  // fails the column size check in ReadTableDef.
  for (uint32_t number = first; number != 0;) {
    if (number >= src.PageCount()) {
      // The error names the page holding the bad link, which is the last one loaded, or the number
      // itself when the very first page is out of range.
      return PageCorruption(src, def.tdefPages.empty() ? number : def.tdefPages.back(),
                            "table definition continues on page " + std::to_string(number) +
                                ", past the end of the file");
    }
    if (!seen.insert(number).second) {
      return PageCorruption(src, number, "table definition pages form a loop");
    }
    JET_RETURN_IF_ERROR(src.ReadPage(number, page));
    if (page[fmt::kPageType] != fmt::kPageTdef) {
      return PageCorruption(src, number,
                            "expected a table definition page, found page type " +
                                std::to_string(page[fmt::kPageType]));
    }
    // Dropping the header of continuation pages makes offsets in the buffer logical ones, so a
    // block or name cut by a page boundary reads as one piece.
    size_t from = def.tdefPages.empty() ? 0 : fmt::kTdefContinuation;
    buf.insert(buf.end(), page.begin() + from, page.end());
    def.tdefPages.push_back(number);
    number = ByteReader(page).U32(fmt::kTdefNextPage);
  }
  return Status::Ok();
}

// A name is a 16-bit length in bytes followed by its text, so a length of 8 moves `pos` on by 10.
// Running past the buffer is not reported here; ReadTableDef checks the reader's overrun flag
// after the last section.
std::string ReadName(ByteReader& r, size_t& pos) {
  uint16_t len = r.U16(pos);
  auto bytes = r.Slice(pos + 2, len);
  pos += 2 + size_t(len);
  return DecodeText(bytes);
}

}  // namespace

Result<TableDef> ReadTableDef(PageSource& src, uint32_t page, const std::string& name) {
  TableDef def;
  def.name = name;
  def.page = page;
  std::vector<uint8_t> buf;
  JET_RETURN_IF_ERROR(LoadBuffer(src, page, def, buf));
  auto bad = [&](const std::string& what) {
    return PageCorruption(src, page, "table definition of " + name + ": " + what);
  };

  ByteReader r(buf);
  def.length = r.U32(fmt::kTdefLength);
  def.rowCount = r.U32(fmt::kTdefRowCount);
  def.autoNumber = r.U32(fmt::kTdefAutoNumber);
  def.tableType = r.U8(fmt::kTdefTableType);
  def.maxColumns = r.U16(fmt::kTdefMaxColumns);
  def.varColumns = r.U16(fmt::kTdefVarColumns);
  uint16_t columnCount = r.U16(fmt::kTdefColumnCount);
  uint32_t logicalCount = r.U32(fmt::kTdefLogicalIndexCount);
  uint32_t realCount = r.U32(fmt::kTdefRealIndexCount);
  def.ownedMap = r.U32(fmt::kTdefOwnedMap);
  def.freeMap = r.U32(fmt::kTdefFreeMap);
  if (def.length > buf.size()) {
    return bad("length " + std::to_string(def.length) + " exceeds its " +
               std::to_string(def.tdefPages.size()) + " page(s)");
  }
  // Each count must fit the stored definition before anything is sized from it.
  uint64_t pos = fmt::kTdefHeaderEnd + uint64_t(realCount) * fmt::kRealIndexCountBlock;
  // The sum is done in 64 bits, so a huge stored count cannot wrap around and pass the check.
  // `pos` already stands behind the count blocks, whose unique-entry counts are not loaded into
  // the TableDef.
  if (pos + uint64_t(columnCount) * fmt::kColumnBlock > buf.size()) {
    return bad(std::to_string(columnCount) + " columns do not fit the definition");
  }

  for (uint16_t i = 0; i < columnCount; ++i, pos += fmt::kColumnBlock) {
    ColumnDef c;
    c.column.type = ColumnType(r.U8(pos + fmt::kColType));
    c.number = r.U16(pos + fmt::kColNumber);
    c.varIndex = r.U16(pos + fmt::kColVarIndex);
    c.sortOrder = r.U16(pos + fmt::kColSortOrder);
    c.sortVersion = r.U8(pos + fmt::kColSortVersion);
    c.column.flags = r.U8(pos + fmt::kColFlags);
    c.extraFlags = r.U8(pos + fmt::kColExtraFlags);
    c.fixedOffset = r.U16(pos + fmt::kColFixedOffset);
    c.column.size = r.U16(pos + fmt::kColLength);
    if (c.column.type == ColumnType::kNumeric) {
      c.column.precision = r.U8(pos + fmt::kColPrecision);
      c.column.scale = r.U8(pos + fmt::kColScale);
    }
    def.columns.push_back(c);
  }
  size_t at = size_t(pos);
  // Names come after the last column block, in block order. They are paired by position, so this
  // has to happen before the columns are sorted by number.
  for (auto& c : def.columns) c.column.name = ReadName(r, at);

  if (!r.Has(at, uint64_t(realCount) * fmt::kRealIndexBlock)) {
    return bad(std::to_string(realCount) + " indexes do not fit the definition");
  }
  for (uint32_t i = 0; i < realCount; ++i, at += fmt::kRealIndexBlock) {
    RealIndexDef index;
    for (uint32_t k = 0; k < fmt::kRealIndexMaxKeys; ++k) {
      size_t key = at + fmt::kRealIndexKeys + fmt::kRealIndexKeySize * k;
      uint16_t column = r.U16(key);
      // Unused slots are passed over, and the keys kept stay in slot order, which is the order of
      // the index's key columns.
      if (column == fmt::kRealIndexUnusedKey) continue;
      bool descending = r.U8(key + fmt::kRealIndexKeyOrder) != fmt::kRealIndexAscending;
      index.keys.push_back({column, descending});
    }
    index.usageMap = r.U32(at + fmt::kRealIndexUsageMap);
    index.rootPage = r.U32(at + fmt::kRealIndexRootPage);
    index.flags = r.U8(at + fmt::kRealIndexFlags);
    def.realIndexes.push_back(std::move(index));
  }
  if (!r.Has(at, uint64_t(logicalCount) * fmt::kLogicalIndexBlock)) {
    return bad(std::to_string(logicalCount) + " logical indexes do not fit the definition");
  }
  for (uint32_t i = 0; i < logicalCount; ++i, at += fmt::kLogicalIndexBlock) {
    LogicalIndexDef index;
    index.number = r.U32(at + fmt::kLogicalIndexNumber);
    index.realIndex = r.U32(at + fmt::kLogicalIndexReal);
    index.type = r.U8(at + fmt::kLogicalIndexType);
    // Refusing this here lets code that holds a TableDef from this reader index realIndexes with
    // realIndex, as KeyRequired's callers and Schema() do by position.
    if (index.realIndex >= realCount) {
      return bad("logical index " + std::to_string(i) + " names real index " +
                 std::to_string(index.realIndex) + " of " + std::to_string(realCount));
    }
    def.logicalIndexes.push_back(index);
  }
  for (auto& index : def.logicalIndexes) index.name = ReadName(r, at);

  // The list ends at the terminator or when fewer than two bytes are left. An entry cut off by the
  // end of the buffer leaves the reader overrun, which the check below turns into an error.
  while (r.Has(at, 2) && r.U16(at) != fmt::kTdefTerminator) {
    LongValueMaps maps{r.U16(at + fmt::kLongValueMapColumn), r.U32(at + fmt::kLongValueMapOwned),
                       r.U32(at + fmt::kLongValueMapFree)};
    def.longValueMaps.push_back(maps);
    at += fmt::kLongValueMapEntry;
  }
  if (r.overrun()) return bad("names or long-value maps run past its end");

  // Blocks may be stored in any number order, while TableDef promises column-number order. Sorting
  // also brings duplicates side by side: numbers 0, 2, 1, 2 become 0, 1, 2, 2, and comparing
  // neighbours finds the pair. Duplicates are refused because the number picks the column's
  // null-mask bit.
  std::stable_sort(def.columns.begin(), def.columns.end(),
                   [](const ColumnDef& a, const ColumnDef& b) { return a.number < b.number; });
  for (size_t i = 1; i < def.columns.size(); ++i) {
    if (def.columns[i].number == def.columns[i - 1].number) {
      return bad("two columns share number " + std::to_string(def.columns[i].number));
    }
  }
  return def;
}

Result<uint32_t> ReadTableRowCount(PageSource& src, uint32_t page, const std::string& name) {
  Page raw;
  JET_RETURN_IF_ERROR(src.ReadPage(page, raw));
  if (raw[fmt::kPageType] != fmt::kPageTdef) {
    return PageCorruption(src, page,
                          "table definition of " + name + " expected, found page type " +
                              std::to_string(raw[fmt::kPageType]));
  }
  return ByteReader(raw).U32(fmt::kTdefRowCount);
}

}  // namespace jet
