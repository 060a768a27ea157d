/*
 * Turns a field's value into display text according to the type its QVariant holds, leaving
 * fractional numbers to FormatTurkishNumber.
 */
#include "store/value_text.h"

#include <QDateTime>
#include <QLocale>

#include "store/turkish_number.h"

namespace store {

QString ValueText(const QVariant& value) {
  // No value gives empty text, the same as a zero-length string does.
  if (!value.isValid() || value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::QString:
      return value.toString();
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case QMetaType::QDateTime: {
      const QDateTime t = value.toDateTime();
      const QLocale tr(QLocale::Turkish, QLocale::Turkey);
      // A date without a time shows the date alone, as the general date format does.
      if (t.time() == QTime(0, 0)) return tr.toString(t.date(), QLocale::ShortFormat);
      // A fixed pattern, so the seconds show even when they are zero.
      return tr.toString(t, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
      return FormatTurkishNumber(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      // Whole numbers get no grouping dots: 1234567 stays "1234567".
      return QString::number(value.toLongLong());
    default:
      return value.toString();
  }
}

}  // namespace store
