// Numbers as the screens type and show them, in the Turkish format: "," is the decimal
// separator and "." groups digits. Parsing accepts every text the number boxes keep
// ("12,", "1.234", "1.234,5", "-3", blanks around); showing uses the general format.
#pragma once

#include <QString>
#include <optional>

namespace store {

// The digits of a numeric text, split at the decimal separator, sign apart.
struct NumberText {
  bool negative = false;
  QString whole;     // digits only, grouping removed; may be empty (",5")
  QString fraction;  // digits only; may be empty ("12,")
  double ToDouble() const;
};

// Parses a numeric text: optional sign, digits with "." grouping, an optional "," and
// decimal digits, blanks around. Nothing when the text is not numeric as a whole.
std::optional<NumberText> ParseTurkishNumber(const QString& text);

// The general number format: as many digits as needed (up to 15 significant), no
// grouping, "," as decimal separator ("1234,5", "-3", "0,25").
QString FormatGeneralNumber(double value);

}  // namespace store
