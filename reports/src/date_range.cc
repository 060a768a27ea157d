/*
 * Turns typed texts or a named button into a pair of days, both included. ReadRange passes each
 * text through ParseDay and words the refusals, while RangeOf computes the pair from the day it is
 * given and never asks for the clock itself. DayText writes the form ParseDay reads.
 */
#include "reports/date_range.h"

#include <QRegularExpression>

namespace reports {

std::optional<QDate> ParseDay(const QString& text) {
  static const QRegularExpression kDay(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
  const QRegularExpressionMatch m = kDay.match(text);
  if (!m.hasMatch()) return std::nullopt;
  // The pattern only checks digits and slashes; QDate decides whether the day exists, so
  // 31/02/2026 matches but comes out invalid.
  const QDate day(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  // The data files keep the years 100 to 9999; four digits give 1000 at least.
  if (!day.isValid()) return std::nullopt;
  return day;
}

QString DayText(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

jet::Result<DateRange> ReadRange(const QString& from, const QString& to) {
  const auto notADay = [](const QString& what, const QString& text) {
    return jet::Status::InvalidArgument(
        QStringLiteral("%1 \"%2\" bir tarih değil; gün/ay/yıl olarak yazın, örneğin 18/12/2026.")
            .arg(what, text)
            .toStdString());
  };
  // The first text is judged before the second, so when both are wrong only the first is named.
  const std::optional<QDate> first = ParseDay(from);
  if (!first) return notADay(QStringLiteral("İlk gün"), from);
  const std::optional<QDate> last = ParseDay(to);
  if (!last) return notADay(QStringLiteral("Son gün"), to);
  // Equal days pass: a range of one day is allowed.
  if (*first > *last) {
    return jet::Status::InvalidArgument(QStringLiteral("İlk gün (%1) son günden (%2) sonra olamaz.")
                                            .arg(DayText(*first), DayText(*last))
                                            .toStdString());
  }
  return DateRange{*first, *last};
}

QString Caption(NamedRange range) {
  switch (range) {
    case NamedRange::kToday:
      return QStringLiteral("Bugün");
    case NamedRange::kThisWeek:
      return QStringLiteral("Bu Hafta");
    case NamedRange::kThisMonth:
      return QStringLiteral("Bu Ay");
    case NamedRange::kThisYear:
      return QStringLiteral("Bu Yıl");
  }
  return {};
}

DateRange RangeOf(NamedRange range, const QDate& today) {
  switch (range) {
    case NamedRange::kToday:
      return {today, today};
    case NamedRange::kThisWeek: {
      // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday goes back 2 days, a Sunday
      // 6, a Monday none.
      const QDate monday = today.addDays(1 - today.dayOfWeek());
      return {monday, monday.addDays(6)};
    }
    case NamedRange::kThisMonth:
      // daysInMonth gives the last day, so February ends on 28 or 29 by its year.
      return {QDate(today.year(), today.month(), 1),
              QDate(today.year(), today.month(), today.daysInMonth())};
    case NamedRange::kThisYear:
      return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
  }
  return {today, today};
}

}  // namespace reports
