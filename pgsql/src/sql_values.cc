/*
 * Converts engine values to PostgreSQL parameter text and back, and chooses the SQL type a Jet
 * column gets. ToParam works from the value's own type, while FromText needs the column to know
 * what the text means. SqlType and FromText cover the same column types, so a type added to one
 * has to be added to the other. Dates and currency have their own text helpers because their sign
 * and fraction need separate handling.
 */
#include "sql_values.h"

#include "jet/civil_days.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pgsql {
namespace {

// 1899-12-30, Jet's day 0, from 1970-01-01.
constexpr int64_t kJetEpoch = jet::kAccessEpochDay;
// The LL suffix makes the product 64-bit; 86,400,000,000 does not fit in 32 bits.
constexpr int64_t kMicrosPerDay = 86400LL * 1000000;

// Succeeds only if the number takes up the whole text: "12x" and empty text both fail. from_chars
// ignores the locale, so the decimal point stays ".".
template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// With no precision given, to_chars writes the shortest text that reads back to the same value of
// that type, again whatever the locale.
template <class Number>
std::string NumberText(Number n) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  return std::string(buffer, end);
}

// Callers return this in place of a lower-level error so that the message names the column.
jet::Status Unreadable(std::string_view text, const jet::Column& column) {
  return jet::Status::Corruption("\"" + column.name +
                                 "\" sütununda okunamayan değer: " + std::string(text));
}

// "-123.4500" to the Currency's value × 10 000.
bool ParseCurrency(std::string_view text, int64_t& scaled) {
  // The sign is taken off first and applied to the finished sum. In "-0.5" the whole part is 0 and
  // could not carry it.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  const auto point = text.find('.');
  int64_t whole = 0;
  if (!ParseNumber(text.substr(0, point), whole)) return false;
  int64_t fraction = 0;
  if (point != std::string_view::npos) {
    std::string digits(text.substr(point + 1));
    // More than four decimals are refused, not rounded, since the scaled integer has no room for
    // them.
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    // Padding on the right gives the digits their place value: ".5" becomes "5000", so "-0.5" ends
    // as -5000.
    digits.resize(4, '0');
    fraction = std::atoll(digits.c_str());
  }
  scaled = (whole * 10000 + fraction) * (negative ? -1 : 1);
  return true;
}

}  // namespace

jet::Result<std::string> SqlType(const jet::Column& column) {
  switch (column.type) {
    case jet::ColumnType::kText:
      // The size is halved because Jet counts two bytes a character: size 100 gives 50. The floor
      // of 1 is there because PostgreSQL refuses a length of 0.
      return "character varying(" + std::to_string(std::max(1, column.size / 2)) + ")";
    case jet::ColumnType::kMemo:
      return std::string("text");
    case jet::ColumnType::kDouble:
      return std::string("double precision");
    case jet::ColumnType::kSingle:
      return std::string("real");
    case jet::ColumnType::kLong:
      return std::string("integer");
    case jet::ColumnType::kInteger:
    // PostgreSQL has no one-byte integer, so a Byte column shares smallint.
    case jet::ColumnType::kByte:
      return std::string("smallint");
    case jet::ColumnType::kBoolean:
      return std::string("boolean");
    case jet::ColumnType::kCurrency:
      return std::string("numeric(19,4)");
    case jet::ColumnType::kDateTime:
      return std::string("timestamp(6) without time zone");
    default:
      return jet::Status::NotSupported("\"" + column.name +
                                       "\" sütununun türü veritabanı sunucusuna taşınamaz.");
  }
}

// Splits the date into a whole day, cut toward zero, and a time of day taken from the size of the
// fraction. -1.25 is day -1 at 06:00, so 1899-12-29 06:00:00.000000; flooring would give the wrong
// day.
std::string DateTimeText(jet::DateTime date) {
  const double whole = std::trunc(date.days);
  int64_t micros = std::llround(std::fabs(date.days - whole) * double(kMicrosPerDay));
  // A fraction just below 1 can round up to a full day, which would print as hour 24; it is held
  // at 23:59:59.999999.
  micros = std::min(micros, kMicrosPerDay - 1);
  int64_t y;
  unsigned m, d;
  jet::CivilFromDays(kJetEpoch + int64_t(whole), y, m, d);
  const int64_t seconds = micros / 1000000;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld.%06lld",
                static_cast<long long>(y), m, d, static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                static_cast<long long>(micros % 1000000));
  return buffer;
}

