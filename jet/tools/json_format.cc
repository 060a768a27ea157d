#include "json_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace jet::tool {
namespace {

const char kHex[] = "0123456789abcdef";

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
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
    unsigned char c = static_cast<unsigned char>(s[i]);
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

std::string FormatJsNumber(double v) {
  if (v == 0) return "0";  // also -0
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // drop the point
  int k = int(digits.size());
  int n = std::stoi(sci.substr(e + 1)) + 1;  // value = 0.digits × 10^n
  std::string out = negative ? "-" : "";
  if (k <= n && n <= 21) {
    out += digits + std::string(size_t(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
  } else if (-6 < n && n <= 0) {
    out += "0." + std::string(size_t(-n), '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
  }
  return out;
}

std::string FormatDateTime(double days) {
  if (!std::isfinite(days) || std::fabs(days) > 1e9) return FormatJsNumber(days);
  double whole = std::trunc(days);
  int64_t day = int64_t(whole);
  int64_t ms = std::llround(std::fabs(days - whole) * 86400000.0);
  if (ms >= 86400000) {  // rounds up into the next calendar day
    ms -= 86400000;
    ++day;
  }
  int64_t y;
  unsigned m, d;
  CivilFromDays(day - 25569, y, m, d);  // 1899-12-30 is 25569 days before 1970-01-01
  char buf[64];
  int len = std::snprintf(
      buf, sizeof buf, "%s%04lld-%02u-%02uT%02lld:%02lld:%02lld", y < 0 ? "-" : "",
      static_cast<long long>(y < 0 ? -y : y), m, d, static_cast<long long>(ms / 3600000),
      static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60));
  std::string out(buf, size_t(len));
  if (ms % 1000 != 0) {
    std::snprintf(buf, sizeof buf, ".%03lld", static_cast<long long>(ms % 1000));
    out += buf;
  }
  return out;
}

std::string FormatCurrency(int64_t scaled) {
  bool negative = scaled < 0;
  uint64_t mag = negative ? 0 - uint64_t(scaled) : uint64_t(scaled);
  std::string frac = std::to_string(mag % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  return (negative ? "-" : "") + std::to_string(mag / 10000) + "." + frac;
}

std::string FormatDecimal(const Decimal& d) {
  unsigned __int128 mag = (unsigned __int128)d.magnitude[2] << 64 |
                          (unsigned __int128)d.magnitude[1] << 32 | d.magnitude[0];
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + int(mag % 10)));
    mag /= 10;
  } while (mag != 0);
  if (digits.size() <= d.scale) digits.insert(0, d.scale + 1 - digits.size(), '0');
  if (d.scale > 0) digits.insert(digits.size() - d.scale, ".");
  bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return (d.negative && !zero ? "-" : "") + digits;
}

std::string FormatGuid(const Guid& g) {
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
    void operator()(int64_t i) { out += std::to_string(i); }
    void operator()(float f) {
      if (!std::isfinite(f)) return (*this)(double(f));
      // The shortest decimal that reads back as the same float, printed as a double. Its
      // digits come in scientific form: the plain form of a large float writes every
      // digit of its exact value (-5217292288 for -5217292300).
      char buf[32];
      auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
      double shortest = 0;
      std::from_chars(buf, res.ptr, shortest);
      out += FormatJsNumber(shortest);
    }
    void operator()(double d) {
      if (std::isnan(d))
        out += "\"NaN\"";
      else if (std::isinf(d))
        out += d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
      else
        out += FormatJsNumber(d);
    }
    void operator()(const Currency& c) { out += StringJson(FormatCurrency(c.scaled)); }
    void operator()(const DateTime& d) { out += StringJson(FormatDateTime(d.days)); }
    void operator()(const std::string& s) { AppendJsonString(s, out); }
    void operator()(const Bytes& b) { out += StringJson(Base64(b)); }
    void operator()(const Guid& g) { out += StringJson(FormatGuid(g)); }
    void operator()(const Decimal& d) { out += StringJson(FormatDecimal(d)); }
  };
  std::visit(Visitor{out}, v);
}

}  // namespace jet::tool
