/*
 * Folds text to Turkish lower case for prefix matching, and orders text by Turkish collation
 * through one shared collator.
 */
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
  QString out = text;
  for (QChar& ch : out) {
    // The two Turkish i pairs are settled first, because QChar::toLower knows no locale and would
    // turn "I" into a dotted "i". "ISI" becomes "ısı" and "İL" becomes "il".
    if (ch == QChar(u'I')) {
      ch = QChar(u'ı');
    } else if (ch == QChar(u'İ')) {
      ch = QChar(u'i');
    } else if (ch.isUpper()) {
      ch = ch.toLower();
    }
  }
  return out;
}

bool BeginsWithFolded(const QString& foldedText, const QString& foldedPrefix) {
  return foldedText.startsWith(foldedPrefix, Qt::CaseSensitive);
}

QCollatorSortKey TurkishSortKey(const QString& text) { return Collator().sortKey(text); }

int TurkishCompare(const QString& a, const QString& b) { return Collator().compare(a, b); }

}  // namespace store
