#pragma once
// The standard yield-curve models beside the lifetime model: Nelson-Siegel
// (level, slope, curvature) and Svensson (a second hump), their curves and
// their least-squares fit to a day's points. Free of Qt.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "curves/CurveModels.h"
#include "termdata/Points.h"

// One point of a day: the term in years (months / 12) and the rate in percent.
struct CurvePoint {
  double years = 0.0;
  double rate = 0.0;
};

// The valid points of `raw`, a day's points as read (unscaled: term in
// months, rate in percent), for a curve model: the elements that are valid,
// in their order, each as years = months / 12 and its rate. Element 0 is
// valid only where the reader set it to the 1-month column (OneMonthPoint);
// the point records of LineToPoints leave it out. Empty when `raw` is empty
// or holds no valid point.
std::vector<CurvePoint> CurvePointsOf(const DataPoints& raw);

// The fitted curve of one day. For Nelson-Siegel b3 is 0 and t2 is 0, and
// so are they for a Svensson fit without its second hump.
struct CurveFit {
  CurveModel model = CurveModel::NelsonSiegel;
  double b0 = 0.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double b3 = 0.0;
  double t1 = 0.0;  // the decay parameters, in years
  double t2 = 0.0;
  double sse = 0.0;     // sum over the points of (rate - CurveRate)^2, in percent^2 (may overflow)
  double rmse = 0.0;    // sqrt(sse / points), in percent
  double maxAbs = 0.0;  // the largest |rate - CurveRate| of the points, in percent
  int points = 0;
  // A searched decay parameter ended at an end of its range, the decay was
  // held (decayHeld), or a constraint on the betas holds (levelAtBound,
  // shortRateAtBound, betaAtCap).
  bool atBound = false;
  bool levelAtBound = false;      // b0 at an end of its band (LevelBands)
  bool shortRateAtBound = false;  // b0 + b1 at an end of its band
  bool betaAtCap = false;         // b1, b2 or b3 at -betaCap or betaCap
  bool decayHeld = false;         // t1 held at heldDecay: too few points to search it
};

// What a fit holds its parameters to.
enum class CurveConstraints {
  // The default, parameters with meaning: the level b0 near the yield of
  // the day's longest term and the instantaneous short rate b0 + b1 near
  // that of its shortest (levelBand, shortRateBand, neither below 0), |b1|,
  // |b2| and |b3| at most betaCap, every instantaneous forward rate of the
  // curve from 0 to 30 years within forwardBand of the day's quotes, and
  // Svensson's second hump after the first (t2 at least decayRatio times
  // t1). Nelson-Siegel's decay parameter also lies where its hump peaks (at
  // humpPeak t) within the day's terms and where no loading is inflated
  // beyond loadingInflationLimit; on a day of four points it is held at
  // heldDecay. Svensson falls back to the day's Nelson-Siegel fit (b3 = 0,
  // t2 = 0) where the day has fewer points than its parameters plus one,
  // or where no fit with a second hump beats it within the band.
  Economic,
  // The plain least squares over the wide range, as the fits always were:
  // the parameters may lose their meaning where the loadings nearly
  // coincide, the betas growing huge and cancelling.
  None,
};

// The decay parameters the search allows without constraints (the wide
// range, which --tau also takes): t1 from decayLowest to decayHighest
// years; t2 from decayRatio * t1 to decayRatio * decayHighest (45 years),
// so that the two humps stay apart (where t2 meets t1 they become one and
// the betas run away) and every t1 has room for a second hump above it.
inline constexpr double decayLowest = 0.1;
inline constexpr double decayHighest = 30.0;
inline constexpr double decayRatio = 1.5;

// The bounds of CurveConstraints::Economic, in percent: b0 within
// levelBand of the yield of the day's longest term, b0 + b1 (the curve at
// term 0) within shortRateBand of that of its shortest, neither below 0;
// |b1|, |b2| and |b3| at most betaCap.
inline constexpr double levelBand = 2.0;
inline constexpr double shortRateBand = 1.5;
inline constexpr double betaCap = 30.0;

// The band of the instantaneous forward rates of an economic fit, taken as
// the day's par curve (DiscountCurve::ForwardRange): from 0 to 30 years
// within forwardBand percentage points of the day's lowest and highest
// quote.
inline constexpr double forwardBand = 5.0;

// The decay parameter, in years, at which an economic Nelson-Siegel fit
// holds t1 on a day of four points, too few to search it: the median of the
// searched decays of the FRED import (1962 to 2018), rounded.
inline constexpr double heldDecay = 1.72;

// The term, in units of the decay parameter t, at which the hump loading
// L(x) - e^(-x) peaks: the x where e^(-x) (1 + x + x^2) = 1.
inline constexpr double humpPeak = 1.7933;

// The most a loading's variance may be inflated by its nearness to the
// others in Nelson-Siegel's fit under CurveConstraints::Economic
// (QrBasis::LargestInflation): each keeps an angle of at least about 1
// degree to the span of the others.
inline constexpr double loadingInflationLimit = 3000.0;

