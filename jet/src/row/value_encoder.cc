/*
 * Converts a Value to the bytes a column stores, accepting several in-memory kinds for one column
 * type where they can stand for the same number. EncodeValue picks the branch by type; the numeric
 * branches first bring the value to an int64_t, a double or a Decimal, check it, and then write it
 * in little-endian order. A value that does not suit the column ends in Unfit, whose message names
 * the column. CheckNewRow compares these bytes with those of the stored value, so equal values
 * must encode alike whatever their kind in memory.
 */
#include "row/value_encoder.h"

#include "jet/value_rules.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "format/byte_writer.h"
#include "format/format.h"
#include "format/text_encoder.h"

namespace jet {
namespace {

Status Unfit(const ColumnDef& c, const std::string& why) {
  return Status::InvalidArgument("value for column " + c.column.name + " " + why);
}

// Whole numbers for Byte/Integer/Long: an int64_t, or a double with no fraction.
Result<int64_t> WholeNumber(const ColumnDef& c, const Value& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  // Yes is -1 as a number, so true fits Integer and Long but is out of range for Byte, which
  // starts at 0.
  if (auto* b = std::get_if<bool>(&v)) return int64_t(*b ? -1 : 0);
  double d = 0;
  if (auto* x = std::get_if<double>(&v))
    d = *x;
  else if (auto* f = std::get_if<float>(&v))
    d = *f;
  else
    return Unfit(c, "is not a whole number");
  // The finite test keeps NaN and infinity away from the cast. The limit 9.2e18 lies just under
  // 2^63, about 9.223e18, beyond which casting a double to int64_t is undefined.
  if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18) {
    return Unfit(c, "is not a whole number");
  }
  return int64_t(d);
}

// A bool is refused here, unlike in WholeNumber. An int64_t beyond 2^53 may be rounded to the
// nearest double.
Result<double> RealNumber(const ColumnDef& c, const Value& v) {
  if (auto* x = std::get_if<double>(&v)) return *x;
  if (auto* f = std::get_if<float>(&v)) return double(*f);
  if (auto* i = std::get_if<int64_t>(&v)) return double(*i);
  return Unfit(c, "is not a number");
}

// Keeps the low n bytes, lowest first. Negative numbers arrive in two's complement, so -2 at width
// 2 gives FE FF.
std::vector<uint8_t> Le(uint64_t v, size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = uint8_t(v >> (8 * i));
  return out;
}

Result<std::vector<uint8_t>> Integer(const ColumnDef& c, const Value& v, int64_t lo, int64_t hi,
                                     size_t width) {
  JET_ASSIGN_OR_RETURN(int64_t n, WholeNumber(c, v));
  // The range must be checked before Le, which would silently drop the high bytes of a number too
  // wide for the column.
  if (n < lo || n > hi) return Unfit(c, "is out of range: " + std::to_string(n));
  return Le(uint64_t(n), width);
}

// Multiplies a 96-bit magnitude by 10; false on overflow.
bool TimesTen(std::array<uint32_t, 3>& m) {
  // The words run from least to most significant, and the part above 32 bits moves into the next
  // one. {0x20000000, 0, 0} times 10 is 0x140000000, which leaves {0x40000000, 1, 0}. A carry out
  // of the third word is the overflow.
  uint64_t carry = 0;
  for (auto& w : m) {
    uint64_t x = uint64_t(w) * 10 + carry;
    w = uint32_t(x);
    carry = x >> 32;
  }
  return carry == 0;
}

// Counts decimal digits by dividing by 10 until nothing is left, working on its own copy of the
// magnitude. Zero has 0 digits and so fits every precision.
int DigitCount(std::array<uint32_t, 3> m) {
  int digits = 0;
  while (m[0] || m[1] || m[2]) {
    uint64_t rem = 0;
    for (int i = 2; i >= 0; --i) {
      // Long division from the top word down: the remainder, at most 9, becomes the high half of
      // the next step, so each quotient fits in 32 bits.
      uint64_t x = rem << 32 | m[i];
      m[i] = uint32_t(x / 10);
      rem = x % 10;
    }
    ++digits;
  }
  return digits;
}

Result<std::vector<uint8_t>> Numeric(const ColumnDef& c, const Value& v) {
  Decimal d;
  if (auto* x = std::get_if<Decimal>(&v)) {
    d = *x;
  } else if (auto* i = std::get_if<int64_t>(&v)) {
    d.negative = *i < 0;
    // Negating in unsigned arithmetic gives the right magnitude even for INT64_MIN, whose negation
    // does not fit an int64_t.
    uint64_t mag = *i < 0 ? uint64_t(0) - uint64_t(*i) : uint64_t(*i);
    d.magnitude = {uint32_t(mag), uint32_t(mag >> 32), 0};
    d.scale = 0;
  } else {
    return Unfit(c, "is not a decimal number");
  }
  if (d.scale > c.column.scale) return Unfit(c, "has more decimal places than the column");
  // Brings the magnitude to the column's scale, as the row stores no scale of its own. 1.5 is 15
  // at scale 1; in a column of scale 4 it becomes 15000. Digits are counted after this, so that
  // value needs a precision of at least 5.
  for (int s = d.scale; s < c.column.scale; ++s) {
    if (!TimesTen(d.magnitude)) return Unfit(c, "has too many digits");
  }
  if (DigitCount(d.magnitude) > c.column.precision) return Unfit(c, "has too many digits");
  // Zero is stored without a sign, so a negative zero has the same bytes as a plain one.
  bool zero = !d.magnitude[0] && !d.magnitude[1] && !d.magnitude[2];
  std::vector<uint8_t> out(fmt::kDecimalSize, 0);
  out[fmt::kDecimalSign] = d.negative && !zero ? fmt::kDecimalNegative : 0x00;
  // Four 32-bit little-endian words, most significant first; the top word is always 0.
  Put32(&out[fmt::DecimalWord(1)], d.magnitude[2]);
  Put32(&out[fmt::DecimalWord(2)], d.magnitude[1]);
  Put32(&out[fmt::DecimalWord(3)], d.magnitude[0]);
  return out;
}

}  // namespace

