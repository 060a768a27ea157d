#include "json_cells.h"

#include "jet/civil_days.h"
#include "jet/value_rules.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace jet::tool {
namespace {

Status Bad(const Column& c, const std::string& why) {
  return Status::InvalidArgument("column " + c.name + ": " + why);
}

// "-12.3400" -> digits "123400", negative, 4 fraction digits. False if not a decimal.
bool SplitDecimal(const std::string& s, bool& negative, std::string& digits, int& fraction) {
  size_t i = 0;
  negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  digits.clear();
  fraction = -1;
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && fraction < 0)
      fraction = 0;
    else if (s[i] >= '0' && s[i] <= '9') {
      digits += s[i];
      if (fraction >= 0) ++fraction;
    } else
      return false;
  }
  if (fraction < 0) fraction = 0;
  return !digits.empty();
}

Result<Value> CurrencyFrom(const JsonValue& j, const Column& c) {
  bool negative;
  std::string digits;
  int fraction;
  if ((j.kind != JsonValue::Kind::kString && j.kind != JsonValue::Kind::kNumber) ||
      !SplitDecimal(j.text, negative, digits, fraction) || fraction > 4) {
    return Bad(c, "expected an amount with at most 4 decimals, such as \"6.2300\"");
  }
  digits.append(size_t(4 - fraction), '0');
  // Down to -922337203685477.5808, one further than up: the range of a 64-bit count.
  const __int128 limit = negative ? -__int128(INT64_MIN) : __int128(INT64_MAX);
  __int128 v = 0;
  for (char d : digits) {
    v = v * 10 + (d - '0');
    if (v > limit) return Bad(c, "amount out of range");
  }
  return Value(Currency{int64_t(negative ? -v : v)});
}

Result<Value> DecimalFrom(const JsonValue& j, const Column& c) {
  bool negative;
  std::string digits;
  int fraction;
  if ((j.kind != JsonValue::Kind::kString && j.kind != JsonValue::Kind::kNumber) ||
      !SplitDecimal(j.text, negative, digits, fraction) || fraction > 28) {
    return Bad(c, "expected a decimal number such as \"-12.34\"");
  }
  Decimal d;
  d.negative = negative;
  d.scale = uint8_t(fraction);
  d.precision = c.precision;
  for (char ch : digits) {  // magnitude = magnitude * 10 + digit, 96 bits
    uint64_t carry = uint64_t(ch - '0');
    for (auto& w : d.magnitude) {
      uint64_t x = uint64_t(w) * 10 + carry;
      w = uint32_t(x);
      carry = x >> 32;
    }
    if (carry) return Bad(c, "number has too many digits");
  }
  return Value(d);
}

// Reads `width` digits at `at`; false if any is not a digit.
bool Digits(const std::string& t, size_t at, size_t width, int& out) {
  if (at + width > t.size()) return false;
  out = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    out = out * 10 + (t[i] - '0');
  }
  return true;
}

