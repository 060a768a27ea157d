/*
 * Locates column bytes in a stored row by working from its end: the null mask, the offset table
 * before it, then the data. Read does this once, and Field answers for one column at a time from
 * the saved layout. The object only refers to the row, the table definition and the page source,
 * so they must outlive it.
 */
#include "row/row_fields.h"

#include "format/byte_reader.h"
#include "page/column_storage.h"
#include "format/format.h"
#include "io/page_error.h"

namespace jet {

Status RowFields::Bad(const std::string& what) const {
  return PageCorruption(*src_, page_, "row of " + def_->name + ": " + what);
}

Result<RowFields> RowFields::Read(PageSource& src, const TableDef& def,
                                  std::span<const uint8_t> row, uint32_t page) {
  RowFields f(src, def, row, page);
  ByteReader r(row);
  f.rowColumns_ = r.U16(fmt::kRowColumnCount);
  size_t maskSize = (size_t(f.rowColumns_) + 7) / 8;
  if (r.overrun() || row.size() < fmt::kRowFixedArea + maskSize) {
    return f.Bad("shorter than its null mask");
  }
  f.mask_ = row.subspan(row.size() - maskSize);
  f.dataEnd_ = row.size() - maskSize;
  // Offset table: n, then n+1 offsets (the last is the end of the variable data).
  if (def.varColumns > 0) {
    if (f.dataEnd_ < 4) return f.Bad("too short for its variable-column table");
    uint16_t n = r.U16(f.dataEnd_ - 2);
    size_t tableSize = 2 + 2 * (size_t(n) + 1);
    // The extra 2 leave room for the column count at the row's start. With n = 3 the table takes 2
    // + 2 * 4 = 10 bytes.
    if (tableSize + 2 > f.dataEnd_) {
      return f.Bad(std::to_string(n) + " variable columns do not fit");
    }
    f.offsetCount_ = size_t(n) + 1;
    uint16_t* offsets = f.fewOffsets_.data();
    if (f.offsetCount_ > f.fewOffsets_.size()) {
      f.manyOffsets_.resize(f.offsetCount_);
      offsets = f.manyOffsets_.data();
    }
    // The first column's offset stands right before n and later ones lie nearer the row's start,
    // hence the falling position.
    for (size_t j = 0; j <= n; ++j) offsets[j] = r.U16(f.dataEnd_ - 2 - 2 * (j + 1));
    f.dataEnd_ -= tableSize;
  }
  return f;
}

Result<StoredField> RowFields::Field(const ColumnDef& c) const {
  StoredField out;
  // A column numbered past the row's own count has no mask bit and is absent; that test also keeps
  // the mask index in range.
  out.present = c.number < rowColumns_ && (mask_[c.number / 8] >> (c.number % 8)) & 1;
  if (!out.present || c.column.type == ColumnType::kBoolean) return out;
  if (c.fixed()) {
    size_t size = FixedSize(c.column.type);
    // Types without a size of their own take it from the column definition.
    if (size == 0) size = c.column.size;
    size_t from = fmt::kRowFixedArea + size_t(c.fixedOffset);
    if (from + size > dataEnd_) return Bad("column " + c.column.name + " lies past the fixed area");
    out.bytes = row_.subspan(from, size);
    return out;
  }
  // Column i needs offsets i and i + 1: with n = 2 there are 3 offsets, so varIndex 1 is the last
  // that can be read.
  if (size_t(c.varIndex) + 1 >= offsetCount_) {  // added after this row was written
    out.present = false;
    return out;
  }
  size_t from = Offset(c.varIndex);
  size_t to = Offset(c.varIndex + 1);
  if (from < fmt::kRowFixedArea || from > to || to > dataEnd_) {
    return Bad("column " + c.column.name + " has offsets " + std::to_string(from) + ".." +
               std::to_string(to) + " outside the row");
  }
  out.bytes = row_.subspan(from, to - from);
  return out;
}

}  // namespace jet
