// The observed par yields of a day as a curve: a monotone piecewise cubic
// through them, flat beyond the shortest and the longest term.
#include "curves/Bootstrap.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The knots of the cubic: terms, rates and the slopes at them.
struct Knots {
  std::vector<double> years;
  std::vector<double> rates;
  std::vector<double> slopes;
};

Knots KnotsOf(std::span<const CurvePoint> points) {
  std::vector<CurvePoint> sorted(points.begin(), points.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const CurvePoint& a, const CurvePoint& b) { return a.years < b.years; });
  Knots knots;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    double sum = 0.0;
    for (; j < sorted.size() && sorted[j].years == sorted[i].years; ++j) sum += sorted[j].rate;
    knots.years.push_back(sorted[i].years);
    knots.rates.push_back(sum / static_cast<double>(j - i));
    i = j;
  }
  const std::size_t n = knots.years.size();
  knots.slopes.assign(n, 0.0);
  if (n < 2) return knots;
  std::vector<double> widths(n - 1);
  std::vector<double> secants(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    widths[i] = knots.years[i + 1] - knots.years[i];
    secants[i] = (knots.rates[i + 1] - knots.rates[i]) / widths[i];
  }
  // The end slopes stay 0.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (secants[i - 1] * secants[i] <= 0) continue;
    const double w1 = 2 * widths[i] + widths[i - 1];
    const double w2 = widths[i] + 2 * widths[i - 1];
    knots.slopes[i] = (w1 + w2) / (w1 / secants[i - 1] + w2 / secants[i]);
  }
  return knots;
}

// The cubic of `knots` at `years`.
double RateAt(const Knots& knots, double years) {
  const std::vector<double>& x = knots.years;
  if (years <= x.front()) return knots.rates.front();
  if (years >= x.back()) return knots.rates.back();
  const std::size_t i = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), years) - x.begin()) - 1;
  const double h = x[i + 1] - x[i];
  const double s = (years - x[i]) / h;
  const double s2 = s * s;
  const double s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * knots.rates[i] + (s3 - 2 * s2 + s) * h * knots.slopes[i] +
         (-2 * s3 + 3 * s2) * knots.rates[i + 1] + (s3 - s2) * h * knots.slopes[i + 1];
}

}  // namespace

ParCurve ObservedParCurve(std::span<const CurvePoint> points) {
  auto knots = std::make_shared<const Knots>(KnotsOf(points));
  return [knots](double years) { return RateAt(*knots, years); };
}