// Any non-zero whole number is Yes; a fraction such as 0.5 is refused by WholeNumber.
Result<bool> BooleanOf(const ColumnDef& c, const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  JET_ASSIGN_OR_RETURN(int64_t n, WholeNumber(c, v));
  return n != 0;
}

Result<std::vector<uint8_t>> EncodeValue(const ColumnDef& c, const Value& v) {
  switch (c.column.type) {
    case ColumnType::kBoolean:
      return Unfit(c, "is stored in the null mask");
    case ColumnType::kByte:
      return Integer(c, v, 0, 255, 1);
    case ColumnType::kInteger:
      return Integer(c, v, INT16_MIN, INT16_MAX, 2);
    case ColumnType::kLong:
      return Integer(c, v, INT32_MIN, INT32_MAX, 4);
    case ColumnType::kCurrency: {
      if (auto* m = std::get_if<Currency>(&v)) return Le(uint64_t(m->scaled), 8);
      JET_ASSIGN_OR_RETURN(int64_t n, WholeNumber(c, v));
      // Currency is stored in ten-thousandths, so the bound is tested before multiplying, which
      // could otherwise overflow. The largest whole amount that passes is 922337203685477.
      if (n > INT64_MAX / 10000 || n < INT64_MIN / 10000) return Unfit(c, "is out of range");
      return Le(uint64_t(n * 10000), 8);
    }
    case ColumnType::kSingle: {
      JET_ASSIGN_OR_RETURN(double d, RealNumber(c, v));
      // Beyond a Single's range is the rules' to refuse (jet/value_rules.h); the bytes of
      // such a value are the infinity a Single would round it to.
      float f = std::fabs(d) >= kSingleOverflow
                    ? std::copysign(std::numeric_limits<float>::infinity(), float(d > 0 ? 1 : -1))
                    : float(d);
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      return Le(bits, 4);
    }
    case ColumnType::kDouble:
    case ColumnType::kDateTime: {
      double d;
      if (auto* t = std::get_if<DateTime>(&v)) {
        d = t->days;
      } else {
        JET_ASSIGN_OR_RETURN(d, RealNumber(c, v));
      }
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      return Le(bits, 8);
    }
    case ColumnType::kGuid: {
      auto* g = std::get_if<Guid>(&v);
      if (!g) return Unfit(c, "is not a GUID");
      return std::vector<uint8_t>(g->bytes.begin(), g->bytes.end());
    }
    case ColumnType::kNumeric:
      return Numeric(c, v);
    case ColumnType::kText:
    case ColumnType::kMemo: {
      auto* s = std::get_if<std::string>(&v);
      if (!s) return Unfit(c, "is not text");
      JET_ASSIGN_OR_RETURN(std::u16string u, Utf8ToUtf16(*s));
      // The column size is in bytes and each UTF-16 unit takes two, so a size of 20 allows 10
      // units. Compression does not stretch this limit, and a character outside the basic plane
      // counts as two.
      if (c.column.type == ColumnType::kText && u.size() * 2 > c.column.size) {
        return Unfit(c, "is longer than " + std::to_string(c.column.size / 2) + " characters");
      }
      bool compress = (c.extraFlags & fmt::kExtraFlagCompressedText) != 0 && !c.fixed();
      std::vector<uint8_t> out = EncodeText(u, compress);
      if (c.fixed()) out.resize(c.column.size, 0);  // fixed-length Text: full width
      return out;
    }
    case ColumnType::kBinary:
    case ColumnType::kOle: {
      auto* b = std::get_if<Bytes>(&v);
      if (!b) return Unfit(c, "is not binary data");
      if (c.column.type == ColumnType::kBinary && b->size() > c.column.size) {
        return Unfit(c, "is longer than " + std::to_string(c.column.size) + " bytes");
      }
      return *b;
    }
  }
  // Reached for type codes with no case above. The decoder can read such columns as raw bytes, but
  // they cannot be written.
  return Status::NotSupported("column " + c.column.name + " has an unknown type");
}

}  // namespace jet