// Reverses DateTimeText. The seconds' fraction is optional, because PostgreSQL leaves out trailing
// zeros.
jet::Result<jet::DateTime> DateTimeFromText(std::string_view text) {
  long long y = 0;
  unsigned m = 0, d = 0, hh = 0, mm = 0, ss = 0;
  int used = 0;
  const std::string s(text);
  // %n stores how far the scan got and does not add to the returned count, so six means that the
  // date and time were both read.
  if (std::sscanf(s.c_str(), "%lld-%u-%u %u:%u:%u%n", &y, &m, &d, &hh, &mm, &ss, &used) != 6) {
    return jet::Status::Corruption("okunamayan tarih: " + s);
  }
  int64_t micros = (int64_t(hh) * 3600 + mm * 60 + ss) * 1000000;
  if (size_t(used) < s.size() && s[used] == '.') {
    std::string digits = s.substr(used + 1, 6);
    // ".5" is padded to "500000", half a second in microseconds; digits after the sixth were cut
    // off above.
    digits.resize(6, '0');
    micros += std::atoll(digits.c_str());
  }
  const int64_t day = jet::DaysFromCivil(y, m, d) - kJetEpoch;
  const double fraction = double(micros) / double(kMicrosPerDay);
  // Before day 0 the time is subtracted: day -1 at 06:00 gives -1.25, not -0.75. Day 0 takes the
  // positive form, so -0.25 written out comes back as 0.25, the same moment.
  return jet::DateTime{day < 0 ? double(day) - fraction : double(day) + fraction};
}

// Visit picks the text form by the type the value holds. Float has its own overload because
// widening it first would write 0.1f as 0.10000000149011612.
jet::Result<Param> ToParam(const jet::Value& value) {
  struct Visit {
    jet::Result<Param> operator()(const jet::Null&) const { return Param(); }
    jet::Result<Param> operator()(bool b) const { return Param(b ? "true" : "false"); }
    jet::Result<Param> operator()(int64_t n) const { return Param(NumberText(n)); }
    jet::Result<Param> operator()(float f) const { return Param(NumberText(f)); }
    jet::Result<Param> operator()(double f) const { return Param(NumberText(f)); }
    jet::Result<Param> operator()(const jet::Currency& c) const {
      // Negating in unsigned arithmetic keeps the lowest int64_t from overflowing. The sign is
      // printed apart, since -5000 has a whole part of 0 and must still give "-0.5000".
      const uint64_t magnitude = c.scaled < 0 ? 0 - uint64_t(c.scaled) : uint64_t(c.scaled);
      char buffer[48];
      std::snprintf(buffer, sizeof buffer, "%s%llu.%04llu", c.scaled < 0 ? "-" : "",
                    static_cast<unsigned long long>(magnitude / 10000),
                    static_cast<unsigned long long>(magnitude % 10000));
      return Param(buffer);
    }
    jet::Result<Param> operator()(const jet::DateTime& d) const { return Param(DateTimeText(d)); }
    jet::Result<Param> operator()(const std::string& s) const { return Param(s); }
    jet::Result<Param> operator()(const jet::Bytes&) const { return Unsupported(); }
    jet::Result<Param> operator()(const jet::Guid&) const { return Unsupported(); }
    jet::Result<Param> operator()(const jet::Decimal&) const { return Unsupported(); }
    // A lone value does not know its column; InsertRows puts the table and column names in front
    // of this message.
    static jet::Status Unsupported() {
      return jet::Status::NotSupported("bu tür bir değer veritabanı sunucusuna yazılamaz.");
    }
  };
  return std::visit(Visit{}, value);
}

jet::Result<jet::Value> FromText(std::string_view text, bool null, const jet::Column& column) {
  if (null) return jet::Value(jet::Null{});
  switch (column.type) {
    case jet::ColumnType::kText:
    case jet::ColumnType::kMemo:
      return jet::Value(std::string(text));
    case jet::ColumnType::kDouble: {
      double n;
      if (!ParseNumber(text, n)) return Unreadable(text, column);
      return jet::Value(n);
    }
    case jet::ColumnType::kSingle: {
      float n;
      if (!ParseNumber(text, n)) return Unreadable(text, column);
      return jet::Value(n);
    }
    case jet::ColumnType::kLong:
    case jet::ColumnType::kInteger:
    case jet::ColumnType::kByte: {
      int64_t n;
      if (!ParseNumber(text, n)) return Unreadable(text, column);
      // The three integer widths come back as int64_t, the integer form ToParam takes.
      return jet::Value(n);
    }
    case jet::ColumnType::kBoolean:
      // PostgreSQL writes booleans as "t" and "f", though it also accepts the "true" and "false"
      // that ToParam sends.
      return jet::Value(text == "t");
    case jet::ColumnType::kCurrency: {
      int64_t scaled;
      if (!ParseCurrency(text, scaled)) return Unreadable(text, column);
      return jet::Value(jet::Currency{scaled});
    }
    case jet::ColumnType::kDateTime: {
      auto date = DateTimeFromText(text);
      if (!date.ok()) return Unreadable(text, column);
      return jet::Value(*date);
    }
    default:
      // Types not listed above also reach SqlType's default case, so this returns its NotSupported
      // status with the column's name.
      return SqlType(column).status();
  }
}

}  // namespace pgsql
