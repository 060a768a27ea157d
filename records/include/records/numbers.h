// Numbers as the number boxes keep and read them: the Turkish format ("," decimal
// separator, "." digit grouping). Numeric text is what a number box may keep; ReadNumber
// converts such a text. (Stored values are shown with store::ValueText.)
#pragma once

#include <QString>
#include <optional>

namespace records {

// Digits with an optional sign, an optional "," fraction and "." grouping in threes,
// blanks around them: "12", "-3", "12,", "1.234,5", " 0 ". An empty text is not numeric.
bool IsNumericText(const QString& text);

// The number a numeric text stands for; an empty or blank text reads as 0; anything
// else that is not numeric text gives nothing.
std::optional<double> ReadNumber(const QString& text);

}  // namespace records
