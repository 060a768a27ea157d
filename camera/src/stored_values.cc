/*
 * Parses two setting texts into non-negative ints, with 0 as the fallback. The driver index takes
 * the leading number and ignores what follows, while the counter must be a whole number once
 * trimmed.
 */
#include "stored_values.h"

#include "half_even.h"

#include <QRegularExpression>
#include <climits>

namespace camera {

int ReadDriverIndex(const QString& text) {
  static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
  const QRegularExpressionMatch match = leading.match(text);
  if (!match.hasMatch()) return 0;
  const double value = match.captured(1).toDouble();
  const double rounded = RoundHalfToEven(value);
  // Checked before the cast, which is undefined for a double outside int. Digits too many for a
  // double arrive as infinity and fail here too.
  if (!(rounded >= 0 && rounded <= INT_MAX)) return 0;
  return static_cast<int>(rounded);
}

int ReadPictureCounter(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // The largest int has no successor; counting on from 0 keeps numbers positive.
  if (!ok || value < 0 || value == INT_MAX) return 0;
  return value;
}

}  // namespace camera
