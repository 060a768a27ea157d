// Rounding halves to the even neighbour, as the camera's stored values and its centring have
// always rounded, without reading or setting the process's floating-point rounding mode.
#pragma once

#include <cmath>

namespace camera {

// 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2; NaN and the infinities come back unchanged.
inline double RoundHalfToEven(double x) {
  if (!std::isfinite(x)) return x;
  const double down = std::floor(x);
  const double rest = x - down;
  if (rest < 0.5) return down;
  if (rest > 0.5) return down + 1;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace camera
