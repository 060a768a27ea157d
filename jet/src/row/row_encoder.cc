/*
 * Builds a row in two passes. The first encodes each value and sorts the bytes into the null mask,
 * the fixed area and one buffer per variable column. The second decides for each long value
 * whether it stays inline or goes to the LongValueStore. Only then is the row's size final, so it
 * is checked there and the parts are joined.
 */
#include "row/row_encoder.h"

#include "format/byte_writer.h"
#include "page/column_storage.h"
#include "format/format.h"
#include "row/value_encoder.h"

namespace jet {
namespace {

// The header of a long value kept inside the row, followed by the data.
std::vector<uint8_t> InlineLongValue(const std::vector<uint8_t>& data) {
  // The pointer field stays 0, as the data follows the header directly.
  std::vector<uint8_t> out(fmt::kLvalHeaderSize, 0);
  Put32(&out[fmt::kLvalLengthAndKind], uint32_t(data.size()) | fmt::kLvalInline);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace

Result<std::vector<uint8_t>> EncodeRow(const TableDef& table, const std::vector<Value>& values,
                                       LongValueStore& longValues) {
  if (values.size() != table.columns.size()) {
    return Status::InvalidArgument("table " + table.name + " has " +
                                   std::to_string(table.columns.size()) + " columns, got " +
                                   std::to_string(values.size()) + " values");
  }
  const size_t count = table.maxColumns;
  // Indexed by column number, so sized by maxColumns: 10 columns take (10 + 7) / 8 = 2 bytes, and
  // column 9 is bit 1 of byte 1.
  std::vector<uint8_t> nullMask((count + 7) / 8, 0);
  std::vector<uint8_t> fixed(FixedAreaSize(table), 0);
  // A null variable column keeps an empty buffer but still gets its entry in the offset table.
  std::vector<std::vector<uint8_t>> var(table.varColumns);
  std::vector<size_t> pendingLong;  // columns whose data may still go inline

  for (size_t i = 0; i < values.size(); ++i) {
    const ColumnDef& c = table.columns[i];
    const Value& v = values[i];
    if (c.number >= count) return Status::Corruption("table " + table.name + ": bad column number");
    auto setBit = [&] { nullMask[c.number / 8] |= uint8_t(1u << (c.number % 8)); };
    if (c.column.type == ColumnType::kBoolean) {
      if (IsNull(v)) continue;  // a Yes/No is never null: no bit means No
      JET_ASSIGN_OR_RETURN(bool yes, BooleanOf(c, v));
      if (yes) setBit();
      continue;
    }
    if (IsNull(v)) continue;
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> bytes, EncodeValue(c, v));
    setBit();
    if (c.fixed()) {
      if (size_t(c.fixedOffset) + bytes.size() > fixed.size()) {
        return Status::Corruption("table " + table.name + ": column " + c.column.name +
                                  " lies outside the fixed area");
      }
      std::copy(bytes.begin(), bytes.end(), fixed.begin() + c.fixedOffset);
      continue;
    }
    if (c.varIndex >= var.size()) {
      return Status::Corruption("table " + table.name + ": bad variable column index");
    }
    if (IsLongValue(c.column.type)) pendingLong.push_back(i);
    var[c.varIndex] = std::move(bytes);
  }

  auto rowSize = [&] {
    size_t n = 2 + fixed.size() + nullMask.size();
    if (table.varColumns > 0) {
      // The end offset and the count take 4 bytes and each column's offset 2, so three columns
      // need 10.
      n += 4 + 2 * var.size();
      for (const auto& v : var) n += v.size();
    }
    return n;
  };
  // Long values: a reference header now, then bring short ones back inline while they fit.
  std::vector<std::vector<uint8_t>> longData;
  // Each long value counts as a bare header first. The size then includes the values not yet
  // decided, and one brought inline cannot use up the room for their headers.
  for (size_t i : pendingLong) {
    longData.push_back(std::move(var[table.columns[i].varIndex]));
    var[table.columns[i].varIndex] = std::vector<uint8_t>(fmt::kLvalHeaderSize, 0);
  }
  for (size_t k = 0; k < pendingLong.size(); ++k) {
    const ColumnDef& c = table.columns[pendingLong[k]];
    const std::vector<uint8_t>& data = longData[k];
    // Earlier columns get the room first: with 300 bytes left, values of 200 and 150 bytes put the
    // first inline and the second in the store, if kLvalInlineMax allows both.
    if (data.size() <= fmt::kLvalInlineMax && rowSize() + data.size() <= fmt::kMaxRowSize) {
      var[c.varIndex] = InlineLongValue(data);  // header + data: rowSize grew by data.size()
    } else {
      JET_ASSIGN_OR_RETURN(var[c.varIndex], longValues.Store(table, c, data));
    }
  }
  if (rowSize() > fmt::kMaxRowSize) {
    return Status::InvalidArgument("row of table " + table.name + " is longer than " +
                                   std::to_string(fmt::kMaxRowSize) + " bytes");
  }

  std::vector<uint8_t> row;
  row.reserve(rowSize());
  Append16(row, uint16_t(count));
  row.insert(row.end(), fixed.begin(), fixed.end());
  if (table.varColumns > 0) {
    std::vector<uint16_t> offsets;
    for (const auto& v : var) {
      // Offsets count from the start of the row, column count included. They fit 16 bits as long
      // as kMaxRowSize does.
      offsets.push_back(uint16_t(row.size()));
      row.insert(row.end(), v.begin(), v.end());
    }
    Append16(row, uint16_t(row.size()));  // end of the variable data
    // Written in reverse, so that going back from the count the first column's offset comes first,
    // as RowFields::Read expects.
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) Append16(row, *it);
    Append16(row, uint16_t(var.size()));
  }
  row.insert(row.end(), nullMask.begin(), nullMask.end());
  return row;
}

}  // namespace jet
