/*
 * Serialises a table definition in the section order ReadTableDef walks. A caller encodes first,
 * passes the size of the result to TableDefPageCount, obtains that many page numbers and hands
 * both to SplitTableDef. Map pointers and index root pages are copied as they stand, so they must
 * be settled in the spec before encoding.
 */
#include "page/table_def_writer.h"

#include "format/byte_writer.h"
#include "page/column_storage.h"
#include "format/format.h"
#include "format/text_encoder.h"

namespace jet {
namespace {

constexpr size_t kContinuationBody = kPageSize - fmt::kTdefContinuation;

// Writes the form ReadName expects: the length counts bytes, not characters, so "Id" is stored as
// 4 followed by two 16-bit units. Text that cannot be converted to UTF-16 fails the whole
// encoding.
Status AppendName(std::vector<uint8_t>& out, const std::string& name) {
  JET_ASSIGN_OR_RETURN(std::u16string u, Utf8ToUtf16(name));
  Append16(out, uint16_t(u.size() * 2));
  for (char16_t c : u) Append16(out, uint16_t(c));
  return Status::Ok();
}

// Only Text and Binary store the declared size. Memo and OLE store 0, Boolean 1, and the other
// types the width their type fixes, whatever c.size says.
uint16_t StoredLength(const Column& c) {
  switch (c.type) {
    case ColumnType::kText:
    case ColumnType::kBinary:
      return c.size;
    case ColumnType::kMemo:
    case ColumnType::kOle:
      return 0;
    case ColumnType::kBoolean:
      return 1;
    default:
      return FixedSize(c.type);
  }
}

}  // namespace

Result<std::vector<uint8_t>> EncodeTableDef(const TableDefSpec& spec) {
  const TableDef& t = spec.def;
  // The header starts zeroed and the sections are appended behind it. Its next-page and free-space
  // fields are left for SplitTableDef, and its length is filled in last.
  std::vector<uint8_t> out(fmt::kTdefHeaderEnd, 0);
  out[fmt::kPageType] = fmt::kPageTdef;
  out[fmt::kPageMarkerOffset] = fmt::kPageMarker;
  Put32(&out[fmt::kTdefMagic], fmt::kMagicTable);
  Put32(&out[fmt::kTdefRowCount], t.rowCount);
  out[fmt::kTdefAutoNumberMark] = fmt::kAutoNumberMarkSet;
  out[fmt::kTdefTableType] = t.tableType;
  Put16(&out[fmt::kTdefMaxColumns], t.maxColumns);
  Put16(&out[fmt::kTdefVarColumns], t.varColumns);
  Put16(&out[fmt::kTdefColumnCount], uint16_t(t.columns.size()));
  Put32(&out[fmt::kTdefAutoNumber], t.autoNumber);
  Put32(&out[fmt::kTdefLogicalIndexCount], uint32_t(t.logicalIndexes.size()));
  Put32(&out[fmt::kTdefRealIndexCount], uint32_t(t.realIndexes.size()));
  Put32(&out[fmt::kTdefOwnedMap], t.ownedMap);
  Put32(&out[fmt::kTdefFreeMap], t.freeMap);

  for (size_t i = 0; i < t.realIndexes.size(); ++i) {
    size_t at = out.size();
    out.resize(at + fmt::kRealIndexCountBlock, 0);
    // Indexes without an entry in uniqueEntries start at 0, so the vector may be shorter than
    // realIndexes.
    Put32(&out[at + fmt::kRealIndexUniqueCount],
          i < spec.uniqueEntries.size() ? spec.uniqueEntries[i] : 0);
  }
  for (const ColumnDef& c : t.columns) {
    size_t at = out.size();
    out.resize(at + fmt::kColumnBlock, 0);
    // This pointer is good only until `out` grows again, which is why each pass takes a fresh one
    // after its resize.
    uint8_t* b = &out[at];
    b[fmt::kColType] = uint8_t(c.column.type);
    Put32(b + fmt::kColMagic, fmt::kMagicTable);
    Put16(b + fmt::kColNumber, c.number);
    // A column has either a variable index or a fixed offset; the one that does not apply is
    // stored as 0.
    Put16(b + fmt::kColVarIndex, c.fixed() ? 0 : c.varIndex);
    Put16(b + fmt::kColNumberAgain, c.number);
    if (c.column.type == ColumnType::kNumeric) {
      b[fmt::kColPrecision] = c.column.precision;
      b[fmt::kColScale] = c.column.scale;
    } else {
      // Access writes the General sort order on every column that has no other use for it.
      Put16(b + fmt::kColSortOrder, c.sortOrder ? c.sortOrder : fmt::kSortOrderGeneral);
    }
    b[fmt::kColFlags] = c.column.flags;
    b[fmt::kColExtraFlags] = c.extraFlags;
    Put16(b + fmt::kColFixedOffset, c.fixed() ? c.fixedOffset : 0);
    Put16(b + fmt::kColLength, StoredLength(c.column));
  }
  for (const ColumnDef& c : t.columns) JET_RETURN_IF_ERROR(AppendName(out, c.column.name));
  for (const RealIndexDef& r : t.realIndexes) {
    size_t at = out.size();
    out.resize(at + fmt::kRealIndexBlock, 0);
    uint8_t* b = &out[at];
    Put32(b + fmt::kRealIndexMagic, fmt::kMagicIndex);
    for (size_t k = 0; k < fmt::kRealIndexMaxKeys; ++k) {
      uint8_t* slot = b + fmt::kRealIndexKeys + fmt::kRealIndexKeySize * k;
      if (k < r.keys.size()) {
        Put16(slot, r.keys[k].columnNumber);
        slot[fmt::kRealIndexKeyOrder] =
            r.keys[k].descending ? fmt::kRealIndexDescending : fmt::kRealIndexAscending;
      } else {
        // The marker is needed because a slot left zero would read back as a key on column number
        // 0.
        Put16(slot, fmt::kRealIndexUnusedKey);
      }
    }
    Put32(b + fmt::kRealIndexUsageMap, r.usageMap);
    Put32(b + fmt::kRealIndexRootPage, r.rootPage);
    b[fmt::kRealIndexFlags] = r.flags;
  }
  for (const LogicalIndexDef& l : t.logicalIndexes) {
    size_t at = out.size();
    out.resize(at + fmt::kLogicalIndexBlock, 0);
    uint8_t* b = &out[at];
    Put32(b + fmt::kLogicalIndexMagic, fmt::kMagicTable);
    Put32(b + fmt::kLogicalIndexNumber, l.number);
    Put32(b + fmt::kLogicalIndexReal, l.realIndex);
    Put32(b + fmt::kLogicalIndexOtherIndex, fmt::kNoOtherIndex);  // not a foreign key
    b[fmt::kLogicalIndexType] = l.type;
  }
  for (const LogicalIndexDef& l : t.logicalIndexes) JET_RETURN_IF_ERROR(AppendName(out, l.name));
  for (const LongValueMaps& m : t.longValueMaps) {
    size_t at = out.size();
    out.resize(at + fmt::kLongValueMapEntry, 0);
    Put16(&out[at + fmt::kLongValueMapColumn], m.columnNumber);
    Put32(&out[at + fmt::kLongValueMapOwned], m.ownedMap);
    Put32(&out[at + fmt::kLongValueMapFree], m.freeMap);
  }
  Append16(out, fmt::kTdefTerminator);
  // The length counts the terminator too, so it can be set only after the last append.
  Put32(&out[fmt::kTdefLength], uint32_t(out.size()));
  return out;
}

size_t TableDefPageCount(size_t logicalLength) {
  if (logicalLength <= kPageSize) return 1;
  // Rounds up: one byte beyond the first page gives 2 pages, and kContinuationBody + 1 bytes
  // beyond it give 3.
  return 1 + (logicalLength - kPageSize + kContinuationBody - 1) / kContinuationBody;
}

std::vector<Page> SplitTableDef(const std::vector<uint8_t>& logical,
                                const std::vector<uint32_t>& numbers) {
  std::vector<Page> pages(numbers.size());
  size_t from = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    Page& p = pages[i];
    p.fill(0);
    size_t start = i == 0 ? 0 : fmt::kTdefContinuation;
    // Takes what the page can hold or what is left, whichever is less. The first page starts at 0
    // because the logical bytes already include its header.
    size_t n = std::min(kPageSize - start, logical.size() - from);
    std::copy(logical.begin() + int64_t(from), logical.begin() + int64_t(from + n),
              p.begin() + int64_t(start));
    from += n;
    // Continuation pages get their type and marker here, since the copied bytes begin behind their
    // header; the first page merely gets the same values again.
    p[fmt::kPageType] = fmt::kPageTdef;
    p[fmt::kPageMarkerOffset] = fmt::kPageMarker;
    bool last = i + 1 == pages.size();
    // Free bytes minus the bias on the last page; 0 on the others.
    Put16(&p[fmt::kTdefFreeSpace],
          last ? uint16_t(kPageSize - (start + n) - fmt::kTdefFreeSpaceBias) : uint16_t(0));
    // A link of 0 is what stops LoadBuffer when the chain is read back.
    Put32(&p[fmt::kTdefNextPage], last ? 0 : numbers[i + 1]);
  }
  return pages;
}

}  // namespace jet
