#include "records/numbers.h"

#include <QLocale>
#include <QRegularExpression>

namespace records {
namespace {

const QRegularExpression& NumericPattern() {
  // Whole part either plain digits or grouped in threes; the fraction may be empty ("12,")
  // as long as some digit stands in the text.
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*([+-]?)\s*([0-9]+|[0-9]{1,3}(?:\.[0-9]{3})+)?(?:,([0-9]*))?\s*$)"));
  return re;
}

}  // namespace

bool IsNumericText(const QString& text) {
  const auto m = NumericPattern().match(text);
  if (!m.hasMatch()) return false;
  return !m.captured(2).isEmpty() || !m.captured(3).isEmpty();
}

std::optional<double> ReadNumber(const QString& text) {
  if (text.trimmed().isEmpty()) return 0.0;
  const auto m = NumericPattern().match(text);
  if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return std::nullopt;
  QString whole = m.captured(2);
  whole.remove(QLatin1Char('.'));
  if (whole.isEmpty()) whole = QStringLiteral("0");
  QString fraction = m.captured(3);
  const QString invariant =
      m.captured(1) + whole + (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
  bool ok = false;
  const double value = QLocale::c().toDouble(invariant, &ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace records
