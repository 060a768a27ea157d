// The date range of a report as the user gives it: two days typed as dd/MM/yyyy (the
// on-screen keyboard has "/"; one-digit days and months are taken too), or one of the named
// ranges of the screen's buttons. Texts that are not days are refused with a Turkish message
// naming them. Qt Core only.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "jet/status.h"
#include "reports/report.h"

namespace reports {

// The day a text names; nothing for anything else ("31/02/2026", "18.12.2026", "").
std::optional<QDate> ParseDay(const QString& text);
// "18/12/2026": how the boxes show a day.
QString DayText(const QDate& day);

// Both days read, the first not after the second; else the Turkish message.
jet::Result<DateRange> ReadRange(const QString& from, const QString& to);

enum class NamedRange { kToday, kThisWeek, kThisMonth, kThisYear };
// "Bugün", "Bu Hafta", "Bu Ay", "Bu Yıl".
QString Caption(NamedRange range);
// The whole week (Monday to Sunday), month or year that holds `today`.
DateRange RangeOf(NamedRange range, const QDate& today);

}  // namespace reports
