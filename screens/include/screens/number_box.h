// The number boxes of the screens that take amounts (sales and purchases, collections and
// payments): how they read (the store's Turkish number rule with
// every "." ignored, so a box keeps reading while digits are erased from "1.234" or a stray
// "." is typed) and how they are re-formatted and the amount shown.
#pragma once

#include <QString>

#include "store/turkish_number.h"

namespace toolkit {
class TextBox;
}

namespace screens {

// The rule the number boxes and the amount are read by; an empty box is not a number.
inline constexpr store::NumberRule kBoxNumber{store::DigitGrouping::kIgnored};

// "#,##0.00": grouping and exactly two decimals, e.g. 37,50 or 1.234,00.
QString FormatAmount(double value);

// The re-formatting of a number box. With a "," the value keeps the decimals typed, at
// most two and rounded (12, → 12,  12,05 → 12,05  12,567 → 12,57); without one it is a whole
// grouped number (1234 → 1.234, 05 → 5). A text that is not numeric comes back unchanged.
// Formatting a formatted text gives the same text.
QString FormatNumberText(const QString& text);

// Applies FormatNumberText to a box (its change handlers run when the text changes).
void FormatNumberBox(toolkit::TextBox* box);

// A number box's rule at each change of its text: an emptied box becomes "0", selected so
// that the next key replaces it; a number is re-formatted (FormatNumberBox); a character
// that leaves no number is taken off the end again. Each step goes on when the one before
// failed; nested runs end because re-formatting a formatted text changes nothing.
void KeepNumber(toolkit::TextBox* box);

}  // namespace screens
