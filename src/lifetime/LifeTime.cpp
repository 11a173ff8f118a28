// The lifetime model: the share of lifetimes ended by a term for each of the
// lifetime kinds (Calibrate, Single, Uniform, Linear, QuarterCircle), and the
// steps of a spread for one tau.
#include "lifetime/LifeTime.h"

#include <cmath>
#include <numbers>

namespace {

// The share of a population with mean lifetime l that has ended by x.
double Ended(double x, double l) { return 1.0 - std::exp((-x) / l); }

void UniformSteps(double tau, LifeTimeSteps& steps) {
  const int n = lifeTimeSteps;
  for (int k = 1; k <= n; ++k) {
    steps.lifetimes[static_cast<std::size_t>(steps.count)] = (k * tau) / n;
    steps.weights[static_cast<std::size_t>(steps.count++)] = 1.0 / n;
  }
  steps.bars = steps.count;
}

// The weights of Linear, w = ((1 - k/N) 2) / N for k = 1 to N - 1, and 0
// for the overlay's step k = N, which do not depend on tau: made once.
const std::array<double, lifeTimeSteps> linearWeights = [] {
  const int n = lifeTimeSteps;
  std::array<double, lifeTimeSteps> weights{};
  for (int k = 1; k < n; ++k) weights[static_cast<std::size_t>(k - 1)] = ((1.0 - static_cast<double>(k) / n) * 2.0) / n;
  return weights;
}();

void LinearSteps(double tau, LifeTimeSteps& steps) {
  const int n = lifeTimeSteps;
  steps.weights = linearWeights;
  for (int k = 1; k < n; ++k) steps.lifetimes[static_cast<std::size_t>(steps.count++)] = ((2 * k) * tau) / n;
  // The step k = N has weight 0: the overlay draws its bar, the sum leaves it out.
  steps.lifetimes[static_cast<std::size_t>(n - 1)] = ((2 * n) * tau) / n;
  steps.bars = n;
}

void QuarterCircleSteps(double tau, LifeTimeSteps& steps) {
  const int n = lifeTimeSteps;
  const double pi = std::numbers::pi;
  for (int k = 1; k < n; ++k) {
    const double l = ((4 * k) * tau) / (n * pi);
    // The weight is formed from the lifetime itself: u is k/n up to rounding.
    const double u = (pi * l) / (4.0 * tau);
    steps.lifetimes[static_cast<std::size_t>(steps.count)] = l;
    steps.weights[static_cast<std::size_t>(steps.count++)] = (std::sqrt(1.0 - u * u) * 4.0) / (n * pi);
  }
  steps.bars = steps.count;
}

}  // namespace

LifeTimeSteps StepsOf(LifeTimeKind kind, double tau) {
  LifeTimeSteps steps;
  steps.kind = kind;
  steps.tau = tau;
  if (kind == Uniform) UniformSteps(tau, steps);
  if (kind == Linear) LinearSteps(tau, steps);
  if (kind == QuarterCircle) QuarterCircleSteps(tau, steps);
  return steps;
}

double ModelValue(const LifeTimeSteps& steps, double x) {
  switch (steps.kind) {
    case Calibrate:
      return x;
    case Single:
      return Ended(x, steps.tau);
    case Uniform:
    case Linear:
    case QuarterCircle: {
      double s = 0.0;
      for (int k = 0; k < steps.count; ++k)
        s = Ended(x, steps.lifetimes[static_cast<std::size_t>(k)]) * steps.weights[static_cast<std::size_t>(k)] + s;
      return s;
    }
    default:
      return 0.0;
  }
}

double LifeTimeModel(LifeTimeKind kind, double tau, double x) { return ModelValue(StepsOf(kind, tau), x); }
