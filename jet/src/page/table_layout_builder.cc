#include "table_layout_builder.h"

#include "column_storage.h"

namespace jet {

void LayOutColumns(TableDef& def, const std::vector<Column>& columns, bool system) {
  def.columns.clear();
  uint16_t fixedOffset = 0;
  uint16_t varIndex = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    ColumnDef c;
    c.column = columns[i];
    c.number = uint16_t(i);
    bool fixed = IsFixedType(c.column.type);
    // Keep only what the engine can honour: variable or fixed, updatable, Jet's own marks.
    c.column.flags = uint8_t((fixed ? 0x03 : 0x02) | (system ? (columns[i].flags & 0x30) | 0x10 : 0));
    if (c.column.type == ColumnType::kText || c.column.type == ColumnType::kMemo) {
      c.sortOrder = 0x0409;
      c.extraFlags = system ? 0x00 : 0x01;
    }
    if (c.column.type == ColumnType::kNumeric) c.column.size = 17;
    else if (fixed) c.column.size = FixedSize(c.column.type);
    else if (IsLongValue(c.column.type)) c.column.size = 0;
    if (fixed) {
      c.fixedOffset = fixedOffset;
      fixedOffset = uint16_t(fixedOffset + FixedSize(c.column.type));
    } else {
      c.varIndex = varIndex++;
    }
    def.columns.push_back(c);
  }
  def.maxColumns = uint16_t(columns.size());
  def.varColumns = varIndex;
}

}  // namespace jet
