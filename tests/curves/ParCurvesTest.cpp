// From par curves to discount, zero and forward rates: known answers worked
// out here from the definitions (the flat curve in closed form, par bonds
// priced off the discount factors, forward rates as differences of ln d),
// the shapes of rising and inverted curves, and the bootstrap of observed
// par yields without a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "curves/Bootstrap.h"
#include "curves/Curves.h"
#include "curves/ParCurves.h"

namespace {

// The curve of `model` with the betas b and decays t.
CurveFit Curve(CurveModel model, std::array<double, 4> b, double t1, double t2) {
  return {.model = model, .b0 = b[0], .b1 = b[1], .b2 = b[2], .b3 = b[3], .t1 = t1, .t2 = t2};
}

// A par curve of the table and its name.
struct NamedCurve {
  std::string name;
  ParCurve par;
};

// Curves of every shape: flat, rising, inverted, humped, fitted models and
// observed yields.
std::vector<NamedCurve> Curves() {
  return {
      {"flat 5", [](double) { return 5.0; }},
      {"rising", [](double t) { return 1 + 4 * (1 - std::exp(-t / 4)); }},
      {"inverted", [](double t) { return 9 - 3 * (1 - std::exp(-t / 2)); }},
      {"nelson-siegel humped", FittedParCurve(Curve(CurveModel::NelsonSiegel, {6, -2, 3, 0}, 1.8, 0))},
      {"svensson", FittedParCurve(Curve(CurveModel::Svensson, {5.5, -1.5, -2, 3}, 1.2, 9))},
      {"observed 2001-11-09", ObservedParCurve(std::vector<CurvePoint>{{1.0 / 12, 2.02},
                                                                       {0.25, 1.95},
                                                                       {0.5, 1.93},
                                                                       {1, 2.03},
                                                                       {2, 2.52},
                                                                       {3, 3.05},
                                                                       {5, 3.87},
                                                                       {7, 4.29},
                                                                       {10, 4.39},
                                                                       {20, 5.25},
                                                                       {30, 4.98}})},
  };
}

// The half-years from six months to 30 years.
std::vector<double> HalfYears() {
  std::vector<double> terms;
  for (int k = 1; k <= 60; ++k) terms.push_back(k / 2.0);
  return terms;
}

TEST(ParCurvesTest, AFlatParCurveHasFlatZeroAndForwardRates) {
  for (const double c : {0.25, 5.0, 15.0}) {
    const DiscountCurve curve([c](double) { return c; });
    ASSERT_TRUE(curve.Sound());
    const double zero = 200 * std::log(1 + c / 200);
    std::vector<double> terms = HalfYears();
    for (const double t : {0.0, 1.0 / 12, 0.25, 0.4, 1.3, 7.77, 29.9}) terms.push_back(t);
    for (const double t : terms) {
      SCOPED_TRACE("c " + std::to_string(c) + ", t " + std::to_string(t));
      EXPECT_NEAR(curve.Zero(t), zero, 1e-10);
      EXPECT_NEAR(curve.Forward(t), zero, 1e-8);  // a slope by differences below six months
      EXPECT_NEAR(curve.Forward1y(t), zero, 1e-10);
      EXPECT_NEAR(curve.Discount(t), std::pow(1 + c / 200, -2 * t), 1e-12);
    }
    for (int k = 1; k <= 60; ++k) EXPECT_NEAR(curve.ParOfDiscount(k), c, 1e-10) << k;
  }
}

TEST(ParCurvesTest, EveryParBondPricesAtParOffTheDiscountFactors) {
  for (const NamedCurve& named : Curves()) {
    SCOPED_TRACE(named.name);
    const DiscountCurve curve(named.par);
    ASSERT_TRUE(curve.Sound());
    for (int k = 1; k <= 60; ++k) {
      const double coupon = named.par(k / 2.0) / 2;
      double price = 100 * curve.Discount(k / 2.0);
      for (int j = 1; j <= k; ++j) price += coupon * curve.Discount(j / 2.0);
      EXPECT_NEAR(price, 100, 1e-9) << "term " << k / 2.0;
      EXPECT_NEAR(curve.ParOfDiscount(k), named.par(k / 2.0), 1e-10) << "term " << k / 2.0;
    }
    // The bills below six months: (1 + p/200)^(-2t).
    for (const double t : {1.0 / 12, 0.25, 0.49})
      EXPECT_NEAR(curve.Discount(t), std::pow(1 + named.par(t) / 200, -2 * t), 1e-13) << t;
  }
}

TEST(ParCurvesTest, RatesFollowFromTheDiscountFunction) {
  for (const NamedCurve& named : Curves()) {
    SCOPED_TRACE(named.name);
    const DiscountCurve curve(named.par);
    for (double t = 0.07; t <= 30; t += 0.15) {
      SCOPED_TRACE("t " + std::to_string(t));
      const double d = curve.Discount(t);
      EXPECT_NEAR(curve.Zero(t), -100 * std::log(d) / t, 1e-9);
      // forward1y: the zero yields it spans, weighted by their terms.
      EXPECT_NEAR(curve.Forward1y(t), (t + 1) * curve.Zero(t + 1) - t * curve.Zero(t), 1e-9);
      EXPECT_NEAR(curve.Forward1y(t), 100 * std::log(d / curve.Discount(t + 1)), 1e-9);
      // The instantaneous forward: the slope of -100 ln d, by differences.
      const double h = 1e-4;
      const double slope = -100 * (std::log(curve.Discount(t + h)) - std::log(curve.Discount(t - h))) / (2 * h);
      EXPECT_NEAR(curve.Forward(t), slope, 1e-6);
      EXPECT_GT(d, 0);
    }
    // No jump of the forward rate where the bills meet the bonds.
    EXPECT_NEAR(curve.Forward(0.5 - 1e-9), curve.Forward(0.5), 1e-6);
    EXPECT_NEAR(curve.Zero(0.5 - 1e-12), curve.Zero(0.5), 1e-9);
  }
}

TEST(ParCurvesTest, DiscountFactorsFallWhereForwardRatesArePositive) {
  for (const NamedCurve& named : Curves()) {
    SCOPED_TRACE(named.name);
    const DiscountCurve curve(named.par);
    EXPECT_NEAR(curve.Discount(0), 1, 1e-15);
    for (double t = 0; t < 30; t += 0.01) {
      const double next = t + 0.01;
      EXPECT_GT(curve.Discount(next), 0) << next;
      if (curve.Forward(t) > 0 && curve.Forward(next) > 0) {
        EXPECT_LT(curve.Discount(next), curve.Discount(t)) << t;
      }
    }
  }
}

TEST(ParCurvesTest, ZeroAndForwardRatesLieBeyondParOnASlopingCurve) {
  // On a curve rising all along the zeros lie above par (both continuously
  // compounded, 200 ln(1 + p/200)) and the forwards above the zeros; on an
  // inverted one below.
  struct Case {
    std::string name;
    ParCurve par;
    double sign;
  };
  const std::vector<Case> cases = {
      {"rising", [](double t) { return 2 + 0.1 * t; }, 1.0},
      {"inverted", [](double t) { return 8 - 0.12 * t; }, -1.0},
      {"rising nelson-siegel", FittedParCurve(Curve(CurveModel::NelsonSiegel, {7, -5, 1, 0}, 4, 0)), 1.0},
      {"inverted nelson-siegel", FittedParCurve(Curve(CurveModel::NelsonSiegel, {6, 4, -1, 0}, 3, 0)), -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DiscountCurve curve(c.par);
    for (double t = 1; t <= 30; t += 0.5) {
      EXPECT_GT(c.sign * (curve.Zero(t) - 200 * std::log1p(c.par(t) / 200)), 0) << t;
      EXPECT_GT(c.sign * (curve.Forward(t) - curve.Zero(t)), 0) << t;
    }
  }
}

TEST(ParCurvesTest, AParCurveWhoseBondsCannotBePricedIsNotSound) {
  // Par yields climbing to 100 %: the coupons of the long bonds outweigh
  // the face, and the discount factors turn negative.
  const DiscountCurve curve([](double t) { return 5 + 3 * t; });
  EXPECT_FALSE(curve.Sound());
  EXPECT_TRUE(std::isnan(curve.Zero(30)));
  EXPECT_TRUE(std::isnan(curve.Forward(30)));
  EXPECT_TRUE(std::isfinite(curve.Zero(1)));
}

TEST(ParCurvesTest, TheRangeOfTheForwardRatesIsThatOfEveryTerm) {
  // Against the forward rates every 0.0001 years to 30: the range found
  // holds each of them (the bills' to the rounding of their sampling), and
  // each end is one of them.
  for (const NamedCurve& named : Curves()) {
    SCOPED_TRACE(named.name);
    const DiscountCurve curve(named.par);
    const auto [lowest, highest] = curve.ForwardRange(30);
    double least = INFINITY, most = -INFINITY;
    for (int k = 0; k <= 300000; ++k) {
      const double forward = curve.Forward(k * 1e-4);
      least = std::min(least, forward);
      most = std::max(most, forward);
    }
    EXPECT_NEAR(lowest, least, 1e-6);
    EXPECT_NEAR(highest, most, 1e-6);
  }
  const DiscountCurve unsound([](double t) { return 5 + 3 * t; });
  EXPECT_TRUE(std::isnan(unsound.ForwardRange(30).first));
}

TEST(ParCurvesTest, TheForwardRateAtAKinkTakesTheSlopeBeyondIt) {
  // Par yields flat at 5 % to three months, then rising 4 points a year:
  // the bills' forward rate is 200 ln(1 + p/200) + 200 t p' / (200 + p),
  // and at the kink p' is the slope on the long side, 4.
  const DiscountCurve curve([](double t) { return t < 0.25 ? 5.0 : 5 + 4 * (t - 0.25); });
  const double flat = 200 * std::log1p(5.0 / 200);
  EXPECT_NEAR(curve.Forward(0.25), flat + 200 * 0.25 * 4 / 205, 1e-6);
  EXPECT_NEAR(curve.Forward(0.2), flat, 1e-6);
}

TEST(BootstrapTest, ReproducesTheObservedParYields) {
  const std::vector<CurvePoint> day = {{0.25, 1.95}, {0.5, 1.93}, {1, 2.03},  {2, 2.52},  {3, 3.05},
                                       {5, 3.87},    {7, 4.29},   {10, 4.39}, {20, 5.25}, {30, 4.98}};
  const ParCurve par = ObservedParCurve(day);
  const DiscountCurve curve(par);
  for (const CurvePoint& point : day) {
    EXPECT_DOUBLE_EQ(par(point.years), point.rate) << point.years;
    // The par yield recomputed from the discount factors, at the half-years.
    const double k = 2 * point.years;
    if (k == std::floor(k)) {
      EXPECT_NEAR(curve.ParOfDiscount(static_cast<int>(k)), point.rate, 1e-10);
    }
  }
  // Flat beyond the shortest and the longest term, and never beyond the
  // rates it joins.
  EXPECT_DOUBLE_EQ(par(0), 1.95);
  EXPECT_DOUBLE_EQ(par(35), 4.98);
  for (std::size_t i = 0; i + 1 < day.size(); ++i) {
    const double low = std::min(day[i].rate, day[i + 1].rate);
    const double high = std::max(day[i].rate, day[i + 1].rate);
    for (int s = 1; s < 20; ++s) {
      const double t = day[i].years + (day[i + 1].years - day[i].years) * s / 20;
      EXPECT_GE(par(t), low - 1e-12) << t;
      EXPECT_LE(par(t), high + 1e-12) << t;
    }
  }
}

TEST(BootstrapTest, TakesPointsInAnyOrderAndAtOneTermTheirMean) {
  const std::vector<CurvePoint> sorted = {{1, 2}, {2, 3}, {5, 3.5}};
  const std::vector<CurvePoint> shuffled = {{5, 3.5}, {1, 2}, {2, 2.5}, {2, 3.5}};
  const ParCurve a = ObservedParCurve(sorted);
  const ParCurve b = ObservedParCurve(shuffled);
  for (double t = 0; t <= 6; t += 0.25) EXPECT_DOUBLE_EQ(a(t), b(t)) << t;
  // One point: a flat curve; two: a step smoothed between them, level at
  // both ends.
  const ParCurve one = ObservedParCurve(std::vector<CurvePoint>{{10, 4}});
  EXPECT_DOUBLE_EQ(one(0.5), 4);
  const ParCurve two = ObservedParCurve(std::vector<CurvePoint>{{1, 2}, {3, 4}});
  EXPECT_DOUBLE_EQ(two(2), 3);
  EXPECT_NEAR(two(1 + 1e-4), 2, 1e-7);
  EXPECT_NEAR(two(3 - 1e-4), 4, 1e-7);
}

}  // namespace
