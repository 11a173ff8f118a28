// The lifetime model: the share of lifetimes ended by a term for each of the
// lifetime kinds (Calibrate, Single, Uniform, Linear, QuarterCircle).
#include "model/LifeTime.h"

#include <cmath>
#include <numbers>

#include "state/AppState.h"

namespace {

// The share of a population with mean lifetime l that has ended by x.
double Ended(double x, double l) { return 1.0 - std::exp((-x) / l); }

double UniformModel(double x, double tau) {
  const int n = lifeTimeSteps;
  double s = 0.0;
  for (int k = 1; k <= n; ++k) {
    const double l = (k * tau) / n;
    const double w = 1.0 / n;
    s = Ended(x, l) * w + s;
  }
  return s;
}

double LinearModel(double x, double tau) {
  const int n = lifeTimeSteps;
  double s = 0.0;
  for (int k = 1; k < n; ++k) {
    const double l = ((2 * k) * tau) / n;
    const double w = ((1.0 - static_cast<double>(k) / n) * 2.0) / n;
    s = Ended(x, l) * w + s;
  }
  return s;
}

double QuarterCircleModel(double x, double tau) {
  const int n = lifeTimeSteps;
  const double pi = std::numbers::pi;
  double s = 0.0;
  for (int k = 1; k < n; ++k) {
    const double l = ((4 * k) * tau) / (n * pi);
    // The weight is formed from the lifetime itself: u is k/n up to rounding.
    const double u = (pi * l) / (4.0 * tau);
    const double w = (std::sqrt(1.0 - u * u) * 4.0) / (n * pi);
    s = Ended(x, l) * w + s;
  }
  return s;
}

}  // namespace

double LifeTimeModel(double x) {
  const double tau = AppState.mtbf;
  switch (AppState.kind) {
    case Calibrate:
      return x;
    case Single:
      return Ended(x, tau);
    case Uniform:
      return UniformModel(x, tau);
    case Linear:
      return LinearModel(x, tau);
    case QuarterCircle:
      return QuarterCircleModel(x, tau);
    default:
      return 0.0;
  }
}
