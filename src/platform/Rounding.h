#pragma once
// Rounding of reals to integers: to the nearest integer, an exact half to the
// even neighbour (-206.5 gives -206, 127.5 gives 128).
#include <climits>
#include <cmath>

// R(v) for pixel positions and percentages. Values beyond the int range
// (infinities included) are clamped to it and NaN gives 0, so the conversion
// is always defined. Exact for every double, whatever the rounding mode.
inline int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(v);
  const double d = v - f;  // the fraction, exact; NaN for an infinity, which keeps f
  const double r = d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0) ? f + 1.0 : f;
  if (r >= 2147483647.0) return INT_MAX;
  if (r <= -2147483648.0) return INT_MIN;
  return static_cast<int>(r);
}
