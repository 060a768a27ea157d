// The date and the time the backup names its day folder and its archive by, read
// separately (the date first). Tests give a clock of their own, e.g. one that crosses
// midnight between the two reads.
#pragma once

#include <QDate>
#include <QTime>

namespace backup {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDate Today() const = 0;
  virtual QTime Now() const = 0;
};

// The machine's local date and time.
class SystemClock final : public Clock {
 public:
  QDate Today() const override;
  QTime Now() const override;
};

}  // namespace backup
