// Walks a table's live rows in storage order: owned data pages in usage-map order, slots
// in slot order. Deleted slots and relocated bodies are skipped; a relocated row is read
// at its original slot by following the pointer there, and keeps that slot's RowId.
#pragma once

#include <functional>
#include <span>

#include "page/data_page_reader.h"
#include "jet/row_id.h"
#include "jet/status.h"
#include "jet/value.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// `bytes` is valid during the call only; `bodyPage` is the page that holds them. Answers
// whether to go on to the next row.
using RowVisitor =
    std::function<Result<bool>(RowId id, std::span<const uint8_t> bytes, uint32_t bodyPage)>;
// A decoded row, which the visitor may move from; answers whether to go on.
using DecodedRowVisitor = std::function<Result<bool>(RowId id, std::vector<Value>& row)>;

// Follows the pointer of a relocated row (flag 0x4000) to its body; `row` and `at` (its
// page) then describe the body, held in `body`. False when the body is deleted.
Result<bool> FollowRelocation(PageSource& src, const TableDef& def, RowSlot& row, uint32_t& at,
                              Page& body);

// The values stored for live row `id`, its relocated body followed; NotFound when the
// slot is deleted.
Result<std::vector<Value>> ReadStoredRow(PageSource& src, const TableDef& def, RowId id);

// The slot of row `id` on `page` (read into it), checked to be a live row of this table:
// NotFound when the page is not one of the table's data pages or the slot is missing,
// deleted or a relocated body. Only the row's own page is read.
Result<RowSlot> LiveRowSlot(PageSource& src, const TableDef& def, RowId id, Page& page);
// The values of live row `id` of this table, found by its id alone; NotFound as above;
// `wanted` as for DecodeRow.
Result<std::vector<Value>> ReadLiveRow(PageSource& src, const TableDef& def, RowId id,
                                       const std::vector<bool>* wanted = nullptr);

// Walks the rows page by page: memory holds one data page (and a relocated row's body) at
// a time, whatever the table holds.
Status ForEachRow(PageSource& src, const TableDef& def, const RowVisitor& visit);
// The ids of the live rows as ForEachRow walks them, no row decoded.
Result<std::vector<RowId>> LiveRowIds(PageSource& src, const TableDef& def);
// The live rows decoded one at a time, as ForEachRow walks them; `wanted` as for DecodeRow.
Status ScanRows(PageSource& src, const TableDef& def, const DecodedRowVisitor& visit,
                const std::vector<bool>* wanted = nullptr);

// The live rows of a table, decoded; `wanted` as for DecodeRow.
Status ReadRows(PageSource& src, const TableDef& def, std::vector<RowId>& ids,
                std::vector<std::vector<Value>>& rows, const std::vector<bool>* wanted = nullptr);

}  // namespace jet
