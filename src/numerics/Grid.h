#pragma once
// A global search of a function of one variable: a grid even in log(t),
// its best local minima, each refined between its neighbours. No Qt.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "numerics/Brent.h"
#include "numerics/GoldenSection.h"

// The grid of `count` values of t from `lower` to `upper` (both exact),
// even in log(t); count at least 2, lower and upper above 0.
std::vector<double> LogGrid(double lower, double upper, int count);

// The indices of the `count` smallest of `values` that are local minima of
// the grid (no neighbour smaller), smallest first, ties by index.
// neighbours(j, visit) calls visit(k) for each neighbour k of index j.
template <class Neighbours>
std::vector<std::size_t> BestLocalMinima(const std::vector<double>& values, int count, Neighbours&& neighbours) {
  const std::size_t most = static_cast<std::size_t>(count);
  std::vector<std::size_t> minima;  // smallest first, ties by index
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (minima.size() == most && !(values[j] < values[minima.back()])) continue;
    bool least = true;
    neighbours(j, [&](std::size_t other) { least = least && !(values[other] < values[j]); });
    if (!least) continue;
    const auto place = std::upper_bound(minima.begin(), minima.end(), j,
                                        [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    minima.insert(place, j);
    if (minima.size() > most) minima.pop_back();
  }
  return minima;
}

// The t of [lower, upper] (both above 0) with the least f(t): the LogGrid
// of `gridCount` values, then, between the neighbours of each of the
// `refined` best local minima, the golden section in log(t)
// (GoldenSectionOf), or with `parabolic` Brent's method (BrentOf), which
// needs far fewer values of a smooth f, each to `tolerance` in log(t); the
// grid value stands when no refinement beats it. Where upper is not above
// lower, lower and f(lower).
template <class F>
Minimum LogGridMinimum(F&& f, double lower, double upper, int gridCount, int refined, bool parabolic,
                       double tolerance) {
  if (!(lower < upper)) return {lower, f(lower)};
  const std::vector<double> grid = LogGrid(lower, upper, gridCount);
  std::vector<double> values(grid.size());
  for (std::size_t j = 0; j < grid.size(); ++j) values[j] = f(grid[j]);
  const auto neighbours = [&](std::size_t j, auto&& visit) {
    if (j > 0) visit(j - 1);
    if (j + 1 < grid.size()) visit(j + 1);
  };
  Minimum best{grid[0], values[0]};
  bool first = true;
  for (std::size_t j : BestLocalMinima(values, refined, neighbours)) {
    if (first || values[j] < best.value) best = {grid[j], values[j]};
    first = false;
    const double a = std::log(grid[j > 0 ? j - 1 : j]);
    const double b = std::log(grid[j + 1 < grid.size() ? j + 1 : j]);
    const auto inLog = [&](double s) { return f(std::exp(s)); };
    if (parabolic) {
      const Minimum bottom = BrentOf(inLog, a, b, std::log(grid[j]), values[j], tolerance);
      if (bottom.value < best.value) best = {std::exp(bottom.x), bottom.value};
      continue;
    }
    const double t = std::exp(GoldenSectionOf(inLog, a, b, tolerance));
    const double value = f(t);
    if (value < best.value) best = {t, value};
  }
  return best;
}
