/*
 * Turns the stored bytes of one column value into a Value, with the column's type choosing both
 * the reading and the kind of result. A width check comes first, so the fixed-size cases after it
 * read without checking again. For Memo and OLE the bytes only lead to the data: ReadLongValue
 * fetches it, and Memo text then goes through the same DecodeText as a Text column. Failures come
 * back as a Status, and no state is kept between calls.
 */
#include "row/value_decoder.h"

#include <cstring>

#include "format/byte_reader.h"
#include "page/column_storage.h"
#include "format/format.h"
#include "row/long_value_reader.h"
#include "io/page_error.h"
#include "format/text_decoder.h"

namespace jet {
namespace {

// The span must hold at least sizeof(T) bytes, which DecodeValue has checked. The copy through
// memcpy matters because a value may start at any address in a row, where a direct typed read
// could be misaligned.
template <class T>
T Load(std::span<const uint8_t> b) {
  T v;
  std::memcpy(&v, b.data(), sizeof v);  // the engine runs on little-endian hosts only
  return v;
}

// Precision and scale come from the column, since the stored bytes carry only sign and magnitude.
// The magnitude array runs least significant word first, the reverse of the file, so word 3 lands
// in element 0.
Decimal LoadDecimal(std::span<const uint8_t> b, const Column& column) {
  ByteReader r(b);
  Decimal d;
  d.negative = (r.U8(fmt::kDecimalSign) & fmt::kDecimalNegative) != 0;
  d.precision = column.precision;
  d.scale = column.scale;
  // Four words, most significant first; the top one is zero for any Access value.
  d.magnitude = {r.U32(fmt::DecimalWord(3)), r.U32(fmt::DecimalWord(2)),
                 r.U32(fmt::DecimalWord(1))};
  return d;
}

}  // namespace

Result<Value> DecodeValue(PageSource& src, const ColumnDef& column, std::span<const uint8_t> bytes,
                          uint32_t page) {
  ColumnType type = column.column.type;
  size_t need = FixedSize(type);
  if (bytes.size() < need) {
    return PageCorruption(src, page,
                          "value of column " + column.column.name + " has " +
                              std::to_string(bytes.size()) + " bytes, " + std::to_string(need) +
                              " expected");
  }
  switch (type) {
    case ColumnType::kBoolean:
      // The bytes play no part here, because a Yes/No value lives in the row's null mask.
      return Value(true);
    case ColumnType::kByte:
      return Value(int64_t(bytes[0]));
    case ColumnType::kInteger:
      return Value(int64_t(Load<int16_t>(bytes)));
    case ColumnType::kLong:
      return Value(int64_t(Load<int32_t>(bytes)));
    case ColumnType::kCurrency:
      return Value(Currency{Load<int64_t>(bytes)});
    case ColumnType::kSingle:
      return Value(Load<float>(bytes));
    case ColumnType::kDouble:
      return Value(Load<double>(bytes));
    case ColumnType::kDateTime:
      return Value(DateTime{Load<double>(bytes)});
    case ColumnType::kGuid: {
      Guid g;
      std::memcpy(g.bytes.data(), bytes.data(), g.bytes.size());
      return Value(g);
    }
    case ColumnType::kNumeric:
      // A non-zero top word means a magnitude of 2^96 or more, which the three words of a Decimal
      // cannot hold, so this test must come before LoadDecimal.
      if (ByteReader(bytes).U32(fmt::DecimalWord(0)) != 0) {
        return PageCorruption(
            src, page, "value of column " + column.column.name + " exceeds 28 decimal digits");
      }
      return Value(LoadDecimal(bytes, column.column));
    case ColumnType::kText:
      return Value(DecodeText(bytes));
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

}  // namespace jet
