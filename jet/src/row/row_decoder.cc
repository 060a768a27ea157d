/*
 * Decodes one row by asking RowFields where each column's bytes lie and passing them to
 * DecodeValue; the results are indexed by position in def.columns, not by column number.
 */
#include "row/row_decoder.h"

#include "row/row_fields.h"
#include "row/value_decoder.h"

namespace jet {

Result<std::vector<Value>> DecodeRow(PageSource& src, const TableDef& def,
                                     std::span<const uint8_t> row, uint32_t page,
                                     const std::vector<bool>* wanted) {
  JET_ASSIGN_OR_RETURN(RowFields fields, RowFields::Read(src, def, row, page));
  std::vector<Value> values(def.columns.size());
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const ColumnDef& c = def.columns[i];
    if (wanted && !(*wanted)[i]) continue;
    JET_ASSIGN_OR_RETURN(StoredField field, fields.Field(c));
    // Comes before the test for absent fields: a Boolean's clear bit means false, not Null.
    if (c.column.type == ColumnType::kBoolean) {
      values[i] = Value(field.present);
      continue;
    }
    if (!field.present) continue;
    JET_ASSIGN_OR_RETURN(values[i], DecodeValue(src, c, field.bytes, page));
  }
  return values;
}

}  // namespace jet
