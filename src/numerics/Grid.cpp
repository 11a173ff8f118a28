// The grid of a global search, even in log(t).
#include "numerics/Grid.h"

std::vector<double> LogGrid(double lower, double upper, int count) {
  std::vector<double> grid(static_cast<std::size_t>(count));
  const double a = std::log(lower);
  const double step = (std::log(upper) - a) / (count - 1);
  for (int j = 0; j < count; ++j) grid[static_cast<std::size_t>(j)] = std::exp(a + j * step);
  grid.front() = lower;
  grid.back() = upper;
  return grid;
}
