#include "number_text.h"

#include <QLocale>

#include "toolkit/text_box.h"

namespace movements {
namespace {

const QLocale& Turkish() {
  static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
  return locale;
}

// Turkish text to C host ("1.234,5" → "1234.5"); empty when the text is not numeric.
// Grouping dots may stand anywhere among the whole digits: erasing a digit from "1.234"
// leaves "1.23", which still reads (as 123) and re-formats to "123".
QString ToCForm(const QString& text) {
  const QString t = text.trimmed();
  QString out;
  int i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) out += t[i++];
  bool comma = false;
  bool digit = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c >= u'0' && c <= u'9') {
      out += c;
      digit = true;
    } else if (c == u'.' && !comma) {
      continue;  // digit grouping
    } else if (c == u',' && !comma) {
      comma = true;
      out += u'.';
    } else {
      return {};
    }
  }
  return digit ? out : QString();
}

QString Format(double value, int decimals) {
  if (value == 0) value = 0;  // no "-0"
  return Turkish().toString(value, 'f', decimals);
}

}  // namespace

std::optional<double> ReadNumber(const QString& text) {
  const QString c = ToCForm(text);
  if (c.isEmpty()) return std::nullopt;
  bool ok = false;
  const double v = QLocale::c().toDouble(c.endsWith(u'.') ? c.chopped(1) : c, &ok);
  if (!ok) return std::nullopt;
  return v;
}

QString FormatAmount(double value) { return Format(value, 2); }

QString FormatNumberText(const QString& text) {
  const std::optional<double> value = ReadNumber(text);
  if (!value) return text;
  const int comma = text.indexOf(u',');
  if (comma < 0) return Format(*value, 0);
  int typed = 0;
  for (int i = comma + 1; i < text.size() && text[i].isDigit(); ++i) ++typed;
  const int decimals = std::min(typed, 2);
  QString out = Format(*value, decimals);
  if (decimals == 0) out += Turkish().decimalPoint();
  return out;
}

void FormatNumberBox(toolkit::TextBox* box) {
  const QString formatted = FormatNumberText(box->text());
  // A value too long for the box stays as typed rather than being cut into another value.
  if (formatted.size() > box->maxLength()) return;
  box->setText(formatted);
}

}  // namespace movements
