/*
 * Turns a row id, or a whole table, into row bytes and decoded values. Single-row reads take the
 * slot from its page, follow a relocation pointer if there is one, and decode what it leads to.
 * Whole-table reads all go through ForEachRow, with id collection and decoding layered on it as
 * visitors. Both paths share FollowRelocation, which swaps the slot and page number for those of
 * the body while the caller's RowId stays as it was. Row bytes lie in the caller's Page buffers,
 * so those must stay alive and unchanged until decoding is done.
 */
#include "table/table_reader.h"

#include "format/byte_reader.h"
#include "page/data_page_reader.h"
#include "format/format.h"
#include "io/page_error.h"
#include "row/row_decoder.h"
#include "page/usage_map_reader.h"
#include "row/value_budget.h"

namespace jet {

// A slot without the pointer flag passes through untouched, with `body` unused. Once the target
// has been read, `row` and `at` describe it even when the answer is false or an error.
Result<bool> FollowRelocation(PageSource& src, const TableDef& def, RowSlot& row, uint32_t& at,
                              Page& body) {
  if (!(row.flags & fmt::kSlotPointer)) return true;
  ByteReader r(row.bytes);
  // Must be read before `row` is overwritten below; `at` still names the pointer's own page if the
  // bytes run out.
  uint32_t pointer = r.U32(fmt::kMovedRowPointer);
  if (r.overrun()) return PageCorruption(src, at, "relocated row pointer too short");
  JET_ASSIGN_OR_RETURN(row, ReadRowAt(src, pointer, body));
  at = fmt::PointerPage(pointer);
  // Without this check a stray pointer would have another table's row decoded with this table's
  // columns.
  if (ByteReader(body).U32(fmt::kDataOwner) != def.page) {
    return PageCorruption(src, at,
                          "relocated row of table " + def.name + " lies on another table's page");
  }
  // The pointer names the final body (0x8000); a deleted one (0xC000) ends the row.
  if (row.flags == fmt::kSlotDeleted) return false;
  // The flags are compared whole, not as a bit test, so a target that is itself a pointer is an
  // error and just one hop is followed.
  if (row.flags != fmt::kSlotMoved) {
    return PageCorruption(src, at,
                          "relocated row pointer names row " +
                              std::to_string(fmt::PointerRow(pointer)) +
                              ", which is not a relocated row");
  }
  return true;
}

// For a row the caller has just stored or located; ReadLiveRow adds the range, owner and liveness
// checks for ids from elsewhere.
Result<std::vector<Value>> ReadStoredRow(PageSource& src, const TableDef& def, RowId id) {
  Page page;
  Page body;
  JET_RETURN_IF_ERROR(src.ReadPage(id.page, page));
  // Called for its error alone; the count is not used.
  JET_RETURN_IF_ERROR(DataPageSlotCount(src, id.page, page).status());
  JET_ASSIGN_OR_RETURN(RowSlot slot, DataPageSlot(src, id.page, page, id.slot));
  uint32_t at = id.page;
  JET_ASSIGN_OR_RETURN(bool live, FollowRelocation(src, def, slot, at, body));
  if (!live) return Status::NotFound(src.path() + ": the row is deleted");
  return DecodeRow(src, def, slot.bytes, at);
}

// An id that fits nothing is NotFound, not corruption, because it comes from the caller and may be
// stale. ForEachRow treats a wrong owner as corruption instead, since there the table's own usage
// map named the page.
Result<RowSlot> LiveRowSlot(PageSource& src, const TableDef& def, RowId id, Page& page) {
  auto missing = [&] {
    return Status::NotFound(src.path() + ": table " + def.name + " has no row at page " +
                            std::to_string(id.page) + ", slot " + std::to_string(id.slot));
  };
  if (id.page == 0 || id.page >= src.PageCount()) return missing();
  JET_RETURN_IF_ERROR(src.ReadPage(id.page, page));
  ByteReader r(page);
  // The type is tested first because the owner field has meaning on data pages only.
  if (page[fmt::kPageType] != fmt::kPageData || r.U32(fmt::kDataOwner) != def.page)
    return missing();
  JET_ASSIGN_OR_RETURN(uint16_t count, DataPageSlotCount(src, id.page, page));
  if (id.slot >= count) return missing();
  JET_ASSIGN_OR_RETURN(RowSlot slot, DataPageSlot(src, id.page, page, id.slot));
  // The bit 0x8000 is set in both 0x8000 and 0xC000, so one test covers both. Refusing a body
  // keeps the original slot the row's only id.
  if (slot.flags & fmt::kSlotMoved) return missing();  // deleted, or a moved row's body
  return slot;
}

Result<std::vector<Value>> ReadLiveRow(PageSource& src, const TableDef& def, RowId id,
                                       const std::vector<bool>* wanted) {
  // Two buffers, because the bytes decoded at the end lie in `page` for a row in place and in
  // `body` for a relocated one.
  Page page;
  Page body;
  JET_ASSIGN_OR_RETURN(RowSlot slot, LiveRowSlot(src, def, id, page));
  uint32_t at = id.page;
  JET_ASSIGN_OR_RETURN(bool live, FollowRelocation(src, def, slot, at, body));
  if (!live) return Status::NotFound(src.path() + ": the row is deleted");
  return DecodeRow(src, def, slot.bytes, at, wanted);
}

Status ForEachRow(PageSource& src, const TableDef& def, const RowVisitor& visit) {
  JET_ASSIGN_OR_RETURN(UsageMap owned, ReadUsageMap(src, def.ownedMap));
  // Checked before any data page is read, so the visitor sees no row of a table whose map is
  // damaged this way.
  if (owned.pagesPastEnd > 0) {
    return PageCorruption(src, def.page,
                          "table " + def.name + " owns " + std::to_string(owned.pagesPastEnd) +
                              " page(s) past the end of the file");
  }
  Page page;
  Page body;
  for (uint32_t number : owned.pages) {
    JET_RETURN_IF_ERROR(src.ReadPage(number, page));
    JET_ASSIGN_OR_RETURN(uint16_t count, DataPageSlotCount(src, number, page));
    uint32_t owner = ByteReader(page).U32(fmt::kDataOwner);
    if (owner != def.page) {
      return PageCorruption(src, number,
                            "data page of table " + def.name + " belongs to table definition " +
                                std::to_string(owner));
    }
    for (uint16_t slot = 0; slot < count; ++slot) {
      JET_ASSIGN_OR_RETURN(RowSlot row, DataPageSlot(src, number, page, slot));
      // Has to come before FollowRelocation: a deleted slot's 0xC000 also contains the pointer bit
      // 0x4000 and would be followed.
      if (row.flags & fmt::kSlotMoved) continue;  // deleted, or a body read via its pointer
      uint32_t at = number;
      JET_ASSIGN_OR_RETURN(bool live, FollowRelocation(src, def, row, at, body));
      if (!live) continue;
      // The id names the original slot while `at` names the page the bytes came from; the two
      // differ for a relocated row.
      JET_ASSIGN_OR_RETURN(bool more, visit(RowId{number, slot}, row.bytes, at));
      // A visitor that stops early is a normal end; only its error status makes the walk fail.
      if (!more) return Status::Ok();
    }
  }
  return Status::Ok();
}

// Relocated rows still cost a read of their body's page, since only that shows whether the body is
// deleted.
Result<std::vector<RowId>> LiveRowIds(PageSource& src, const TableDef& def) {
  std::vector<RowId> ids;
  JET_RETURN_IF_ERROR(ForEachRow(src, def, [&](RowId id, std::span<const uint8_t>, uint32_t) {
    ids.push_back(id);
    return Result<bool>(true);
  }));
  return ids;
}

Status ScanRows(PageSource& src, const TableDef& def, const DecodedRowVisitor& visit,
                const std::vector<bool>* wanted) {
  // One budget spans the whole scan, so each row is charged against the same allowance, and an
  // error from it ends the scan before the visitor gets that row.
  ValueBudget budget(src);
  return ForEachRow(src, def,
                    [&](RowId id, std::span<const uint8_t> bytes, uint32_t at) -> Result<bool> {
                      JET_ASSIGN_OR_RETURN(auto values, DecodeRow(src, def, bytes, at, wanted));
                      JET_RETURN_IF_ERROR(budget.Spend(src, at, values));
                      return visit(id, values);
                    });
}

// Appends to both vectors without clearing them, so ids[i] belongs to rows[i] if they start out
// equally long. After an error they keep the rows read so far.
Status ReadRows(PageSource& src, const TableDef& def, std::vector<RowId>& ids,
                std::vector<std::vector<Value>>& rows, const std::vector<bool>* wanted) {
  return ScanRows(
      src, def,
      [&](RowId id, std::vector<Value>& values) -> Result<bool> {
        ids.push_back(id);
        rows.push_back(std::move(values));
        return true;
      },
      wanted);
}

}  // namespace jet
