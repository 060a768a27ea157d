// A cell of a table as the engine reads and writes it. Text is UTF-8; the engine compares
// bytes only and knows no locale (Turkish folding and ordering live above it, in the store).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace jet {

// Jet 4 column type codes, as stored in a table definition.
enum class ColumnType : uint8_t {
  kBoolean = 0x01,
  kByte = 0x02,
  kInteger = 0x03,
  kLong = 0x04,
  kCurrency = 0x05,
  kSingle = 0x06,
  kDouble = 0x07,
  kDateTime = 0x08,
  kBinary = 0x09,
  kText = 0x0A,
  kOle = 0x0B,
  kMemo = 0x0C,
  kGuid = 0x0F,
  kNumeric = 0x10,
};

// Text and Memo columns hold text; every other type a number, a date, yes/no or bytes.
inline bool HoldsText(ColumnType t) { return t == ColumnType::kText || t == ColumnType::kMemo; }

struct Null {
  bool operator==(const Null&) const = default;
};
struct Currency {  // value × 10 000, exact
  int64_t scaled = 0;
  bool operator==(const Currency&) const = default;
};
struct DateTime {  // days since 1899-12-30; the fraction's sign follows the day's (Access)
  double days = 0;
  bool operator==(const DateTime&) const = default;
};
struct Guid {  // the 16 bytes as stored
  std::array<uint8_t, 16> bytes{};
  bool operator==(const Guid&) const = default;
};
struct Decimal {  // unscaled 96-bit magnitude, sign and scale (Numeric columns)
  bool negative = false;
  uint8_t precision = 18;
  uint8_t scale = 0;
  std::array<uint32_t, 3> magnitude{};  // least significant word first
  bool operator==(const Decimal&) const = default;
};
using Bytes = std::vector<uint8_t>;

// Byte, Integer and Long arrive as int64_t; Single as float; Text and Memo as std::string;
// Binary and OLE as Bytes.
using Value = std::variant<Null, bool, int64_t, float, double, Currency, DateTime, std::string,
                           Bytes, Guid, Decimal>;

inline bool IsNull(const Value& v) { return std::holds_alternative<Null>(v); }

}  // namespace jet
