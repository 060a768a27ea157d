/*
 * Turns engine values into JSON text by appending to a caller's string, so a row can be built in
 * one buffer; the functions that return a string give the bare text without quotes,
 * AppendJsonString excepted. AppendJsonValue picks the form by the value's type: numbers go out
 * bare through AppendInteger or AppendJsNumber, while exact types are first formatted as text and
 * then quoted. Nothing here keeps state between calls or reports an error; non-finite numbers and
 * dates out of range have written forms of their own.
 */
#include "json_format.h"

#include "jet/civil_days.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace jet::tool {
namespace {

const char kHex[] = "0123456789abcdef";

// Whether byte `c` of a string is written as it stands (no escape, no surrogate to check).
bool Plain(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\' && c != 0xED; }

void AppendInteger(int64_t v, std::string& out) {
  // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room and
  // its error code needs no check.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// `v` in decimal digits, at least `width` of them.
void AppendPadded(int64_t v, int width, std::string& out) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // A longer number is not cut: year 12345 keeps its five digits. `v` must not be negative, since
  // the zeros would land before the sign; callers write the sign themselves.
  if (res.ptr - buf < width) out.append(size_t(width - (res.ptr - buf)), '0');
  out.append(buf, res.ptr);
}

std::string StringJson(std::string_view s) {
  std::string out;
  AppendJsonString(s, out);
  return out;
}

}  // namespace

void AppendJsonString(std::string_view s, std::string& out) {
  out.push_back('"');
  for (size_t i = 0; i < s.size(); ++i) {
    size_t run = i;  // most text is plain: copied a run at a time
    while (run < s.size() && Plain(static_cast<unsigned char>(s[run]))) ++run;
    if (run > i) {
      out.append(s.data() + i, run - i);
      i = run;
      if (i == s.size()) break;
    }
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Each `continue` here goes on with the for loop, past the escaped byte; other bytes fall
    // through to the checks below.
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (c < 0x20) {
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else if (c == 0xED && i + 2 < s.size() &&
               (static_cast<unsigned char>(s[i + 1]) & 0xE0) == 0xA0) {
      // An unpaired surrogate kept by the text decoder: JSON.stringify writes \udxxx.
      unsigned cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                    (static_cast<unsigned char>(s[i + 2]) & 0x3F);
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 15]);
      i += 2;
    } else {
      out.push_back(char(c));
    }
  }
  out.push_back('"');
}

void AppendJsNumber(double v, std::string& out) {
  if (v == 0) {  // also -0
    out.push_back('0');
    return;
  }
  // Bare words, which are not valid JSON; AppendJsonValue catches these values first and quotes
  // them.
  if (!std::isfinite(v)) {
    out += std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity";
    return;
  }
  if (std::fabs(v) < 1e15 && v == std::trunc(v)) {  // exact, and its own shortest form
    AppendInteger(int64_t(v), out);
    return;
  }
  if (std::fabs(v) < 1e13) {
    // Most amounts have at most two decimals. When `v` is the double nearest to m/100 (the
    // division rounds correctly), m/100 reads back as `v`, and no form with fewer digits
    // does: such a form would be another multiple of 0.01, whose nearest double differs
    // at this size.
    const double m = std::nearbyint(v * 100);
    if (m / 100 == v) {
      int64_t cents = int64_t(m);
      // The sign is written apart because the whole part may be 0 and would lose it: -0.5 gives
      // cents = -50, then "-", "0", ".5".
      if (cents < 0) {
        out.push_back('-');
        cents = -cents;
      }
      AppendInteger(cents / 100, out);
      if (const int frac = int(cents % 100); frac != 0) {
        out.push_back('.');
        out.push_back(char('0' + frac / 10));
        // A closing zero is dropped: 12.5 has frac = 50 and prints 12.5, while 12.05 has frac = 5
        // and prints 12.05.
        if (frac % 10 != 0) out.push_back(char('0' + frac % 10));
      }
      return;
    }
  }
  char buf[64];
  // Without a precision, to_chars gives the fewest digits that read back as `v`, at most 17, so
  // both buffers have room to spare.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const char* p = buf;
  if (*p == '-') {
    out.push_back('-');
    ++p;
  }
  const char* end = res.ptr;
  const char* e = std::find(p, end, 'e');
  char digits[32];
  int k = 0;
  for (const char* q = p; q < e; ++q) {
    if (*q != '.') digits[k++] = *q;
  }
  int exponent = 0;
  // from_chars refuses a leading '+', so it is stepped over; a '-' is left for it to read.
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  const int n = exponent + 1;  // value = 0.digits × 10^n
  // The layout follows from k digits and the point's place n. 1e20 has n = 21 and prints in full,
  // 1e21 has n = 22 and prints 1e+21. 1.234e-5 has n = -4 and prints 0.00001234, 1e-7 has n = -6
  // and prints 1e-7.
  if (k <= n && n <= 21) {
    out.append(digits, size_t(k));
    out.append(size_t(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, size_t(n));
    out.push_back('.');
    out.append(digits + n, size_t(k - n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(size_t(-n), '0');
    out.append(digits, size_t(k));
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out.append(digits + 1, size_t(k - 1));
    }
    out += n - 1 >= 0 ? "e+" : "e-";
    AppendInteger(std::abs(n - 1), out);
  }
}

std::string FormatJsNumber(double v) {
  std::string out;
  AppendJsNumber(v, out);
  return out;
}

void AppendDateTime(double days, std::string& out) {
  // The bound keeps the day count well inside int64_t; beyond it the raw number stands in for the
  // date.
  if (!std::isfinite(days) || std::fabs(days) > 1e9) return AppendJsNumber(days, out);
  // The fraction counts forward from midnight even before the epoch: -1.25 is day -1 at 06:00, not
  // 18:00 of the day before. Hence trunc and fabs, where floor would give the wrong day.
  double whole = std::trunc(days);
  int64_t day = int64_t(whole);
  int64_t ms = std::llround(std::fabs(days - whole) * 86400000.0);
  if (ms >= 86400000) {  // rounds up into the next calendar day
    ms -= 86400000;
    ++day;
  }
  int64_t y;
  unsigned m, d;
  jet::CivilFromDays(day + jet::kAccessEpochDay, y, m, d);
  // The sign goes before the padding, so year -5 becomes -0005.
  if (y < 0) out.push_back('-');
  AppendPadded(y < 0 ? -y : y, 4, out);
  out.push_back('-');
  AppendPadded(m, 2, out);
  out.push_back('-');
  AppendPadded(d, 2, out);
  out.push_back('T');
  AppendPadded(ms / 3600000, 2, out);
  out.push_back(':');
  AppendPadded(ms / 60000 % 60, 2, out);
  out.push_back(':');
  AppendPadded(ms / 1000 % 60, 2, out);
  if (ms % 1000 != 0) {
    out.push_back('.');
    AppendPadded(ms % 1000, 3, out);
  }
}

std::string FormatDateTime(double days) {
  std::string out;
  AppendDateTime(days, out);
  return out;
}

std::string FormatCurrency(int64_t scaled) {
  bool negative = scaled < 0;
  // Negated as unsigned, so the lowest int64_t, which has no positive counterpart, still gives its
  // right magnitude.
  uint64_t mag = negative ? 0 - uint64_t(scaled) : uint64_t(scaled);
  std::string frac = std::to_string(mag % 10000);
  // `scaled` counts ten-thousandths and four decimals are written: 12345 gives 1.2345, -5 gives
  // -0.0005.
  frac.insert(0, 4 - frac.size(), '0');
  return (negative ? "-" : "") + std::to_string(mag / 10000) + "." + frac;
}

std::string FormatDecimal(const Decimal& d) {
  // A 96-bit magnitude in three 32-bit words, the lowest in magnitude[0].
  unsigned __int128 mag = (unsigned __int128)d.magnitude[2] << 64 |
                          (unsigned __int128)d.magnitude[1] << 32 | d.magnitude[0];
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + int(mag % 10)));
    mag /= 10;
  } while (mag != 0);
  // Leaves at least one digit before the point: magnitude 5 with scale 3 is padded to 0005, then
  // becomes 0.005. Trailing zeros stay, so 1500 with scale 2 is 15.00.
  if (digits.size() <= d.scale) digits.insert(0, d.scale + 1 - digits.size(), '0');
  if (d.scale > 0) digits.insert(digits.size() - d.scale, ".");
  // A negative zero is written without its sign.
  bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return (d.negative && !zero ? "-" : "") + digits;
}

