#pragma once
// Rounding of reals to integers: to the nearest integer, an exact half to the
// even neighbour (-206.5 gives -206, 127.5 gives 128).
#include <climits>
#include <cmath>

// R(v) for pixel positions and percentages. Values beyond the int range are
// clamped to it and NaN gives 0, so the conversion is always defined.
inline int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  const double r = v - std::remainder(v, 1.0);  // remainder() rounds ties to even
  if (r >= 2147483647.0) return INT_MAX;
  if (r <= -2147483648.0) return INT_MIN;
  return static_cast<int>(r);
}
