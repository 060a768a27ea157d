// Reading the camera's two stored settings. The driver index is the number the text
// begins with ("." as decimal point, halves rounded to even); the picture counter is a
// whole number. Texts that give no usable value read as 0.
#pragma once

#include <QString>

namespace camera {

// "1.5" -> 2, "2.5" -> 2, " 3abc" -> 3, "abc" -> 0; below 0 or beyond int -> 0.
int ReadDriverIndex(const QString& text);
// "41" -> 41; empty, negative, fractional, non-numeric or the largest int -> 0.
int ReadPictureCounter(const QString& text);

}  // namespace camera
