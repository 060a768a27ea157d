/*
 * Reads Qt's local clock afresh per call, so midnight can fall between date and time.
 */
#include "backup/clock.h"

namespace backup {

QDate SystemClock::Today() const { return QDate::currentDate(); }
QTime SystemClock::Now() const { return QTime::currentTime(); }

}  // namespace backup
