#include "row_decoder.h"

#include <cstring>

#include "byte_reader.h"
#include "format.h"
#include "long_value.h"
#include "page_error.h"
#include "text_codec.h"

namespace jet {
namespace {

// Bytes a fixed-size type occupies; 0 for variable-size types.
size_t FixedSize(ColumnType type) {
  switch (type) {
    case ColumnType::kByte: return 1;
    case ColumnType::kInteger: return 2;
    case ColumnType::kLong: case ColumnType::kSingle: return 4;
    case ColumnType::kCurrency: case ColumnType::kDouble: case ColumnType::kDateTime: return 8;
    case ColumnType::kGuid: return 16;
    case ColumnType::kNumeric: return 17;
    default: return 0;
  }
}

template <class T>
T Load(std::span<const uint8_t> b) {
  T v;
  std::memcpy(&v, b.data(), sizeof v);  // the engine runs on little-endian hosts only
  return v;
}

Decimal LoadDecimal(std::span<const uint8_t> b, const Column& column) {
  ByteReader r(b);
  Decimal d;
  d.negative = (r.U8(0) & 0x80) != 0;
  d.precision = column.precision;
  d.scale = column.scale;
  // Four words, most significant first; the top one is zero for any Access value.
  d.magnitude = {r.U32(13), r.U32(9), r.U32(5)};
  return d;
}

}  // namespace

Result<Value> DecodeValue(PageSource& src, const ColumnDef& column,
                          std::span<const uint8_t> bytes, uint32_t page) {
  ColumnType type = column.column.type;
  size_t need = FixedSize(type);
  if (bytes.size() < need) {
    return PageCorruption(src, page, "value of column " + column.column.name + " has " +
                                         std::to_string(bytes.size()) + " bytes, " +
                                         std::to_string(need) + " expected");
  }
  switch (type) {
    case ColumnType::kBoolean: return Value(true);
    case ColumnType::kByte: return Value(int64_t(bytes[0]));
    case ColumnType::kInteger: return Value(int64_t(Load<int16_t>(bytes)));
    case ColumnType::kLong: return Value(int64_t(Load<int32_t>(bytes)));
    case ColumnType::kCurrency: return Value(Currency{Load<int64_t>(bytes)});
    case ColumnType::kSingle: return Value(Load<float>(bytes));
    case ColumnType::kDouble: return Value(Load<double>(bytes));
    case ColumnType::kDateTime: return Value(DateTime{Load<double>(bytes)});
    case ColumnType::kGuid: {
      Guid g;
      std::memcpy(g.bytes.data(), bytes.data(), g.bytes.size());
      return Value(g);
    }
    case ColumnType::kNumeric:
      if (ByteReader(bytes).U32(1) != 0) {
        return PageCorruption(src, page, "value of column " + column.column.name +
                                             " exceeds 28 decimal digits");
      }
      return Value(LoadDecimal(bytes, column.column));
    case ColumnType::kText: return Value(DecodeText(bytes));
    case ColumnType::kMemo: {
      JET_ASSIGN_OR_RETURN(Bytes data, ReadLongValue(src, bytes, page));
      return Value(DecodeText(data));
    }
    case ColumnType::kOle: {
      JET_ASSIGN_OR_RETURN(Bytes data, ReadLongValue(src, bytes, page));
      return Value(std::move(data));
    }
    default:  // Binary, and the codes Jet 4 leaves undefined, are raw bytes
      return Value(Bytes(bytes.begin(), bytes.end()));
  }
}

Result<std::vector<Value>> DecodeRow(PageSource& src, const TableDef& def,
                                     std::span<const uint8_t> row, uint32_t page,
                                     const std::vector<bool>* wanted) {
  ByteReader r(row);
  auto bad = [&](const std::string& what) {
    return PageCorruption(src, page, "row of " + def.name + ": " + what);
  };
  uint16_t rowColumns = r.U16(0);
  size_t maskSize = (size_t(rowColumns) + 7) / 8;
  if (r.overrun() || row.size() < 2 + maskSize) return bad("shorter than its null mask");
  auto mask = row.subspan(row.size() - maskSize);
  size_t dataEnd = row.size() - maskSize;  // fixed and variable data lie before this

  // Offset table: n, then n+1 offsets (the last is the end of the variable data).
  std::vector<uint16_t> offsets;
  if (def.varColumns > 0) {
    if (dataEnd < 4) return bad("too short for its variable-column table");
    uint16_t n = r.U16(dataEnd - 2);
    size_t tableSize = 2 + 2 * (size_t(n) + 1);
    if (tableSize + 2 > dataEnd) return bad(std::to_string(n) + " variable columns do not fit");
    offsets.resize(size_t(n) + 1);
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
      size_t from = 2 + size_t(c.fixedOffset);
      if (from + size > dataEnd) return bad("column " + c.column.name + " lies past the fixed area");
      bytes = row.subspan(from, size);
    } else {
      if (size_t(c.varIndex) + 1 >= offsets.size()) continue;  // added after this row was written
      size_t from = offsets[c.varIndex];
      size_t to = offsets[c.varIndex + 1];
      if (from < 2 || from > to || to > dataEnd) {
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
