/*
 * Patches single fields of a stored table definition in place instead of encoding it anew. The
 * edits share EditFirstPage, which reads the definition's first page, checks its type, lets a
 * callback change the bytes and writes the page back. Field positions are computed from the stored
 * layout: the header, one count block per real index, then the column blocks.
 */
#include "page/table_def_editor.h"

#include <string>

#include "format/byte_writer.h"
#include "format/format.h"

namespace jet {
namespace {

template <class Edit>
Status EditFirstPage(Pager& pager, const TableDef& def, Edit edit) {
  Page page;
  JET_RETURN_IF_ERROR(pager.ReadPage(def.page, page));
  if (page[fmt::kPageType] != fmt::kPageTdef) {
    return Status::Corruption(pager.path() + ", page " + std::to_string(def.page) +
                              ": not a table definition");
  }
  edit(page);
  return pager.WritePage(def.page, page);
}

size_t UniqueCountAt(size_t real) {
  return fmt::kTdefHeaderEnd + real * fmt::kRealIndexCountBlock + fmt::kRealIndexUniqueCount;
}

}  // namespace

Status AdjustRowCount(Pager& pager, TableDef& def, int delta) {
  uint32_t count = 0;
  JET_RETURN_IF_ERROR(EditFirstPage(pager, def, [&](Page& page) {
    count = Get32(&page[fmt::kTdefRowCount]);
    count = delta < 0 && count == 0 ? 0 : uint32_t(int64_t(count) + delta);
    Put32(&page[fmt::kTdefRowCount], count);
  }));
  // The new count is worked out from the page, not from def.rowCount, and def takes it over once
  // the write has succeeded.
  def.rowCount = count;
  return Status::Ok();
}

Status AddUniqueEntry(Pager& pager, const TableDef& def, size_t real) {
  return EditFirstPage(pager, def, [&](Page& page) {
    const size_t at = UniqueCountAt(real);
    Put32(&page[at], Get32(&page[at]) + 1);
  });
}

Status SetUniqueEntries(Pager& pager, const TableDef& def, size_t real, uint32_t count) {
  return EditFirstPage(pager, def, [&](Page& page) { Put32(&page[UniqueCountAt(real)], count); });
}

Status CopyColumnMarks(Pager& pager, const TableDef& from, TableDef& to) {
  constexpr uint8_t kNumbering = fmt::kColFlagAutoLong | fmt::kColFlagAutoGuid;
  constexpr uint8_t kCompressed = fmt::kExtraFlagCompressedText;
  JET_RETURN_IF_ERROR(EditFirstPage(pager, to, [&](Page& page) {
    Put32(&page[fmt::kTdefAutoNumber], from.autoNumber);
    const size_t blocks = fmt::kTdefHeaderEnd + to.realIndexes.size() * fmt::kRealIndexCountBlock;
    for (size_t i = 0; i < to.columns.size(); ++i) {
      const size_t at = blocks + i * fmt::kColumnBlock;
      if (at + fmt::kColumnBlock > page.size()) break;  // a definition spread over pages
      const uint16_t number = Get16(&page[at + fmt::kColNumber]);
      // Stored blocks may stand in another order than to.columns, so the block's number finds its
      // column k. The source column is then paired by position k, not by number; columns beyond
      // the end of `from` stay as they are.
      for (size_t k = 0; k < to.columns.size(); ++k) {
        if (to.columns[k].number != number || k >= from.columns.size()) continue;
        ColumnDef& column = to.columns[k];
        const uint8_t numbering = from.columns[k].column.flags & kNumbering;
        // Clearing the mask first lets a mark be removed as well as added, while the other flags
        // of `to`, such as fixed, survive.
        column.column.flags = uint8_t((column.column.flags & ~kNumbering) | numbering);
        page[at + fmt::kColFlags] = column.column.flags;
        const uint8_t compressed = from.columns[k].extraFlags & kCompressed;
        column.extraFlags = uint8_t((column.extraFlags & ~kCompressed) | compressed);
        page[at + fmt::kColExtraFlags] = column.extraFlags;
      }
    }
  }));
  to.autoNumber = from.autoNumber;
  return Status::Ok();
}

}  // namespace jet
