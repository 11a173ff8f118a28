// The discount function of a par curve: the par bonds at the half-years,
// the bills below six months, a cubic spline of ln d between, and the zero,
// forward and par yields taken from it.
#include "curves/ParCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "numerics/GoldenSection.h"

namespace {

// The spacing of the knots, half a year, and their number.
constexpr double knotStep = 0.5;
constexpr std::size_t knotCount = static_cast<std::size_t>(lastKnot / knotStep);

// How closely ForwardRange finds the extremes of the bills' forward rates,
// in years.
constexpr double refineStep = 1e-7;

// The step of the differences that give the slope of the par curve.
constexpr double slopeStep = 1e-5;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// ln d(t) of a bill of `years` (0 to 0.5) at the par yield `par`:
// -2t ln(1 + p/200).
double BillLogDiscount(double years, double par) { return -2 * years * std::log1p(par / 200); }

// The second derivatives of the cubic spline through `y` at the knots
// knotStep apart, with the slope `firstSlope` at the first knot and the
// second derivative 0 at the last: the tridiagonal system solved by
// elimination from the top.
std::vector<double> SplineCurvature(const std::vector<double>& y, double firstSlope) {
  const std::size_t n = y.size();
  std::vector<double> m(n, 0.0);
  if (n < 2) return m;
  const double h = knotStep;
  // Row i: lower[i] m[i-1] + diagonal[i] m[i] + upper[i] m[i+1] = right[i];
  // after the elimination upper[i] / diagonal[i] is kept in `upper` and the
  // right side in `right`.
  std::vector<double> upper(n, 0.0);
  std::vector<double> right(n, 0.0);
  double diagonal = 2.0;
  upper[0] = 1.0 / diagonal;
  right[0] = 6.0 / h * ((y[1] - y[0]) / h - firstSlope) / diagonal;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    diagonal = 4.0 - upper[i - 1];
    upper[i] = 1.0 / diagonal;
    right[i] = (6.0 / (h * h) * (y[i - 1] - 2 * y[i] + y[i + 1]) - right[i - 1]) / diagonal;
  }
  // The last row is m[n-1] = 0.
  for (std::size_t i = n - 1; i-- > 0;) m[i] = right[i] - upper[i] * m[i + 1];
  return m;
}

}  // namespace

ParCurve FittedParCurve(const CurveFit& fit) {
  return [fit](double years) { return CurveRate(fit, years); };
}

DiscountCurve::DiscountCurve(ParCurve par) : par_(std::move(par)) {
  discounts_.reserve(knotCount);
  sums_.reserve(knotCount);
  double sum = 0.0;
  for (std::size_t k = 1; k <= knotCount; ++k) {
    const double coupon = par_(static_cast<double>(k) * knotStep) / 200;
    const double d = (1 - coupon * sum) / (1 + coupon);
    sum += d;
    discounts_.push_back(d);
    sums_.push_back(sum);
    if (soundKnots_ == k - 1 && d > 0 && std::isfinite(d) && std::isfinite(sum)) soundKnots_ = k;
  }
  knots_.reserve(soundKnots_);
  for (std::size_t k = 0; k < soundKnots_; ++k) knots_.push_back(std::log(discounts_[k]));
  curvature_ = SplineCurvature(knots_, BillLogSlope(knotStep));
}

double DiscountCurve::ParSlope(double years) const {
  return (-3 * par_(years) + 4 * par_(years + slopeStep) - par_(years + 2 * slopeStep)) / (2 * slopeStep);
}

double DiscountCurve::BillLogSlope(double years) const {
  const double p = par_(years);
  return -2 * std::log1p(p / 200) - 2 * years * ParSlope(years) / (200 + p);
}

