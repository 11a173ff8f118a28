#pragma once
// The closeness score of a point to the model curve, the precision of the
// data set and the search of "Best Fit".
#include <cmath>
#include <optional>

#include "state/AppState.h"

// The score of the point (x, y) for the model value m at term x, with the
// sharpness AppState.precision: exp(d*d * (-0.5 * k)) with d = y - m and
// k = (precision * 10) * (x + 1). 1 on the curve, falling off as a Gaussian
// in d; far from the curve it underflows silently to 0.
// Inline: the shading calls it for every pixel.
inline double LikelihoodOf(double m, double x, double y) {
  const double d = y - m;
  const double k = (AppState.precision * 10.0) * (x + 1.0);
  return std::exp(d * d * (-0.5 * k));
}

// The score of the point (x, y) against the current model:
// exactly LikelihoodOf(LifeTimeModel(x), x, y).
double Likelihood(double x, double y);

// Sets AppState.precision to 2v / (qx + qy) over the v valid points of
// AppState.points (elements 1 onwards), qx and qy being their sums of squared
// deviations of x and of y, and returns true. Returns false, changing
// nothing, when AppState.points has no elements. Throws InvalidOperation when
// no element is valid and DivisionByZero when the valid points do not spread
// (one valid point); AppState.precision is then unchanged.
bool ComputePrecision();

// The number Best Fit minimises for the trial tau: sets AppState.mtbf = tau,
// then returns 1 minus the mean Likelihood of the valid points of
// AppState.points (elements 1 onwards), or 1 when the set has no elements.
// Throws InvalidOperation when the set has elements but no valid one.
double FitObjective(double tau);

// The search of "Best Fit": ComputePrecision; when it returns false, nullopt;
// else GoldenSection(FitObjective, 0.01, 0.99, 0.001). AppState.mtbf is left
// at the last trial value. Faults of ComputePrecision pass to the caller.
std::optional<double> BestFitSearch();

// The whole percentage the MTBF control shows for tau: tau * 100 rounded
// half to even.
int MtbfPercent(double tau);

// True when `tau`, a result of BestFitSearch, lies within the search's
// tolerance (0.001) of either end of its bracket (0.01 or 0.99): the search
// ran into the end, and the best tau may lie beyond it.
bool AtBracketEnd(double tau);
