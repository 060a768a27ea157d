// Dates as the data files keep them: days since 1899-12-30 with the time of day as the
// fraction (before day zero the fraction keeps the day's sign). The store's values and the
// reports, which count movements by their day without making a QDateTime of each, read them
// through these.
#pragma once

#include <QDate>
#include <QDateTime>

#include "jet/value.h"

namespace store {

jet::DateTime ToJetDate(const QDateTime& t);
// In local time by default; Qt::UTC gives a moment without a time zone, which costs no zone
// look-up to make or to compare (the reports order a statement's lines by it).
QDateTime FromJetDate(jet::DateTime d, Qt::TimeSpec spec = Qt::LocalTime);

// The stored date's day, as a number of days since 1899-12-30, and back.
qint64 DayNumber(jet::DateTime d);
qint64 DayNumber(const QDate& date);
QDate DateOfDay(qint64 day);

}  // namespace store