double DiscountCurve::LogDiscount(double years) const {
  if (years < knotStep) return BillLogDiscount(years, par_(years));
  if (knots_.empty()) return notANumber;
  const double last = static_cast<double>(knots_.size()) * knotStep;
  if (years > last) return notANumber;
  if (knots_.size() == 1) return knots_[0];
  const std::size_t i = std::min(static_cast<std::size_t>((years - knotStep) / knotStep), knots_.size() - 2);
  const double h = knotStep;
  const double b = (years - static_cast<double>(i + 1) * h) / h;
  const double a = 1 - b;
  return a * knots_[i] + b * knots_[i + 1] +
         ((a * a * a - a) * curvature_[i] + (b * b * b - b) * curvature_[i + 1]) * h * h / 6;
}

double DiscountCurve::LogSlope(double years) const {
  if (years < knotStep) return BillLogSlope(years);
  const double last = static_cast<double>(knots_.size()) * knotStep;
  if (knots_.size() < 2 || years > last) return notANumber;
  const std::size_t i = std::min(static_cast<std::size_t>((years - knotStep) / knotStep), knots_.size() - 2);
  const double h = knotStep;
  const double b = (years - static_cast<double>(i + 1) * h) / h;
  const double a = 1 - b;
  return (knots_[i + 1] - knots_[i]) / h - (3 * a * a - 1) / 6 * h * curvature_[i] +
         (3 * b * b - 1) / 6 * h * curvature_[i + 1];
}

std::pair<double, double> DiscountCurve::ForwardRange(double years) const {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  const auto take = [&](double t) {
    const double forward = Forward(t);
    if (std::isnan(forward)) {
      lowest = highest = notANumber;
      return false;
    }
    lowest = std::min(lowest, forward);
    highest = std::max(highest, forward);
    return true;
  };
  // The bills: every billStep, then the least and the most of those
  // sampled refined by the golden section between their neighbours.
  const double bills = std::min(years, knotStep);
  const int steps = static_cast<int>(std::ceil(bills / billStep));
  const auto at = [&](int k) { return std::min(std::max(k, 0) * billStep, bills); };
  int least = 0;
  int most = 0;
  for (int k = 0; k <= steps; ++k) {
    const double before = lowest;
    const double above = highest;
    if (!take(at(k))) return {lowest, highest};
    if (lowest < before) least = k;
    if (highest > above) most = k;
  }
  const auto forward = [this](double t) { return Forward(t); };
  const auto backward = [this](double t) { return -Forward(t); };
  take(GoldenSectionOf(forward, at(least - 1), at(least + 1), refineStep));
  take(GoldenSectionOf(backward, at(most - 1), at(most + 1), refineStep));
  // Between the knots (i + 1) h and (i + 2) h the slope of ln d has its
  // vertex where (1 - b) m_i + b m_(i+1) = 0, b the share of the way.
  for (std::size_t i = 0; static_cast<double>(i + 1) * knotStep < years; ++i) {
    const double start = static_cast<double>(i + 1) * knotStep;
    const double end = std::min(start + knotStep, years);
    if (!take(end)) return {lowest, highest};
    if (i + 1 >= curvature_.size()) continue;
    const double a = curvature_[i];
    const double b = curvature_[i + 1];
    if (a == b) continue;
    const double vertex = start + a / (a - b) * knotStep;
    if (vertex > start && vertex < end && !take(vertex)) return {lowest, highest};
  }
  return {lowest, highest};
}

double DiscountCurve::Discount(double years) const { return std::exp(LogDiscount(years)); }

double DiscountCurve::Zero(double years) const {
  if (years < knotStep) return 200 * std::log1p(par_(years) / 200);
  return -100 * LogDiscount(years) / years;
}

double DiscountCurve::Forward(double years) const { return -100 * LogSlope(years); }

double DiscountCurve::Forward1y(double years) const { return 100 * (LogDiscount(years) - LogDiscount(years + 1)); }

double DiscountCurve::ParOfDiscount(int halfYears) const {
  if (halfYears < 1 || static_cast<std::size_t>(halfYears) > discounts_.size()) return notANumber;
  const auto k = static_cast<std::size_t>(halfYears - 1);
  return 200 * (1 - discounts_[k]) / sums_[k];
}
