#pragma once
// From a par curve to the discount function, and from it the zero-coupon
// yields, the forward rates and the par yields again. Free of Qt.
//
// The par yield p(t) of a term t in years is in percent on the semiannual
// bond-equivalent basis of Treasury notes and bonds: a par bond of term k/2
// pays p/2 percent of its face every half-year and the face at the end, and
// is worth its face. The conventions here:
// - at the half-years t = k/2 the discount factors come from those bonds,
//   d(k/2) = (1 - (p/200) * sum over j < k of d(j/2)) / (1 + p/200);
// - below six months a term is a zero-coupon bill on the same basis,
//   d(t) = (1 + p(t)/200)^(-2t), which meets the six-month bond at t = 0.5;
// - between the half-years, ln d is the cubic spline through the half-year
//   values from 0.5 to lastKnot years: its slope at 0.5 that of the bills
//   (so that the forward rate runs on without a jump), its curvature 0 at
//   lastKnot (the forward rate levels out);
// - the zero-coupon yield is continuously compounded, -100 ln d(t) / t, and
//   at t = 0 its limit; the forward rates too: the instantaneous one
//   -100 d ln d / dt and the one-year one 100 ln(d(t) / d(t + 1)).
// A flat par curve at c thus gives zero and forward rates of
// 200 ln(1 + c/200) at every term.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "curves/Curves.h"

// A par curve: the par yield in percent at a term in years from 0 to
// lastKnot.
using ParCurve = std::function<double(double years)>;

// The par curve of a fitted model: CurveRate(fit, years) at every term.
ParCurve FittedParCurve(const CurveFit& fit);

// The half-years bootstrapped reach this term, five years beyond the longest
// term a series is asked at, so that the spline's end condition leaves no
// mark there.
inline constexpr double lastKnot = 35.0;

// The step at which ForwardRange samples the bills' forward rates, in
// years.
inline constexpr double billStep = 0.01;

// The longest term a series is asked at: the zero, forward and par yields
// to it, the one-year forward rate starting at it.
inline constexpr double longestSeriesTerm = 30.0;

// The discount function of one par curve, bootstrapped once.
class DiscountCurve {
 public:
  // Bootstraps `par`: it is asked at every half-year to lastKnot and, for
  // the bills and the slope at six months, at terms below 0.5.
  explicit DiscountCurve(ParCurve par);

  // True when every discount factor of the half-years is positive and
  // finite. When not, the functions below give NaN from the first term
  // whose half-year knot (or any before it) is not.
  bool Sound() const { return soundKnots_ == discounts_.size(); }

  // The functions of `years`, 0 to lastKnot (to lastKnot - 1 for
  // Forward1y), in percent but for Discount.
  double Discount(double years) const;
  double Zero(double years) const;
  double Forward(double years) const;
  double Forward1y(double years) const;
  double Par(double years) const { return par_(years); }

  // The lowest and the highest instantaneous forward rate (Forward) from 0
  // to `years` (at most lastKnot): below six months, where it comes from
  // the bills, at every billStep and at six months; from there on exact, as
  // between two half-years it is a quadratic of the term, whose extremes
  // lie at the half-years or at its vertex. NaN where the curve is not
  // Sound up to `years`.
  std::pair<double, double> ForwardRange(double years) const;

  // The par yield of the half-year bond of term halfYears / 2 (1 to
  // 2 * lastKnot) recomputed from the discount factors,
  // 200 (1 - d(k/2)) / sum over j <= k of d(j/2).
  double ParOfDiscount(int halfYears) const;

 private:
  // ln d(t) and its slope.
  double LogDiscount(double years) const;
  double LogSlope(double years) const;
  // The slope of the par curve at `years`, by differences on its long side
  // (from `years` on), so that at a kink it is the slope beyond the term.
  double ParSlope(double years) const;
  // The slope of ln d of the bills at `years` (below six months, and at six
  // months where the spline takes it over).
  double BillLogSlope(double years) const;

  ParCurve par_;
  std::vector<double> discounts_;  // d(k/2) for k = 1 ... 2 lastKnot
  std::vector<double> sums_;       // sum over j <= k of d(j/2)
  std::vector<double> knots_;      // ln d(k/2) of the sound knots
  std::vector<double> curvature_;  // the spline's second derivative there
  std::size_t soundKnots_ = 0;     // the knots from the first on with a positive, finite d
};
