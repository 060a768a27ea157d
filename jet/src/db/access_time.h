// The time now as Access stores dates (days since 1899-12-30, the time of day as the
// fraction): what the catalog records as an object's creation and change.
#pragma once

#include <chrono>

namespace jet {

inline double NowAsAccessDate() {
  using namespace std::chrono;
  double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return 25569.0 + seconds / 86400.0;  // 1970-01-01 is day 25569
}

}  // namespace jet
