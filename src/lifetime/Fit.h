#pragma once
// The closeness score of a point to the model curve, the precision of the
// data set and the search of "Best Fit".
#include <cmath>
#include <optional>

#include "lifetime/LifeTime.h"
#include "termdata/Points.h"

// The score of the point (x, y) for the model value m at term x, with the
// sharpness `precision`: exp(d*d * (-0.5 * k)) with d = y - m and
// k = (precision * 10) * (x + 1). 1 on the curve, falling off as a Gaussian
// in d; far from the curve it underflows silently to 0.
// Inline: the shading calls it for every pixel.
inline double LikelihoodOf(double m, double x, double y, double precision) {
  const double d = y - m;
  const double k = (precision * 10.0) * (x + 1.0);
  return std::exp(d * d * (-0.5 * k));
}

// The score of the point (x, y) against the model of `kind` at `tau`:
// exactly LikelihoodOf(LifeTimeModel(kind, tau, x), x, y, precision).
double Likelihood(LifeTimeKind kind, double tau, double precision, double x, double y);

// The precision of the data set `points`: 2v / (qx + qy) over its v valid
// points (elements 1 onwards), qx and qy being their sums of squared
// deviations of x and of y; nullopt when `points` has no elements. Throws
// InvalidOperation when no element is valid and DivisionByZero when the
// valid points do not spread (one valid point).
std::optional<double> ComputePrecision(const DataPoints& points);

// The number Best Fit minimises for the trial tau: 1 minus the mean
// Likelihood (of `kind` at tau, with `precision`) of the valid points of
// `points` (elements 1 onwards), or 1 when the set has no elements. Throws
// InvalidOperation when the set has elements but no valid one.
double FitObjective(const DataPoints& points, LifeTimeKind kind, double precision, double tau);

// What "Best Fit" found for a data set and a kind.
struct BestFit {
  double tau = 0;        // the fitted tau, the midpoint of the search's final bracket
  double lastTrial = 0;  // the tau of the search's last trial, close to but not at tau
  double precision = 0;  // ComputePrecision of the data set
  double objective = 0;  // FitObjective at tau
  bool atBound = false;  // AtBracketEnd(tau)
};

// "Best Fit" of `points` for `kind`: ComputePrecision; when it gives
// nullopt, nullopt; else the search GoldenSectionOf(FitObjective of the set,
// kind and precision, 0.01, 0.99, 0.001), then FitObjective at its result.
// Faults of ComputePrecision and of the objective pass to the caller.
std::optional<BestFit> BestFitOf(const DataPoints& points, LifeTimeKind kind);

// The whole percentage the MTBF control shows for tau: tau * 100 rounded
// half to even.
int MtbfPercent(double tau);

// True when `tau`, a result of the search, lies within the search's
// tolerance (0.001) of either end of its bracket (0.01 or 0.99): the search
// ran into the end, and the best tau may lie beyond it.
bool AtBracketEnd(double tau);
