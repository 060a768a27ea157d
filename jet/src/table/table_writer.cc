/*
 * Stores, rewrites and removes one table's rows while keeping the slots, long values, usage maps,
 * row count and observer in step. An insert checks, encodes and places the row; an update rewrites
 * it where it is or moves its body; a delete frees the long values, then the body, then the slot.
 * Old values have to be fetched before a change, because freeing and replacing destroy them, and
 * new ones are read back after it. Nothing here undoes page writes made before an error.
 */
#include "table/table_writer.h"

#include <algorithm>

#include "format/byte_writer.h"
#include "page/data_page_reader.h"
#include "page/data_page_writer.h"
#include "format/format.h"
#include "row/long_value_writer.h"
#include "row/row_encoder.h"
#include "row/row_fields.h"
#include "row/row_rules.h"
#include "page/table_def_editor.h"
#include "table/table_reader.h"
#include "page/usage_map_reader.h"
#include "page/usage_map_writer.h"

namespace jet {
namespace {

// What a slot holds once its row's body has moved elsewhere.
std::vector<uint8_t> PointerBytes(RowId at) {
  // The bytes ahead of the pointer stay zero. The slot number takes a single byte of the pointer.
  std::vector<uint8_t> out(fmt::kMovedRowPointer + fmt::kRowPointerSize);
  Put32(&out[fmt::kMovedRowPointer], fmt::MakeRowPointer(at.page, uint8_t(at.slot)));
  return out;
}

// The body a slot holding a pointer leads to.
RowId MovedBody(const RowSlot& slot) {
  // Reads without a length check: Locate has already refused pointer slots too short for this.
  uint32_t pointer = Get32(&slot.bytes[fmt::kMovedRowPointer]);
  return RowId{fmt::PointerPage(pointer), uint16_t(fmt::PointerRow(pointer))};
}

}  // namespace

// Not a pure conversion: long values go out through the pager while the row is encoded. Callers
// therefore check the row first, and an update frees the old values before calling this.
Result<std::vector<uint8_t>> TableWriter::Encode(const std::vector<Value>& row) {
  LongValueWriter longValues(pager_);
  return EncodeRow(def_, row, longValues);
}

Result<TableWriter::Located> TableWriter::Locate(RowId id) {
  Located at;
  JET_ASSIGN_OR_RETURN(RowSlot slot, LiveRowSlot(pager_, def_, id, at.page));
  // Checked here once so that MovedBody can read the pointer without a test of its own.
  if ((slot.flags & fmt::kSlotPointer) &&
      slot.bytes.size() < fmt::kMovedRowPointer + fmt::kRowPointerSize) {
    return Status::Corruption(pager_.path() + ", page " + std::to_string(id.page) +
                              ": row pointer shorter than " + std::to_string(fmt::kRowPointerSize) +
                              " bytes");
  }
  // Only the flags travel with the page. The slot's bytes refer to this local `at.page`, so
  // callers take the slot again from the copy they receive.
  at.flags = slot.flags;
  return at;
}

Result<RowId> TableWriter::Place(const std::vector<uint8_t>& row, uint16_t flags) {
  // The free-space map leads to a page with room; the table itself is never walked.
  Page page;
  std::optional<RowId> placed;
  // The callback answers true to try the next marked page and false to stop once the row is
  // stored.
  JET_RETURN_IF_ERROR(ForEachMarkedPage(pager_, def_.freeMap, [&](uint32_t number) -> Result<bool> {
    JET_RETURN_IF_ERROR(pager_.ReadPage(number, page));
    // A marked page that is not a data page of this table is passed over and keeps its mark; it is
    // not treated as an error.
    if (page[fmt::kPageType] != fmt::kPageData || Get32(&page[fmt::kDataOwner]) != def_.page)
      return true;
    JET_RETURN_IF_ERROR(DataPageSlotCount(pager_, number, page).status());
    DataPageWriter editor(page);
    // The test is for this row's size, so a page may leave the map while a shorter row would still
    // fit on it.
    if (!editor.CanAdd(row.size())) {
      // Full for this row: leave the free-space map, as Jet does; a delete brings it back.
      JET_RETURN_IF_ERROR(RemoveFromUsageMap(pager_, def_.freeMap, number));
      return true;
    }
    uint16_t slot = editor.Add(row, flags);
    JET_RETURN_IF_ERROR(pager_.WritePage(number, page));
    placed = RowId{number, slot};
    return false;
  }));
  if (placed) return *placed;
  // Reached when no marked page had room. The buffer may still hold the last page tried, so Init
  // has to run before Add.
  JET_ASSIGN_OR_RETURN(uint32_t number, AllocatePage(pager_));
  DataPageWriter::Init(page, def_.page);
  uint16_t slot = DataPageWriter(page).Add(row, flags);
  JET_RETURN_IF_ERROR(pager_.WritePage(number, page));
  // Both maps are needed: ForEachRow finds rows through the owned map alone, and later calls of
  // Place find the remaining room through the free map.
  JET_RETURN_IF_ERROR(AddToUsageMap(pager_, def_.ownedMap, number));
  JET_RETURN_IF_ERROR(AddToUsageMap(pager_, def_.freeMap, number));
  return RowId{number, slot};
}

// `fitted` chooses what a lack of room means. With it, the caller gets false and an Ok status and
// can move the row; with null, the rewrite was expected to fit and failure is corruption.
Status TableWriter::ReplaceSlot(RowId at, const std::vector<uint8_t>& row, uint16_t flags,
                                bool* fitted) {
  Page page;
  JET_RETURN_IF_ERROR(pager_.ReadPage(at.page, page));
  JET_ASSIGN_OR_RETURN(uint16_t count, DataPageSlotCount(pager_, at.page, page));
  // `at` may come from a pointer stored in the file, so it is checked before the slot is touched.
  if (at.slot >= count || Get32(&page[fmt::kDataOwner]) != def_.page) {
    return Status::Corruption(pager_.path() + ", page " + std::to_string(at.page) +
                              ": a row pointer of table " + def_.name + " leads nowhere");
  }
  // Works on the local copy; if it fails, the page is never written and the stored row stays as it
  // was.
  bool ok = DataPageWriter(page).Replace(at.slot, row, flags);
  if (fitted) *fitted = ok;
  if (!ok) {
    if (fitted) return Status::Ok();
    return Status::Corruption(pager_.path() + ", page " + std::to_string(at.page) +
                              ": no room to rewrite a row pointer");
  }
  return pager_.WritePage(at.page, page);
}

// Marks a slot deleted, gives its bytes back to the page, and offers the page for reuse.
Status TableWriter::FreeSlot(RowId at) {
  JET_RETURN_IF_ERROR(ReplaceSlot(at, {}, fmt::kSlotDeleted, nullptr));
  // Brings back a page that Place dropped from the map when it was too full.
  return AddToUsageMap(pager_, def_.freeMap, at.page);
}

Status TableWriter::FreeLongValues(RowId id) {
  std::vector<const ColumnDef*> longColumns;
  for (const ColumnDef& c : def_.columns) {
    if (c.column.type == ColumnType::kMemo || c.column.type == ColumnType::kOle) {
      longColumns.push_back(&c);
    }
  }
  // Saves reading the row for tables without Memo or OLE columns.
  if (longColumns.empty()) return Status::Ok();
  Page page, body;
  JET_ASSIGN_OR_RETURN(RowSlot row, LiveRowSlot(pager_, def_, id, page));
  uint32_t at = id.page;
  JET_ASSIGN_OR_RETURN(bool live, FollowRelocation(pager_, def_, row, at, body));
  if (!live) return Status::Ok();
  JET_ASSIGN_OR_RETURN(RowFields fields, RowFields::Read(pager_, def_, row.bytes, at));
  // The headers are all gathered before the first value is freed, so a field that cannot be read
  // ends the method with nothing freed.
  std::vector<std::pair<const ColumnDef*, std::vector<uint8_t>>> headers;
  for (const ColumnDef* c : longColumns) {
    JET_ASSIGN_OR_RETURN(StoredField field, fields.Field(*c));
    if (!field.present) continue;
    // A field shorter than a full header is copied at its own length.
    auto header = field.bytes.first(std::min<size_t>(field.bytes.size(), fmt::kLvalHeaderSize));
    headers.emplace_back(c, std::vector<uint8_t>(header.begin(), header.end()));
  }
  for (const auto& [column, header] : headers) {
    JET_RETURN_IF_ERROR(FreeLongValue(pager_, def_, *column, header));
  }
  return Status::Ok();
}

Result<RowId> TableWriter::Insert(const std::vector<Value>& row) {
  // Comes before any write, so a row that breaks the rules leaves the pages and the row count
  // alone. Null means there is no earlier row to compare with.
  JET_RETURN_IF_ERROR(CheckNewRow(def_, row, nullptr));
  JET_ASSIGN_OR_RETURN(std::vector<uint8_t> bytes, Encode(row));
  JET_ASSIGN_OR_RETURN(RowId id, Place(bytes, 0));
  JET_RETURN_IF_ERROR(AdjustRowCount(pager_, def_, +1));
  JET_RETURN_IF_ERROR(TellObserver(id, std::nullopt, true));
  return id;
}

// The observer gets the values as stored, so index keys match what a reader decodes.
Status TableWriter::TellObserver(RowId id, std::optional<std::vector<Value>> before, bool stored) {
  if (!observer_) return Status::Ok();
  std::optional<std::vector<Value>> after;
  if (stored) {
    // Read back from the page rather than taken from the caller's row, and skipped entirely when
    // nobody listens.
    JET_ASSIGN_OR_RETURN(after, ReadStoredRow(pager_, def_, id));
  }
  return observer_->RowChanged(id, before, after);
}

Result<std::vector<Value>> TableWriter::Read(RowId id) { return ReadLiveRow(pager_, def_, id); }

// With an observer, a missing row already fails here with NotFound; without one, Locate finds that
// out later.
Result<std::optional<std::vector<Value>>> TableWriter::ObservedValues(RowId id) {
  if (!observer_) return std::optional<std::vector<Value>>();
  JET_ASSIGN_OR_RETURN(std::vector<Value> values, Read(id));
  return std::optional<std::vector<Value>>(std::move(values));
}

Status TableWriter::Update(RowId id, const std::vector<Value>& row) {
  JET_ASSIGN_OR_RETURN(auto before, ObservedValues(id));
  // What the row holds may stay, odd or not; only the values it changes meet the rules.
  JET_RETURN_IF_ERROR(CheckNewRow(def_, row, [&]() -> Result<std::vector<Value>> {
    // CheckNewRow gets a function, so the row is read only if it asks, and values already fetched
    // for the observer are reused.
    if (before) return *before;
    // Called for its status: ReadStoredRow does not check that the id belongs to this table.
    JET_RETURN_IF_ERROR(Locate(id).status());
    return ReadStoredRow(pager_, def_, id);
  }));
  JET_RETURN_IF_ERROR(Store(id, row));
  return TellObserver(id, std::move(before), true);
}

Status TableWriter::Store(RowId id, const std::vector<Value>& row) {
  // Comes first, so an id that is not a live row fails before any long value is freed.
  JET_ASSIGN_OR_RETURN(Located header, Locate(id));
  // The new values are written afresh, so the old ones' room can take them.
  JET_RETURN_IF_ERROR(FreeLongValues(id));
  JET_ASSIGN_OR_RETURN(std::vector<uint8_t> bytes, Encode(row));
  if (header.flags & fmt::kSlotPointer) {
    // `header.page` was copied before the long values changed, so it serves only to read the
    // pointer. ReplaceSlot reads the page afresh before writing.
    JET_ASSIGN_OR_RETURN(RowSlot slot, DataPageSlot(pager_, id.page, header.page, id.slot));
    RowId body = MovedBody(slot);
    bool fitted = false;
    JET_RETURN_IF_ERROR(ReplaceSlot(body, bytes, fmt::kSlotMoved, &fitted));
    if (fitted) return Status::Ok();
    // The old body is given up before a new place is sought. The original slot is then pointed at
    // the new body, so a row that moves repeatedly still has one hop.
    JET_RETURN_IF_ERROR(FreeSlot(body));
  } else {
    bool fitted = false;
    JET_RETURN_IF_ERROR(ReplaceSlot(id, bytes, 0, &fitted));
    if (fitted) return Status::Ok();
  }
  // The row no longer fits its page: its body moves, its slot keeps a pointer to it.
  JET_ASSIGN_OR_RETURN(RowId body, Place(bytes, fmt::kSlotMoved));
  // Last, because the pointer needs the new body's id. The row's id stays valid since its slot is
  // rewritten, not moved.
  return ReplaceSlot(id, PointerBytes(body), fmt::kSlotPointer, nullptr);
}

Status TableWriter::Delete(RowId id) {
  JET_ASSIGN_OR_RETURN(auto before, ObservedValues(id));
  JET_ASSIGN_OR_RETURN(Located header, Locate(id));
  // Must precede freeing the slots, because the headers that lead to the long values are in the
  // row's own bytes.
  JET_RETURN_IF_ERROR(FreeLongValues(id));
  if (header.flags & fmt::kSlotPointer) {
    JET_ASSIGN_OR_RETURN(RowSlot slot, DataPageSlot(pager_, id.page, header.page, id.slot));
    JET_RETURN_IF_ERROR(FreeSlot(MovedBody(slot)));
  }
  // The slot is marked, not taken out, so the other rows on the page keep their slot numbers and
  // ids.
  JET_RETURN_IF_ERROR(FreeSlot(id));
  JET_RETURN_IF_ERROR(AdjustRowCount(pager_, def_, -1));
  return TellObserver(id, std::move(before), false);
}

}  // namespace jet