// The number of parameters of `model` (CurveModelInfo::Parameters): 4 for
// Nelson-Siegel (three betas, one decay), 6 for Svensson.
int ParameterCount(CurveModel model);

// The value of `parameter` in `fit`, whether or not its model has it.
double ValueOf(const CurveFit& fit, CurveParameter parameter);

// L(x) = (1 - e^(-x)) / x, with L(0) = 1, for x >= 0: the slope loading.
// Below x = 0.25 its Taylor series sum over k >= 0 of (-x)^k / (k+1)!,
// so there is neither 0/0 nor cancellation near 0.
double SlopeLoading(double x);

// L(x) - e^(-x), with 0 at x = 0, for x >= 0: the hump (curvature) loading.
// Below x = 0.25 its Taylor series sum over k >= 1 of (-1)^(k+1) k x^k / (k+1)!,
// which has no cancellation where L(x) and e^(-x) both near 1.
double HumpLoading(double x);

// SlopeLoading(x) and HumpLoading(x) at once, from one exponential.
void Loadings(double x, double& slope, double& hump);

// The model rate in percent at `years`, the curve of fit.model
// (CurveModelInfo::rate).
double CurveRate(const CurveFit& fit, double years);

// Decay parameters given instead of searched: t1 alone, or (Svensson) both.
struct FixedDecays {
  std::optional<double> t1;
  std::optional<double> t2;  // only with t1
};

// The fewest points a fit of `model` takes, `fixed` the decay parameters
// given: without constraints ParameterCount(model), whatever is fixed;
// with them one more than Nelson-Siegel's three betas, 4, for both models
// (Nelson-Siegel's decay is held where it cannot be searched, and Svensson
// falls back to Nelson-Siegel).
int FewestPoints(CurveModel model, const FixedDecays& fixed, CurveConstraints constraints);

// Why FitCurve gives no fit of `model` under the economic constraints to a
// day with at least FewestPoints points: "no fit of nelson-siegel within the
// economic constraints: its level, short rate and forward rates cannot all
// keep near the day's yields".
std::string EconomicNoFitReason(CurveModel model);

// The least-squares fit of `model` to `points` (terms >= 0, finite rates)
// under `constraints`: the decay parameters that minimise sse, and for them
// the betas as the exact linear least-squares solution (Householder QR,
// QrBasis), held within the bounds of the constraints
// (QrBasis::BetasWithin), found on the rates moved and stretched onto -1
// to 1 and taken back. Nothing when there are fewer points than
// FewestPoints, or (economic) where no Nelson-Siegel fit keeps its
// forward rates within the band, or the bands of b0 and b0 + b1 lie
// further apart than betaCap (the day's shortest and longest yields more
// than levelBand + shortRateBand + betaCap apart).
//
// The search of the free decay parameters is global over their range (the
// wide one; with the constraints Nelson-Siegel's t1 only where its hump
// peaks within the day's terms, from the shortest term / humpPeak to the
// longest / humpPeak, and where its loadings are inflated beyond
// loadingInflationLimit the sum of squares counts as infinite), a grid
// even in log(t) and a refinement from its best few local minima:
// - one parameter (Nelson-Siegel's t1, Svensson's t2 with t1 fixed): 61
//   values from end to end over the wide range (about 10 % apart; as
//   dense over a narrower one), then between the neighbours of each of the
//   2 best local minima the golden section (GoldenSectionOf) in log(t) to
//   1e-6, with the constraints Brent's method to the same tolerance; where
//   the economic best leaves the band of the forward rates, the search
//   again with the sum of squares of every decay outside it infinite;
// - Svensson's t1 and t2: those values of t1 by values of log(t2 / (1.5
//   t1)) half as far apart, up to t2 = 1.5 times the highest t1 (3721
//   pairs; economic: 41 values of t1, about 15 % apart, by steps of d as
//   far apart). Then from 3 of the local minima (economic: 6) Levenberg-
//   Marquardt steps of the variable projection (the constraints active at
//   each step held as equalities), held within the range, until a step
//   moves less than 1e-6 (the golden section along the axes crawls in the
//   narrow, curved valleys of this surface); the lowest bottom wins
//   (economic: the lowest within the band of the forward rates).
// atBound when the best lies within 1e-5 in log(t) of an end of its range
// (for t2 that includes 1.5 t1), the decay was held, or a constraint holds
// with equality.
//
// Svensson nests Nelson-Siegel (b3 = 0): when its search ends above the
// Nelson-Siegel fit of the same points (the same fixed t1, the same
// constraints), that fit is given with b3 = 0 and, without constraints,
// t2 = 1.5 t1 (or the fixed t2), with them t2 = 0 (no second hump), so
// its sse is never the larger.
// Points at one term, equal rates or loadings that coincide in rounding
// give a dependent column, whose beta is 0: no NaN and no infinity.
std::optional<CurveFit> FitCurve(CurveModel model, std::span<const CurvePoint> points, FixedDecays fixed = {},
                                 CurveConstraints constraints = CurveConstraints::Economic);
