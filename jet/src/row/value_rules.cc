#include "jet/value_rules.h"

#include <cmath>
#include <limits>

namespace jet {
namespace {

// The number a numeric value stands for; false for values that are not numbers.
bool NumberOf(const Value& v, double& out) {
  if (auto* d = std::get_if<double>(&v))
    out = *d;
  else if (auto* f = std::get_if<float>(&v))
    out = *f;
  else if (auto* i = std::get_if<int64_t>(&v))
    out = double(*i);
  else if (auto* t = std::get_if<DateTime>(&v))
    out = t->days;
  else
    return false;
  return true;
}

ValueFault RealFault(ColumnType type, const Value& v) {
  double d = 0;
  if (!NumberOf(v, d)) return ValueFault::kNone;
  if (!std::isfinite(d)) return ValueFault::kNotFinite;
  if (type == ColumnType::kSingle && std::fabs(d) >= kSingleOverflow) {
    return ValueFault::kOutOfRange;
  }
  return ValueFault::kNone;
}

// The day is the whole part (toward zero) and the time of day the fraction, on either side
// of 1899-12-30, so the last moment of 100-01-01 is just above -657435.
ValueFault DateFault(const Value& v) {
  double d = 0;
  if (!NumberOf(v, d)) return ValueFault::kNone;
  if (!std::isfinite(d)) return ValueFault::kNotFinite;
  if (!(d > kFirstAccessDay - 1 && d < kLastAccessDay + 1)) return ValueFault::kDateOutOfRange;
  return ValueFault::kNone;
}

}  // namespace

ValueFault FaultOf(ColumnType type, const Value& v) {
  switch (type) {
    case ColumnType::kSingle:
    case ColumnType::kDouble:
      return RealFault(type, v);
    case ColumnType::kDateTime:
      return DateFault(v);
    case ColumnType::kText:
    case ColumnType::kMemo: {
      auto* s = std::get_if<std::string>(&v);
      return s && s->find('\0') != std::string::npos ? ValueFault::kNulInText : ValueFault::kNone;
    }
    default:
      return ValueFault::kNone;  // whole numbers, currency, decimals: the encoder's range
  }
}

const char* FaultText(ValueFault fault) {
  switch (fault) {
    case ValueFault::kNone:
      return "may be written";
    case ValueFault::kNotFinite:
      return "is not a finite number";
    case ValueFault::kOutOfRange:
      return "is out of range for the column type";
    case ValueFault::kDateOutOfRange:
      return "is not a date between 100-01-01 and 9999-12-31";
    case ValueFault::kNulInText:
      return "holds a NUL character";
  }
  return "is not allowed";
}

}  // namespace jet
