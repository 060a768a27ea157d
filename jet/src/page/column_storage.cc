/*
 * Maps column types to their storage widths and, with those widths, works out how many bytes the
 * fixed part of a table's row takes up.
 */
#include "page/column_storage.h"

#include <algorithm>

#include "format/format.h"

namespace jet {

uint16_t FixedSize(ColumnType type) {
  switch (type) {
    case ColumnType::kByte:
      return 1;
    case ColumnType::kInteger:
      return 2;
    case ColumnType::kLong:
    case ColumnType::kSingle:
      return 4;
    case ColumnType::kCurrency:
    case ColumnType::kDouble:
    case ColumnType::kDateTime:
      return 8;
    case ColumnType::kGuid:
      return 16;
    case ColumnType::kNumeric:
      return fmt::kDecimalSize;
    default:
      return 0;
  }
}

bool IsFixedType(ColumnType type) {
  return type != ColumnType::kText && type != ColumnType::kBinary && !IsLongValue(type);
}

bool IsLongValue(ColumnType type) { return type == ColumnType::kMemo || type == ColumnType::kOle; }

uint16_t FixedAreaSize(const TableDef& def) {
  uint16_t size = 0;
  for (const ColumnDef& c : def.columns) {
    // Yes/No columns take no bytes here, so their offset must not stretch the area.
    if (!c.fixed() || c.column.type == ColumnType::kBoolean) continue;
    uint16_t width = c.column.type == ColumnType::kText || c.column.type == ColumnType::kBinary
                         ? c.column.size  // fixed-length Text/Binary: their full width
                         : FixedSize(c.column.type);
    // The furthest end wins, so column order does not matter: a Long at offset 8 and a Double at 0
    // give 12.
    size = std::max<uint16_t>(size, uint16_t(c.fixedOffset + width));
  }
  return size;
}

}  // namespace jet
