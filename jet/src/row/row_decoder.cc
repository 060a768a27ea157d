#include "row_decoder.h"

#include <array>

#include "byte_reader.h"
#include "column_storage.h"
#include "format.h"
#include "page_error.h"
#include "value_decoder.h"

namespace jet {

Result<std::vector<Value>> DecodeRow(PageSource& src, const TableDef& def,
                                     std::span<const uint8_t> row, uint32_t page,
                                     const std::vector<bool>* wanted) {
  ByteReader r(row);
  auto bad = [&](const std::string& what) {
    return PageCorruption(src, page, "row of " + def.name + ": " + what);
  };
  uint16_t rowColumns = r.U16(fmt::kRowColumnCount);
  size_t maskSize = (size_t(rowColumns) + 7) / 8;
  if (r.overrun() || row.size() < fmt::kRowFixedArea + maskSize) {
    return bad("shorter than its null mask");
  }
  auto mask = row.subspan(row.size() - maskSize);
  size_t dataEnd = row.size() - maskSize;  // fixed and variable data lie before this

  // Offset table: n, then n+1 offsets (the last is the end of the variable data). A row of
  // a few variable columns keeps them on the stack.
  std::array<uint16_t, 32> fewOffsets;
  std::vector<uint16_t> manyOffsets;
  std::span<uint16_t> offsets;
  if (def.varColumns > 0) {
    if (dataEnd < 4) return bad("too short for its variable-column table");
    uint16_t n = r.U16(dataEnd - 2);
    size_t tableSize = 2 + 2 * (size_t(n) + 1);
    if (tableSize + 2 > dataEnd) return bad(std::to_string(n) + " variable columns do not fit");
    if (size_t(n) + 1 <= fewOffsets.size()) {
      offsets = std::span<uint16_t>(fewOffsets.data(), size_t(n) + 1);
    } else {
      manyOffsets.resize(size_t(n) + 1);
      offsets = manyOffsets;
    }
    for (size_t j = 0; j <= n; ++j) offsets[j] = r.U16(dataEnd - 2 - 2 * (j + 1));
    dataEnd -= tableSize;
  }

  std::vector<Value> values(def.columns.size());
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const ColumnDef& c = def.columns[i];
    if (wanted && !(*wanted)[i]) continue;
    bool present = c.number < rowColumns && (mask[c.number / 8] >> (c.number % 8)) & 1;
    if (c.column.type == ColumnType::kBoolean) {
      values[i] = Value(present);
      continue;
    }
    if (!present) continue;
    std::span<const uint8_t> bytes;
    if (c.fixed()) {
      size_t size = FixedSize(c.column.type);
      if (size == 0) size = c.column.size;
      size_t from = fmt::kRowFixedArea + size_t(c.fixedOffset);
      if (from + size > dataEnd)
        return bad("column " + c.column.name + " lies past the fixed area");
      bytes = row.subspan(from, size);
    } else {
      if (size_t(c.varIndex) + 1 >= offsets.size()) continue;  // added after this row was written
      size_t from = offsets[c.varIndex];
      size_t to = offsets[c.varIndex + 1];
      if (from < fmt::kRowFixedArea || from > to || to > dataEnd) {
        return bad("column " + c.column.name + " has offsets " + std::to_string(from) + ".." +
                   std::to_string(to) + " outside the row");
      }
      bytes = row.subspan(from, to - from);
    }
    JET_ASSIGN_OR_RETURN(values[i], DecodeValue(src, c, bytes, page));
  }
  return values;
}

}  // namespace jet
