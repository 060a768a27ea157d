/*
 * Holds a new database's pages in memory, growing the list when a higher page number is first
 * touched. Page numbers come from a counter that moves separately from that list, so a number can
 * be handed out before its page exists. Row helpers build on one another: values are encoded to
 * bytes, bytes go onto a data page, and a map row's slot is turned into a row pointer.
 */
#include "db/new_file_pages.h"

#include "page/data_page_writer.h"
#include "format/format.h"
#include "row/row_encoder.h"
#include "page/table_def_writer.h"

namespace jet {
namespace {

// Passed to the row encoder so that a value it tries to store outside the row becomes an error.
class NoLongValues final : public LongValueStore {
 public:
  Result<std::vector<uint8_t>> Store(const TableDef& t, const ColumnDef& c,
                                     const std::vector<uint8_t>&) override {
    return Status::NotSupported("long value in a new system table");
  }
};

}  // namespace

std::vector<uint8_t> InlineMapRow(std::initializer_list<uint32_t> pages) {
  std::vector<uint8_t> row(fmt::kInlineMapRowLength, 0);
  // Page 14 sets bit 6 of bitmap byte 1, since 14 / 8 is 1 and 14 % 8 is 6.
  for (uint32_t p : pages) row[fmt::kMapInlineBitmap + p / 8] |= uint8_t(1u << (p % 8));
  return row;
}

// Growing the list can move its pages, so don't keep a returned reference across a call with a
// higher number.
Page& NewFilePages::At(uint32_t number) {
  if (pages_.size() <= number) pages_.resize(number + 1, Page{});
  return pages_[number];
}

Result<uint8_t> NewFilePages::AddRow(uint32_t page, const std::vector<uint8_t>& row) {
  DataPageWriter editor(At(page));
  if (!editor.CanAdd(row.size())) {
    return Status::NotSupported("too many tables for a new database");
  }
  return uint8_t(editor.Add(row, 0));
}

Result<uint8_t> NewFilePages::AddRow(uint32_t page, const TableDef& table,
                                     const std::vector<Value>& values) {
  NoLongValues noLongValues;
  JET_ASSIGN_OR_RETURN(std::vector<uint8_t> bytes, EncodeRow(table, values, noLongValues));
  return AddRow(page, bytes);
}

Result<uint32_t> NewFilePages::AddMapRow(uint32_t host, std::initializer_list<uint32_t> pages) {
  JET_ASSIGN_OR_RETURN(uint8_t slot, AddRow(host, InlineMapRow(pages)));
  return fmt::MakeRowPointer(host, slot);
}

Status NewFilePages::WriteTableDef(const TableDef& def, std::vector<uint32_t> uniqueEntries,
                                   const std::vector<uint32_t>& numbers) {
  JET_ASSIGN_OR_RETURN(std::vector<uint8_t> logical,
                       EncodeTableDef({def, std::move(uniqueEntries)}));
  // The numbers were chosen beforehand, so a differing page count is refused before any page is
  // written.
  if (TableDefPageCount(logical.size()) != numbers.size()) {
    return Status::Corruption("table definition page count mismatch");
  }
  std::vector<Page> split = SplitTableDef(logical, numbers);
  for (size_t i = 0; i < numbers.size(); ++i) At(numbers[i]) = split[i];
  return Status::Ok();
}

std::vector<Page> NewFilePages::Take() {
  // Adds zero pages for numbers allocated but not touched. The object is spent after the move.
  pages_.resize(next_);
  return std::move(pages_);
}

}  // namespace jet
