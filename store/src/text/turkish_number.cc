#include "store/turkish_number.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace store {
namespace {

// ASCII digits only; QChar::isDigit would also accept those of other scripts.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether the whole part as typed (digits and dots) groups its digits as the rule allows.
bool GroupedAsAllowed(const QString& typed, DigitGrouping grouping) {
  if (!typed.contains(u'.')) return true;
  switch (grouping) {
    case DigitGrouping::kIgnored:
      return true;
    case DigitGrouping::kBetweenDigits:
      return !typed.startsWith(u'.') && !typed.endsWith(u'.') && !typed.contains(u"..");
    // "1.234.567" passes; "1234.567" fails on its first group of four, "1.23" on its last group of
    // two.
    case DigitGrouping::kInThrees: {
      const QStringList groups = typed.split(u'.');
      if (groups.front().isEmpty() || groups.front().size() > 3) return false;
      for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3) return false;
      }
      return true;
    }
  }
  return false;
}

// The digits of |value| and the power of ten of the first one: 15 significant digits, or
// exactly |decimals| decimals. "1234.5" gives {"12345", 3}; 0.00001 gives {"1", -5}.
struct Digits {
  std::string digits;
  int firstPower = 0;
};

Digits DigitsOf(double magnitude, std::optional<int> decimals) {
  char buf[400];
  Digits d;
  // Zeros are kept on both sides: 0.05 with 2 decimals is "0.05" and gives {"005", 0}.
  if (decimals) {
    const auto r =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, *decimals);
    const std::string fixed(buf, r.ptr);
    const size_t point = fixed.find('.');
    const std::string whole = fixed.substr(0, point);
    d.digits = whole + (point == std::string::npos ? std::string() : fixed.substr(point + 1));
    d.firstPower = static_cast<int>(whole.size()) - 1;
    return d;
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  const std::string sci(buf, r.ptr);  // "1.23450000000000e+03"
  const size_t e = sci.find('e');
  // Skips the point at index 1. The example leaves "123450000000000", trimmed below to "12345"
  // with power 3; zero keeps its single "0".
  d.digits = sci.substr(0, 1) + sci.substr(2, e - 2);
  d.firstPower = std::stoi(sci.substr(e + 1));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

QString Grouped(const QString& whole) {
  QString out;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    // Counts from the right: "1234567" gets a dot before indexes 1 and 4, giving "1.234.567".
    if (i > 0 && (whole.size() - i) % 3 == 0) out += u'.';
    out += whole[i];
  }
  return out;
}

}  // namespace

double NumberText::ToDouble() const {
  // The C locale's own parser is exact to the last bit; build its spelling of the number.
  QString c = (negative ? QStringLiteral("-") : QString()) +
              (whole.isEmpty() ? QStringLiteral("0") : whole);
  if (!fraction.isEmpty()) c += QLatin1Char('.') + fraction;
  return QLocale::c().toDouble(c);
}

std::optional<NumberText> ParseTurkishNumber(const QString& text, NumberRule rule) {
  const QString t = text.trimmed();
  NumberText n;
  if (t.isEmpty()) {
    if (rule.empty == EmptyText::kZero) return n;
    return std::nullopt;
  }
  qsizetype i = 0;
  if (t[i] == u'-' || t[i] == u'+') {
    n.negative = t[i] == u'-';
    ++i;
    while (i < t.size() && t[i].isSpace()) ++i;
  }
  QString typedWhole;
  // The dots are kept only in typedWhole, for the grouping check after the scan.
  for (; i < t.size() && (IsDigit(t[i]) || t[i] == u'.'); ++i) {
    typedWhole += t[i];
    if (t[i] != u'.') n.whole += t[i];
  }
  if (i < t.size() && t[i] == u',') {
    for (++i; i < t.size() && IsDigit(t[i]); ++i) n.fraction += t[i];
  }
  // Anything left over refuses the whole text, such as the second comma of "1,5,2" or a dot after
  // the comma.
  if (i < t.size()) return std::nullopt;
  // A lone sign, dot or comma is no number, while ",5" and "5," are.
  if (n.whole.isEmpty() && n.fraction.isEmpty()) return std::nullopt;
  if (!GroupedAsAllowed(typedWhole, rule.grouping)) return std::nullopt;
  return n;
}

std::optional<double> ReadTurkishNumber(const QString& text, NumberRule rule) {
  const std::optional<NumberText> n = ParseTurkishNumber(text, rule);
  if (!n) return std::nullopt;
  const double value = n->ToDouble();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

QString FormatTurkishNumber(double value, NumberFormat format) {
  if (!std::isfinite(value)) return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value);
  const Digits d = DigitsOf(std::fabs(value), format.decimals);
  QString whole;
  QString fraction;
  if (d.firstPower < 0) {
    whole = QStringLiteral("0");
    // The first digit's power sets the zeros after the comma: {"1", -5} needs four, giving
    // "0,00001".
    fraction = QString(-d.firstPower - 1, u'0') + QString::fromStdString(d.digits);
  } else {
    const QString digits = QString::fromStdString(d.digits);
    const qsizetype wholeSize = d.firstPower + 1;
    whole = digits.left(wholeSize);
    // Puts back trimmed zeros: 1500 arrives as {"15", 3}, needs four whole digits and becomes
    // "1500".
    if (whole.size() < wholeSize) whole += QString(wholeSize - whole.size(), u'0');
    fraction = digits.mid(wholeSize);
  }
  QString out;
  // A value rounded to nothing shows no minus: -0.001 with 2 decimals has the digits "000" and
  // gives "0,00".
  const bool showsNonZeroDigit =
      std::any_of(d.digits.begin(), d.digits.end(), [](char c) { return c != '0'; });
  if (value < 0 && showsNonZeroDigit) out += u'-';
  out += format.grouped ? Grouped(whole) : whole;
  if (!fraction.isEmpty()) out += u',' + fraction;
  return out;
}

}  // namespace store
