// Where each column's bytes lie in one stored Jet 4 row (column count, fixed area,
// variable data, offset table, null mask addressed by column number), every offset checked
// against the row. The row decoder turns these bytes into values; the table writer finds a
// row's long values through them to give their pages back.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "jet/status.h"
#include "io/page_source.h"
#include "page/table_def.h"

namespace jet {

// One column's place in a row: `present` is the null-mask bit (a Boolean's value);
// `bytes` its stored bytes when present and not Boolean.
struct StoredField {
  bool present = false;
  std::span<const uint8_t> bytes;
};

// The row's layout, read once; Field gives each column's bytes. `page` names the row's
// page in errors.
class RowFields {
 public:
  static Result<RowFields> Read(PageSource& src, const TableDef& def, std::span<const uint8_t> row,
                                uint32_t page);
  Result<StoredField> Field(const ColumnDef& column) const;

 private:
  RowFields(PageSource& src, const TableDef& def, std::span<const uint8_t> row, uint32_t page)
      : src_(&src), def_(&def), row_(row), page_(page) {}
  Status Bad(const std::string& what) const;
  uint16_t Offset(size_t j) const {
    return offsetCount_ <= fewOffsets_.size() ? fewOffsets_[j] : manyOffsets_[j];
  }

  PageSource* src_;
  const TableDef* def_;
  std::span<const uint8_t> row_;
  uint32_t page_;
  uint16_t rowColumns_ = 0;
  std::span<const uint8_t> mask_;
  size_t dataEnd_ = 0;  // fixed and variable data lie before this
  // Offsets of the variable columns, the data's end last; a row of a few variable columns
  // keeps them without an allocation, as every row of a table read is decoded this way.
  size_t offsetCount_ = 0;
  std::array<uint16_t, 32> fewOffsets_;
  std::vector<uint16_t> manyOffsets_;
};

}  // namespace jet
