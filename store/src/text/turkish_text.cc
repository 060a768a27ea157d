#include "turkish_text.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

namespace store {
namespace {

// One collator for the process: building one loads the locale's rules.
QCollator& Collator() {
  static QCollator collator = [] {
    QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
    c.setCaseSensitivity(Qt::CaseSensitive);
    c.setNumericMode(false);
    return c;
  }();
  return collator;
}

}  // namespace

QString TurkishFold(const QString& text) {
  constexpr char16_t kCombiningCircumflex = u'\u0302';
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar ch = text[i];
    const bool markNext = i + 1 < text.size() && text[i + 1] == QChar(kCombiningCircumflex);
    switch (ch.unicode()) {
      case u'I':
        ch = QChar(markNext ? u'i' : u'ı');
        break;  // I + mark is Î, a dotted i
      case u'İ':
        ch = QChar(u'i');
        break;
      case u'â':
      case u'Â':
        ch = QChar(u'a');
        break;
      case u'î':
      case u'Î':
        ch = QChar(u'i');
        break;
      case u'û':
      case u'Û':
        ch = QChar(u'u');
        break;
      default:
        if (ch.isUpper()) ch = ch.toLower();
    }
    out.append(ch);
    // A circumflex written as a separate mark goes with its letter.
    if (markNext && (ch == QChar(u'a') || ch == QChar(u'i') || ch == QChar(u'u'))) ++i;
  }
  return out;
}

bool BeginsWithFolded(const QString& foldedText, const QString& foldedPrefix) {
  return foldedText.startsWith(foldedPrefix, Qt::CaseSensitive);
}

QCollatorSortKey TurkishSortKey(const QString& text) { return Collator().sortKey(text); }

int TurkishCompare(const QString& a, const QString& b) { return Collator().compare(a, b); }

}  // namespace store
