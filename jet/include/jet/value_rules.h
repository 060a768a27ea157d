// What a value must be before anything writes it into a column, beyond fitting the column's
// bytes: numbers finite and within the column type, dates real days of years 100 to 9999
// (the calendar Access keeps), text without NUL. Reading knows no such rules: whatever a file
// holds is read as it is, and an update may keep such a value where it already stands.
#pragma once

#include "jet/value.h"

namespace jet {

enum class ValueFault {
  kNone,
  kNotFinite,       // NaN or an infinity in a number or date column
  kOutOfRange,      // finite, but beyond what the column type holds (Single)
  kDateOutOfRange,  // before 100-01-01 or after 9999-12-31 23:59:59.999
  kNulInText,       // a NUL character in Text or Memo
};

// The first rule `value` breaks as a new value of a column of `type`; kNone when it may be
// written. Values of the wrong kind for the column are the encoder's to refuse, not this.
ValueFault FaultOf(ColumnType type, const Value& value);

// "is not a finite number" and the like, to follow "value for column X".
const char* FaultText(ValueFault fault);

// The smallest magnitude a Single cannot hold: a number below it rounds to a finite Single
// (3.4028235e+38, the shortest text of the largest Single, lies just above FLT_MAX).
constexpr double kSingleOverflow = 0x1.ffffffp127;

// The first and the last day Access keeps, in days since 1899-12-30.
constexpr double kFirstAccessDay = -657434;  // 100-01-01
constexpr double kLastAccessDay = 2958465;   // 9999-12-31

}  // namespace jet
