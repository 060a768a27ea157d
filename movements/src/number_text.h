// Numbers as the movement screen shows and reads them: Turkish host ("," decimal, "."
// grouping). Reading ignores where grouping dots stand, as the regional conversion does
// (so a box keeps reading while digits are erased from "1.234"), and takes a trailing
// decimal comma ("12,"); formatting gives the forms the number boxes and the amount use.
#pragma once

#include <QString>
#include <optional>

namespace toolkit {
class TextBox;
}

namespace movements {

// The value of a numeric text, or nothing when the text is not numeric as a whole; an
// empty or blank text is not numeric here.
std::optional<double> ReadNumber(const QString& text);

// "#,##0.00": grouping and exactly two decimals, e.g. 37,50 or 1.234,00.
QString FormatAmount(double value);

// The re-formatting of a number box. With a "," the value keeps the decimals typed, at
// most two and rounded (12, → 12,  12,05 → 12,05  12,567 → 12,57); without one it is a whole
// grouped number (1234 → 1.234, 05 → 5). A text that is not numeric comes back unchanged.
// Formatting a formatted text gives the same text.
QString FormatNumberText(const QString& text);

// Applies FormatNumberText to a box (its change handlers run when the text changes).
void FormatNumberBox(toolkit::TextBox* box);

}  // namespace movements
