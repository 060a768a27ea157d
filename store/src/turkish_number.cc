#include "turkish_number.h"

#include <QLocale>

namespace store {

double NumberText::ToDouble() const {
  // The C locale's own parser is exact to the last bit; build its spelling of the number.
  QString c = (negative ? QStringLiteral("-") : QString()) +
              (whole.isEmpty() ? QStringLiteral("0") : whole);
  if (!fraction.isEmpty()) c += QLatin1Char('.') + fraction;
  return QLocale::c().toDouble(c);
}

std::optional<NumberText> ParseTurkishNumber(const QString& text) {
  const QString t = text.trimmed();
  NumberText n;
  int i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
    n.negative = t[i] == u'-';
    ++i;
    while (i < t.size() && t[i].isSpace()) ++i;
  }
  bool lastWasDigit = false;
  for (; i < t.size() && t[i] != u','; ++i) {
    const QChar ch = t[i];
    if (ch >= u'0' && ch <= u'9') {
      n.whole += ch;
      lastWasDigit = true;
    } else if (ch == u'.' && lastWasDigit) {
      lastWasDigit = false;  // a group mark stands between digits
    } else {
      return std::nullopt;
    }
  }
  if (!n.whole.isEmpty() && !lastWasDigit) return std::nullopt;  // "12." is not a number
  if (i < t.size()) {
    for (++i; i < t.size(); ++i) {
      if (t[i] < u'0' || t[i] > u'9') return std::nullopt;
      n.fraction += t[i];
    }
  }
  if (n.whole.isEmpty() && n.fraction.isEmpty()) return std::nullopt;
  return n;
}

QString FormatGeneralNumber(double value) {
  QLocale tr(QLocale::Turkish, QLocale::Turkey);
  tr.setNumberOptions(QLocale::OmitGroupSeparator);
  if (value == 0) return QStringLiteral("0");  // no "-0"
  return tr.toString(value, 'g', 15);
}

}  // namespace store