std::string FormatGuid(const Guid& g) {
  // The first three GUID fields are stored low byte first, so their bytes are reversed for the
  // text; the last eight are taken in order.
  static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  static const char upper[] = "0123456789ABCDEF";
  std::string out = "{";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    uint8_t b = g.bytes[size_t(order[i])];
    out.push_back(upper[b >> 4]);
    out.push_back(upper[b & 15]);
  }
  return out + "}";
}

std::string Base64(const Bytes& bytes) {
  static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    // Three bytes make four characters, missing ones counting as zero bits and shown as '='. The
    // single byte 4D gives TQ==.
    out.push_back(table[v >> 18]);
    out.push_back(table[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? table[v & 63] : '=');
  }
  return out;
}

void AppendJsonValue(const Value& v, std::string& out) {
  struct Visitor {
    std::string& out;
    void operator()(const Null&) { out += "null"; }
    void operator()(bool b) { out += b ? "true" : "false"; }
    void operator()(int64_t i) { AppendInteger(i, out); }
    void operator()(float f) {
      if (!std::isfinite(f)) return (*this)(double(f));
      // The shortest decimal that reads back as the same float, printed as a double. Its
      // digits come in scientific form: the plain form of a large float writes every
      // digit of its exact value (-5217292288 for -5217292300).
      char buf[32];
      // For 0.1f this yields 1e-01, which prints as 0.1; widening the float directly would print
      // 0.10000000149011612.
      auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
      double shortest = 0;
      std::from_chars(buf, res.ptr, shortest);
      AppendJsNumber(shortest, out);
    }
    void operator()(double d) {
      if (std::isnan(d))
        out += "\"NaN\"";
      else if (std::isinf(d))
        out += d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
      else
        AppendJsNumber(d, out);
    }
    void operator()(const Currency& c) { out += StringJson(FormatCurrency(c.scaled)); }
    void operator()(const DateTime& d) {
      out.push_back('"');  // a date's text needs no escape
      AppendDateTime(d.days, out);
      out.push_back('"');
    }
    void operator()(const std::string& s) { AppendJsonString(s, out); }
    void operator()(const Bytes& b) { out += StringJson(Base64(b)); }
    void operator()(const Guid& g) { out += StringJson(FormatGuid(g)); }
    void operator()(const Decimal& d) { out += StringJson(FormatDecimal(d)); }
  };
  std::visit(Visitor{out}, v);
}

}  // namespace jet::tool
