// Numbers as the screens type, read and show them, in the Turkish format: "," is the decimal
// separator and "." groups digits. One parser, whose rule says how "." may group the whole
// digits and what an empty text means, and one formatter, which writes plain digits (never an
// exponent), so that a shown number read back by the parser is the value that was shown.
#pragma once

#include <QString>
#include <optional>

namespace store {

// Where a "." may stand among the whole digits (before the ","; never after it).
enum class DigitGrouping {
  kInThrees,       // "1.234", "12.345.678"; "1.23" and "12." are not numbers
  kBetweenDigits,  // between two digits, anywhere: "1.23" reads 123; "12.", ".5", "1..2" do not
  kIgnored,        // every "." is dropped: "1.23" reads 123, "12." reads 12
};

// What an empty (or blank) text stands for.
enum class EmptyText { kNotANumber, kZero };

struct NumberRule {
  DigitGrouping grouping;
  EmptyText empty = EmptyText::kNotANumber;
};

// The digits of a numeric text, split at the decimal separator, sign apart.
struct NumberText {
  bool negative = false;
  QString whole;     // digits only, grouping removed; may be empty (",5")
  QString fraction;  // digits only; may be empty ("12,")
  double ToDouble() const;
};

// Parses a numeric text: blanks, an optional sign ("+" or "-", blanks may follow it), ASCII
// digits with "." grouping as the rule allows, an optional "," with decimal digits after it,
// blanks; some digit must stand in it. Nothing when the text is not numeric as a whole.
std::optional<NumberText> ParseTurkishNumber(const QString& text, NumberRule rule);

// The value of a numeric text; nothing when it is not numeric or too large for a double.
std::optional<double> ReadTurkishNumber(const QString& text, NumberRule rule);

// How FormatTurkishNumber writes a value. By default: as many digits as the value needs, up to
// 15 significant ones, no grouping ("1234,5", "0,00001", "123456789012345"). With decimals set:
// exactly that many decimals, rounded.
struct NumberFormat {
  bool grouped = false;  // "." between groups of three whole digits
  std::optional<int> decimals;
};

// The value in plain digits with "," as decimal separator; never "-0" (a sign shows only with a
// digit that is not 0). A value that is not finite shows as the locale writes it.
QString FormatTurkishNumber(double value, NumberFormat format = {});

}  // namespace store
