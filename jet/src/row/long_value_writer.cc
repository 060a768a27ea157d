/*
 * Stores long values as rows on LVAL pages and takes them off again. Store splits the data if
 * needed, gives each row to Place and returns the header for the table row; Place tries the page
 * last filled, then the pages of the column's free map, then allocates one. FreeLongValue follows
 * the same pointers and deletes row by row, updating the maps as it goes. Rows are written one at
 * a time, so an error midway does not undo the earlier ones.
 */
#include "row/long_value_writer.h"

#include <algorithm>
#include <unordered_set>

#include "format/byte_reader.h"
#include "format/byte_writer.h"
#include "page/data_page_reader.h"
#include "page/data_page_writer.h"
#include "format/format.h"
#include "page/usage_map_reader.h"
#include "page/usage_map_writer.h"

namespace jet {
namespace {

// Data per chained row, after its pointer to the next one.
constexpr size_t kChainPiece = fmt::kLvalSingleMax - fmt::kLvalPieceData;

// The page type alone is not enough, since table rows lie on data pages too; the owner field tells
// them apart.
bool IsLvalPage(const Page& p) {
  return p[fmt::kPageType] == fmt::kPageData && Get32(&p[fmt::kDataOwner]) == fmt::kLvalOwner;
}

// Null when the table lists no maps for the column; callers then work without any. The result
// points into `table`, so it must not outlive it.
const LongValueMaps* MapsOf(const TableDef& table, const ColumnDef& column) {
  for (const LongValueMaps& m : table.longValueMaps) {
    if (m.columnNumber == column.number) return &m;
  }
  return nullptr;
}

Status NotALongValue(Pager& pager, uint32_t pointer) {
  return Status::Corruption(pager.path() + ", page " + std::to_string(fmt::PointerPage(pointer)) +
                            ": a long value points at row " +
                            std::to_string(fmt::PointerRow(pointer)) + ", which holds none");
}

// What a piece of a chain held besides its data's bytes.
struct Piece {
  uint32_t next = 0;
  size_t dataSize = 0;
};

// Deletes the LVAL row at `pointer`; when it is a piece of a chain, `piece` gets where the
// chain goes on.
Status FreeLongValueRow(Pager& pager, const LongValueMaps* maps, uint32_t pointer, Piece* piece) {
  const uint32_t number = fmt::PointerPage(pointer);
  const uint16_t slot = uint16_t(fmt::PointerRow(pointer));
  Page page;
  JET_RETURN_IF_ERROR(ReadRowAt(pager, pointer, page).status());
  DataPageWriter editor(page);
  if (!IsLvalPage(page) || (editor.Flags(slot) & fmt::kSlotDeleted) == fmt::kSlotDeleted) {
    return NotALongValue(pager, pointer);
  }
  // Read before Replace empties the slot, or the way to the next piece would be lost.
  if (piece) {
    std::span<uint8_t> row = editor.Row(slot);
    ByteReader r(row);
    piece->next = r.U32(fmt::kLvalPieceNext);
    if (r.overrun()) return NotALongValue(pager, pointer);
    piece->dataSize = row.size() - fmt::kLvalPieceData;
  }
  editor.Replace(slot, {}, fmt::kSlotDeleted);  // shorter: always fits
  JET_RETURN_IF_ERROR(pager.WritePage(number, page));
  bool live = false;
  for (uint16_t s = 0; s < editor.SlotCount() && !live; ++s) {
    live = (editor.Flags(s) & fmt::kSlotDeleted) != fmt::kSlotDeleted;
  }
  // Without maps this stays true, so an emptied page goes straight to FreePage.
  bool owned = true;
  if (maps) {
    JET_ASSIGN_OR_RETURN(owned, UsageMapContains(pager, maps->ownedMap, number));
  }
  // The page has gained room, so it is offered for new rows again; setting a bit already set
  // changes nothing.
  if (live) return owned && maps ? AddToUsageMap(pager, maps->freeMap, number) : Status::Ok();
  if (!owned) return Status::Ok();
  if (maps) {
    JET_RETURN_IF_ERROR(RemoveFromUsageMap(pager, maps->freeMap, number));
    JET_RETURN_IF_ERROR(RemoveFromUsageMap(pager, maps->ownedMap, number));
  }
  return FreePage(pager, number);
}

// Length and kind share one 32-bit field, so the length must stay clear of the kind bits; the
// limit in Store sees to that.
std::vector<uint8_t> Header(size_t length, uint32_t kind, uint32_t pointer) {
  std::vector<uint8_t> header(fmt::kLvalHeaderSize, 0);
  Put32(&header[fmt::kLvalLengthAndKind], uint32_t(length) | kind);
  Put32(&header[fmt::kLvalPointer], pointer);
  return header;
}

}  // namespace

// Pages from the free map are only candidates: each is read and must be an LVAL page with room for
// this row.
Result<uint32_t> LongValueWriter::Place(const LongValueMaps* maps,
                                        const std::vector<uint8_t>& row) {
  std::vector<uint32_t> candidates;
  // 0 means no page was filled yet. The page may come up again in the free map, which only costs a
  // second try.
  if (current_) candidates.push_back(current_);
  if (maps) {
    JET_ASSIGN_OR_RETURN(UsageMap free, ReadUsageMap(pager_, maps->freeMap));
    candidates.insert(candidates.end(), free.pages.begin(), free.pages.end());
  }
  Page page;
  for (uint32_t number : candidates) {
    JET_RETURN_IF_ERROR(pager_.ReadPage(number, page));
    if (!IsLvalPage(page)) continue;
    DataPageWriter editor(page);
    if (!editor.CanAdd(row.size())) continue;
    uint16_t slot = editor.Add(row, 0);
    JET_RETURN_IF_ERROR(pager_.WritePage(number, page));
    current_ = number;
    return fmt::MakeRowPointer(number, uint8_t(slot));
  }
  JET_ASSIGN_OR_RETURN(uint32_t number, AllocatePage(pager_));
  DataPageWriter::Init(page, fmt::kLvalOwner);
  uint16_t slot = DataPageWriter(page).Add(row, 0);
  // The new page is written before the column's maps name it.
  JET_RETURN_IF_ERROR(pager_.WritePage(number, page));
  if (maps) {
    JET_RETURN_IF_ERROR(AddToUsageMap(pager_, maps->ownedMap, number));
    JET_RETURN_IF_ERROR(AddToUsageMap(pager_, maps->freeMap, number));
  }
  current_ = number;
  return fmt::MakeRowPointer(number, uint8_t(slot));
}

Result<std::vector<uint8_t>> LongValueWriter::Store(const TableDef& table, const ColumnDef& column,
                                                    const std::vector<uint8_t>& data) {
  if (data.size() > fmt::kLvalLengthMask) {
    return Status::InvalidArgument("value for column " + column.column.name + " is too long");
  }
  const LongValueMaps* maps = MapsOf(table, column);
  if (data.size() <= fmt::kLvalSingleMax) {
    JET_ASSIGN_OR_RETURN(uint32_t at, Place(maps, data));
    return Header(data.size(), fmt::kLvalSingle, at);
  }
  // A chain, written last piece first so each piece knows where the next one is.
  uint32_t next = 0;
  // Rounds up. If kChainPiece were 2000, 4500 bytes would make (4500 + 1999) / 2000 = 3 pieces:
  // the 500 bytes from offset 4000 are placed first, with next 0, then the two full ones.
  size_t pieces = (data.size() + kChainPiece - 1) / kChainPiece;
  for (size_t i = pieces; i-- > 0;) {
    size_t from = i * kChainPiece;
    size_t n = std::min(kChainPiece, data.size() - from);
    std::vector<uint8_t> row(fmt::kLvalPieceData + n);
    Put32(&row[fmt::kLvalPieceNext], next);
    std::copy(data.begin() + int64_t(from), data.begin() + int64_t(from + n),
              row.begin() + fmt::kLvalPieceData);
    JET_ASSIGN_OR_RETURN(next, Place(maps, row));
  }
  // `next` now points at the first piece, which was placed last.
  return Header(data.size(), fmt::kLvalChain, next);
}

Status FreeLongValue(Pager& pager, const TableDef& table, const ColumnDef& column,
                     std::span<const uint8_t> field) {
  ByteReader r(field);
  const uint32_t header = r.U32(fmt::kLvalLengthAndKind);
  uint32_t pointer = r.U32(fmt::kLvalPointer);
  if (r.overrun()) return Status::Ok();  // no header: nothing is known to be stored
  const uint32_t kind = header & fmt::kLvalKindMask;
  const LongValueMaps* maps = MapsOf(table, column);
  // A single row has no next pointer: all its bytes are data.
  if (kind == fmt::kLvalSingle) return FreeLongValueRow(pager, maps, pointer, nullptr);
  // Inline values end here, and so do unknown kinds, which the reader reports as corruption.
  if (kind != fmt::kLvalChain) return Status::Ok();
  // The pieces as the reader follows them: up to the value's length, never round a loop.
  const uint64_t length = header & fmt::kLvalLengthMask;
  std::unordered_set<uint32_t> seen;
  // A length of 4500 over pieces of 2000, 2000 and 500 stops when `covered` is 4500, even if the
  // last piece still names a next one.
  for (uint64_t covered = 0; covered < length && pointer != 0;) {
    if (!seen.insert(pointer).second) return NotALongValue(pager, pointer);
    Piece piece;
    JET_RETURN_IF_ERROR(FreeLongValueRow(pager, maps, pointer, &piece));
    covered += piece.dataSize;
    pointer = piece.next;
  }
  return Status::Ok();
}

}  // namespace jet