int DaysInMonth(int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Exactly the form `export` writes: [-]YYYY-MM-DDTHH:MM:SS[.mmm], every field its digits.
// The year's range is not checked here: a "where" may name a date stored outside it, and
// writing one is refused by the engine.
Result<Value> DateFrom(const JsonValue& j, const Column& c) {
  const Status form = Bad(c, "expected a date such as \"2024-03-01T14:30:00\"");
  if (j.kind != JsonValue::Kind::kString) return form;
  const std::string& full = j.text;
  const bool negativeYear = !full.empty() && full[0] == '-';
  const std::string t = full.substr(negativeYear ? 1 : 0);
  int y, mo, d, h, mi, s, ms = 0;
  bool ok = (t.size() == 19 || (t.size() == 23 && t[19] == '.')) && t[4] == '-' && t[7] == '-' &&
            t[10] == 'T' && t[13] == ':' && t[16] == ':' && Digits(t, 0, 4, y) &&
            Digits(t, 5, 2, mo) && Digits(t, 8, 2, d) && Digits(t, 11, 2, h) &&
            Digits(t, 14, 2, mi) && Digits(t, 17, 2, s) && (t.size() == 19 || Digits(t, 20, 3, ms));
  if (!ok || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return form;
  const int64_t year = negativeYear ? -int64_t(y) : y;
  if (d > DaysInMonth(year, mo)) {
    return Bad(c, full.substr(0, negativeYear ? 11 : 10) + " is not a day of the calendar");
  }
  int64_t days = jet::DaysFromCivil(year, unsigned(mo), unsigned(d)) - jet::kAccessEpochDay;
  double time = (h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms) / 86400000.0;
  // Before 1899-12-30 Access counts the time of day away from zero as well.
  return Value(DateTime{days >= 0 ? double(days) + time : double(days) - time});
}

Result<Value> BytesFrom(const JsonValue& j, const Column& c) {
  if (j.kind != JsonValue::Kind::kString) return Bad(c, "expected base64 text");
  Bytes out;
  uint32_t acc = 0;
  int bits = 0;
  size_t pad = 0;
  for (char ch : j.text) {
    int v = ch >= 'A' && ch <= 'Z'   ? ch - 'A'
            : ch >= 'a' && ch <= 'z' ? ch - 'a' + 26
            : ch >= '0' && ch <= '9' ? ch - '0' + 52
            : ch == '+'              ? 62
            : ch == '/'              ? 63
                                     : -1;
    if (ch == '=') {
      ++pad;
      continue;
    }
    if (v < 0 || pad) return Bad(c, "expected base64 text");
    acc = acc << 6 | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  if ((j.text.size() % 4) != 0 || pad > 2) return Bad(c, "expected padded base64 text");
  return Value(out);
}

Result<Value> GuidFrom(const JsonValue& j, const Column& c) {
  unsigned a, b, d, e[8];
  unsigned f[2];
  int used = 0;
  if (j.kind != JsonValue::Kind::kString ||
      std::sscanf(j.text.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%n", &a, &b, &d, &f[0],
                  &f[1], &e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &used) != 11 ||
      used != 38) {
    return Bad(c, "expected a GUID such as \"{00000000-0000-0000-0000-000000000000}\"");
  }
  Guid g;
  for (int i = 0; i < 4; ++i) g.bytes[i] = uint8_t(a >> (8 * i));
  g.bytes[4] = uint8_t(b);
  g.bytes[5] = uint8_t(b >> 8);
  g.bytes[6] = uint8_t(d);
  g.bytes[7] = uint8_t(d >> 8);
  g.bytes[8] = uint8_t(f[0]);
  g.bytes[9] = uint8_t(f[1]);
  for (int i = 0; i < 6; ++i) g.bytes[10 + i] = uint8_t(e[i]);
  return Value(g);
}

}  // namespace

// Not zero as written, yet zero or below the smallest normal number once read.
static bool TooSmall(const std::string& written, double v, bool single) {
  const std::string mantissa = written.substr(0, written.find_first_of("eE"));
  if (mantissa.find_first_of("123456789") == std::string::npos) return false;  // a zero
  const double magnitude = std::fabs(single ? double(float(v)) : v);
  return magnitude < (single ? double(FLT_MIN) : DBL_MIN);
}

Result<Value> CellFromJson(const JsonValue& j, const Column& c) {
  using K = JsonValue::Kind;
  if (j.kind == K::kNull) return Value(Null{});
  switch (c.type) {
    case ColumnType::kBoolean:
      if (j.kind != K::kBool) return Bad(c, "expected true or false");
      return Value(j.boolean);
    case ColumnType::kByte:
    case ColumnType::kInteger:
    case ColumnType::kLong:
      if (!j.IsInteger() || j.text.size() > 19) return Bad(c, "expected a whole number");
      return Value(int64_t(std::strtoll(j.text.c_str(), nullptr, 10)));
    case ColumnType::kCurrency:
      return CurrencyFrom(j, c);
    case ColumnType::kSingle:
    case ColumnType::kDouble: {
      double v;
      if (j.kind == K::kNumber)
        v = j.number;
      else if (j.kind == K::kString && j.text == "NaN")
        v = std::nan("");
      else if (j.kind == K::kString && j.text == "Infinity")
        v = HUGE_VAL;
      else if (j.kind == K::kString && j.text == "-Infinity")
        v = -HUGE_VAL;
      else
        return Bad(c, "expected a number");
      // A number written out that a column cannot hold (1e400 reads as infinity) is an
      // error of the input; "NaN" and "Infinity" are kept, so a "where" can find a stored
      // one, and writing them is the engine's to refuse.
      const bool single = c.type == ColumnType::kSingle;
      if (j.kind == K::kNumber &&
          (!std::isfinite(v) || (single && std::fabs(v) >= kSingleOverflow))) {
        return Bad(c,
                   j.text + " is out of range for a " + (single ? "Single" : "Double") + " column");
      }
      // The rule for numbers written out: the column takes the nearest value it can hold, as
      // every reader of decimal numbers does (export writes the shortest text that reads back
      // to the same value), but a number too small for the column's normal range (1e-400,
      // or 1e-40 for a Single) would be kept as zero or with lost digits: refused.
      if (j.kind == K::kNumber && TooSmall(j.text, v, single)) {
        return Bad(c, j.text + " is too small for a " + (single ? "Single" : "Double") +
                          " column (it would not be stored as written)");
      }
      if (single) return Value(float(v));
      return Value(v);
    }
    case ColumnType::kDateTime:
      return DateFrom(j, c);
    case ColumnType::kText:
    case ColumnType::kMemo:
      if (j.kind != K::kString) return Bad(c, "expected text");
      return Value(j.text);
    case ColumnType::kBinary:
    case ColumnType::kOle:
      return BytesFrom(j, c);
    case ColumnType::kGuid:
      return GuidFrom(j, c);
    case ColumnType::kNumeric:
      return DecimalFrom(j, c);
  }
  return Bad(c, "unknown column type");
}

}  // namespace jet::tool
