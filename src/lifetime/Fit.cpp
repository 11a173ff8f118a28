// Best Fit: the closeness score, the precision of the data set, the
// objective over tau, the search that runs the golden-section minimiser on
// it with the objective at its result, and the MTBF percentage of a tau.
#include "lifetime/Fit.h"

#include <cmath>
#include <cstddef>

#include "lifetime/LifeTime.h"
#include "numerics/GoldenSection.h"
#include "platform/Float.h"
#include "platform/Rounding.h"

namespace {
// The bracket of tau and the tolerance of the Best Fit search.
constexpr double fitLower = 0.01;
constexpr double fitUpper = 0.99;
constexpr double fitTolerance = 0.001;
}  // namespace

double Likelihood(LifeTimeKind kind, double tau, double precision, double x, double y) {
  return LikelihoodOf(LifeTimeModel(kind, tau, x), x, y, precision);
}

std::optional<double> ComputePrecision(const DataPoints& p) {
  if (p.empty()) return std::nullopt;

  // The counter is not reset between the two walks: the sums of squared
  // deviations are divided by twice the number of valid points.
  std::size_t n = 0;
  double sx = 0.0;
  double sy = 0.0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (!p[i].valid) continue;
    n = n + 1;
    sx = sx + p[i].x;
    sy = sy + p[i].y;
  }
  const char* noPoint = "computing the precision of the data set: no valid point";
  const double mx = CheckedDivide(sx, static_cast<double>(n), noPoint);
  const double my = CheckedDivide(sy, static_cast<double>(n), noPoint);

  double qx = 0.0;
  double qy = 0.0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (!p[i].valid) continue;
    n = n + 1;
    qx = qx + (p[i].x - mx) * (p[i].x - mx);
    qy = qy + (p[i].y - my) * (p[i].y - my);
  }
  const double vx = qx / static_cast<double>(n);
  const double vy = qy / static_cast<double>(n);

  // n now counts each valid point twice: 2 means a single valid point.
  const char* noSpread = n == 2 ? "computing the precision of the data set: only one valid point"
                                : "computing the precision of the data set: the valid points do not spread";
  return CheckedDivide(1.0, vx + vy, noSpread);
}

double FitObjective(const DataPoints& p, LifeTimeKind kind, double precision, double tau) {
  if (p.empty()) return 1.0;

  // The steps of the model depend on tau only: made once for all points.
  const LifeTimeSteps steps = StepsOf(kind, tau);
  double s = 0.0;
  std::size_t n = 0;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (!p[i].valid) continue;
    n = n + 1;
    s = s + LikelihoodOf(ModelValue(steps, p[i].x), p[i].x, p[i].y, precision);
  }
  return 1.0 - CheckedDivide(s, static_cast<double>(n), "computing the fit of the model: no valid point");
}

std::optional<BestFit> BestFitOf(const DataPoints& points, LifeTimeKind kind) {
  const std::optional<double> precision = ComputePrecision(points);
  if (!precision) return std::nullopt;
  BestFit fit;
  fit.precision = *precision;
  const auto objective = [&](double tau) {
    fit.lastTrial = tau;
    return FitObjective(points, kind, fit.precision, tau);
  };
  fit.tau = GoldenSectionOf(objective, fitLower, fitUpper, fitTolerance);
  fit.objective = FitObjective(points, kind, fit.precision, fit.tau);
  fit.atBound = AtBracketEnd(fit.tau);
  return fit;
}

int MtbfPercent(double tau) { return RoundHalfEven(tau * 100.0); }

bool AtBracketEnd(double tau) {
  return std::abs(tau - fitLower) <= fitTolerance || std::abs(fitUpper - tau) <= fitTolerance;
}
