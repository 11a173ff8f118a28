// Nelson-Siegel and Svensson: the loadings near 0 and far out, the recovery
// of known curves with and without noise, fixed decay parameters against an
// independent solution, the economic constraints against a brute-force
// search with their least squares solved here, the points a fit takes, the
// nesting of the two models, and the degenerate days.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "curves/Curves.h"

namespace {

// The terms in years of the ten maturities a day of the data file has.
const std::vector<double> dayYears = {0.25, 0.5, 1, 2, 3, 5, 7, 10, 20, 30};

std::vector<CurvePoint> PointsOf(const CurveFit& curve, const std::vector<double>& noise = {}) {
  std::vector<CurvePoint> points;
  for (std::size_t i = 0; i < dayYears.size(); ++i)
    points.push_back({dayYears[i], CurveRate(curve, dayYears[i]) + (noise.empty() ? 0.0 : noise[i])});
  return points;
}

CurveFit Curve(CurveModel model, double b0, double b1, double b2, double b3, double t1, double t2) {
  CurveFit c;
  c.model = model;
  c.b0 = b0;
  c.b1 = b1;
  c.b2 = b2;
  c.b3 = b3;
  c.t1 = t1;
  c.t2 = t2;
  return c;
}

// The sum of squares of `points` against `curve`.
double SseOf(const CurveFit& curve, const std::vector<CurvePoint>& points) {
  double s = 0.0;
  for (const CurvePoint& p : points) s += (p.rate - CurveRate(curve, p.years)) * (p.rate - CurveRate(curve, p.years));
  return s;
}

void ExpectFinite(const CurveFit& fit) {
  for (double v : {fit.b0, fit.b1, fit.b2, fit.b3, fit.t1, fit.t2, fit.sse, fit.rmse, fit.maxAbs})
    EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(LoadingsTest, FollowTheirFormulasNearZeroAndFarOut) {
  // References in long double: expm1 has no cancellation; L - e^(-x) has
  // some, which the 64-bit mantissa covers down to x = 1e-3.
  for (double x : {1e-3, 0.01, 0.1, 0.2499999, 0.25, 0.2500001, 0.5, 1.0, 3.0, 10.0, 50.0}) {
    const long double lx = x;
    const long double slope = -std::expm1(-lx) / lx;
    const long double hump = slope - std::exp(-lx);
    EXPECT_NEAR(SlopeLoading(x), static_cast<double>(slope), 2e-16 * static_cast<double>(slope)) << x;
    EXPECT_NEAR(HumpLoading(x), static_cast<double>(hump), 2e-15 * static_cast<double>(hump)) << x;
  }
  // At and near 0 the series: L = 1 - x/2 + x^2/6, L - e^(-x) = x/2 - x^2/3 + x^3/8.
  EXPECT_EQ(SlopeLoading(0.0), 1.0);
  EXPECT_EQ(HumpLoading(0.0), 0.0);
  for (double x : {1e-300, 1e-12, 1e-6}) {
    EXPECT_NEAR(SlopeLoading(x), 1 - x / 2 + x * x / 6, 1e-17) << x;
    EXPECT_NEAR(HumpLoading(x), x / 2 - x * x / 3 + x * x * x / 8, 2e-16 * x) << x;
  }
  // Far out both go as 1/x, and e^(-x) underflows silently.
  for (double x : {800.0, 1e300}) {
    EXPECT_DOUBLE_EQ(SlopeLoading(x), 1 / x);
    EXPECT_DOUBLE_EQ(HumpLoading(x), 1 / x);
  }
}

TEST(CurveRateTest, IsTheLevelPlusTheLoadingsTimesTheirBetas) {
  const CurveFit ns = Curve(CurveModel::NelsonSiegel, 6, -2, 1, 99, 2, 99);
  const double x = 3.0 / 2;
  const double slope = (1 - std::exp(-x)) / x;
  EXPECT_NEAR(CurveRate(ns, 3), 6 - 2 * slope + (slope - std::exp(-x)), 1e-14);
  // At term 0 the level plus the slope; far out the level.
  EXPECT_DOUBLE_EQ(CurveRate(ns, 0), 4.0);
  EXPECT_NEAR(CurveRate(ns, 1e9), 6.0, 1e-8);
  const CurveFit sv = Curve(CurveModel::Svensson, 6, -2, 1, 3, 2, 5);
  const double x2 = 3.0 / 5;
  EXPECT_NEAR(CurveRate(sv, 3), CurveRate(ns, 3) + 3 * ((1 - std::exp(-x2)) / x2 - std::exp(-x2)), 1e-14);
}

// Known curves of every shape: rising, inverted, humped, hollow, one with a
// long decay, and Svensson's second hump.
struct KnownCurve {
  const char* name;
  CurveFit curve;
};
const KnownCurve knownCurves[] = {
    {"rising", Curve(CurveModel::NelsonSiegel, 6, -2, 1, 0, 1.5, 0)},
    {"inverted", Curve(CurveModel::NelsonSiegel, 13, 3, -1, 0, 0.8, 0)},
    {"humped", Curve(CurveModel::NelsonSiegel, 5, -1, 6, 0, 2, 0)},
    {"hollow", Curve(CurveModel::NelsonSiegel, 7, -1, -4, 0, 3, 0)},
    {"long decay", Curve(CurveModel::NelsonSiegel, 8, -4, 2, 0, 12, 0)},
    {"two humps", Curve(CurveModel::Svensson, 5, -2, 3, -2, 1, 8)},
    {"inverted, two humps", Curve(CurveModel::Svensson, 9, 3, -3, 4, 0.5, 4)},
};

TEST(FitCurveTest, RecoversKnownCurves) {
  for (const KnownCurve& known : knownCurves) {
    const CurveFit& truth = known.curve;
    const std::optional<CurveFit> fit = FitCurve(truth.model, PointsOf(truth));
    ASSERT_TRUE(fit) << known.name;
    EXPECT_NEAR(fit->t1, truth.t1, 1e-4 * truth.t1) << known.name;
    EXPECT_NEAR(fit->b0, truth.b0, 1e-4) << known.name;
    EXPECT_NEAR(fit->b1, truth.b1, 1e-4) << known.name;
    EXPECT_NEAR(fit->b2, truth.b2, 1e-4) << known.name;
    if (truth.model == CurveModel::Svensson) {
      EXPECT_NEAR(fit->t2, truth.t2, 1e-4 * truth.t2) << known.name;
      EXPECT_NEAR(fit->b3, truth.b3, 1e-4) << known.name;
    }
    EXPECT_LT(fit->rmse * 100, 1e-5) << known.name;  // basis points
    EXPECT_EQ(fit->points, 10);
    EXPECT_FALSE(fit->atBound) << known.name;
  }
}

TEST(FitCurveTest, FitsNoisyCurvesAtLeastAsWellAsTheTruth) {
  // One basis point up and down in a fixed pattern.
  const std::vector<double> noise = {0.01, -0.01, 0.01, 0.01, -0.01, -0.01, 0.01, -0.01, 0.01, -0.01};
  for (const KnownCurve& known : knownCurves) {
    const CurveFit& truth = known.curve;
    const std::vector<CurvePoint> points = PointsOf(truth, noise);
    const std::optional<CurveFit> fit = FitCurve(truth.model, points);
    ASSERT_TRUE(fit) << known.name;
    // The least-squares fit is at least as close as the curve the points
    // came from, and not much closer: the noise is not a curve.
    EXPECT_LE(fit->sse, SseOf(truth, points)) << known.name;
    EXPECT_GT(fit->rmse * 100, 0.2) << known.name;
    EXPECT_NEAR(fit->sse, SseOf(*fit, points), 1e-15) << known.name;
    EXPECT_NEAR(fit->rmse, std::sqrt(fit->sse / 10), 1e-15) << known.name;
    EXPECT_LE(fit->maxAbs, 0.03) << known.name;
    EXPECT_NEAR(fit->t1, truth.t1, 0.3 * truth.t1) << known.name;
  }
}

TEST(FitCurveTest, FixedDecaysGiveTheLeastSquaresBetas) {
  // For fixed decay parameters the betas solve the normal equations, here
  // well conditioned and solved independently in long double by Cramer's rule.
  const std::vector<double> noise = {0.02, -0.01, 0.0, 0.03, -0.02, 0.01, 0.0, -0.01, 0.02, -0.03};
  const CurveFit truth = Curve(CurveModel::NelsonSiegel, 6, -2, 1, 0, 1.5, 0);
  const std::vector<CurvePoint> points = PointsOf(truth, noise);
  const std::optional<CurveFit> fit = FitCurve(CurveModel::NelsonSiegel, points, {1.5, {}});
  ASSERT_TRUE(fit);
  long double g[3][3] = {};
  long double r[3] = {};
  for (const CurvePoint& p : points) {
    const long double x = p.years / 1.5L;
    const long double slope = -std::expm1(-x) / x;
    const long double column[3] = {1.0L, slope, slope - std::exp(-x)};
    for (int i = 0; i < 3; ++i) {
      r[i] += column[i] * p.rate;
      for (int j = 0; j < 3; ++j) g[i][j] += column[i] * column[j];
    }
  }
  const auto det = [](const long double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  const long double whole = det(g);
  const double got[3] = {fit->b0, fit->b1, fit->b2};
  for (int k = 0; k < 3; ++k) {
    long double m[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = j == k ? r[i] : g[i][j];
    EXPECT_NEAR(got[k], static_cast<double>(det(m) / whole), 1e-9) << "beta " << k;
  }
  EXPECT_EQ(fit->t1, 1.5);
  EXPECT_FALSE(fit->atBound);

  // Svensson with t1 fixed searches t2 only; with both fixed, nothing.
  const CurveFit two = Curve(CurveModel::Svensson, 5, -2, 3, -2, 1, 8);
  const std::optional<CurveFit> oneFixed = FitCurve(CurveModel::Svensson, PointsOf(two), {1.0, {}});
  ASSERT_TRUE(oneFixed);
  EXPECT_EQ(oneFixed->t1, 1.0);
  EXPECT_NEAR(oneFixed->t2, 8.0, 1e-4);
  const std::optional<CurveFit> bothFixed = FitCurve(CurveModel::Svensson, PointsOf(two), {1.0, 8.0});
  ASSERT_TRUE(bothFixed);
  EXPECT_EQ(bothFixed->t2, 8.0);
  EXPECT_NEAR(bothFixed->b3, -2.0, 1e-9);
  EXPECT_LT(bothFixed->rmse, 1e-12);
}

TEST(FitCurveTest, SvenssonNeverFitsWorseThanNelsonSiegel) {
  // A curve Nelson-Siegel fits exactly: Svensson's second hump adds
  // nothing, and its fit stays as good.
  for (const KnownCurve& known : knownCurves) {
    const std::vector<CurvePoint> points = PointsOf(known.curve, {0.01, 0, 0, -0.02, 0, 0.01, 0, 0, 0.01, 0});
    const std::optional<CurveFit> ns = FitCurve(CurveModel::NelsonSiegel, points);
    const std::optional<CurveFit> sv = FitCurve(CurveModel::Svensson, points);
    ASSERT_TRUE(ns && sv);
    EXPECT_LE(sv->sse, ns->sse) << known.name;
    // The humps in order and apart, or the second left out.
    EXPECT_TRUE(sv->t2 >= decayRatio * sv->t1 * (1 - 1e-12) || (sv->t2 == 0 && sv->b3 == 0)) << known.name;
  }
}

TEST(FitCurveTest, FollowsTheRatesWhateverTheirSize) {
  // Plain least squares commutes with moving and stretching the rates: the
  // same decay parameters, the betas and distances moved and stretched
  // alike, and no infinite parameter or distance for rates near the ends of
  // the doubles. (The economic constraints are in percentage points.)
  const std::vector<double> noise = {0.01, -0.01, 0.01, 0.01, -0.01, -0.01, 0.01, -0.01, 0.01, -0.01};
  for (CurveModel model : {CurveModel::NelsonSiegel, CurveModel::Svensson}) {
    const std::vector<CurvePoint> points = PointsOf(knownCurves[2].curve, noise);
    const std::optional<CurveFit> plain = FitCurve(model, points, {}, CurveConstraints::None);
    ASSERT_TRUE(plain);
    for (const auto& [shift, stretch] : {std::pair{1e6, 1.0}, std::pair{0.0, 1e200}, std::pair{0.0, 1e-200}}) {
      std::vector<CurvePoint> moved = points;
      for (CurvePoint& p : moved) p.rate = shift + stretch * p.rate;
      const std::optional<CurveFit> fit = FitCurve(model, moved, {}, CurveConstraints::None);
      ASSERT_TRUE(fit);
      // The sum of squares of deviations near 1e198 is beyond the doubles;
      // everything else is finite.
      CurveFit finite = *fit;
      finite.sse = 0;
      ExpectFinite(finite);
      EXPECT_NEAR(fit->t1, plain->t1, 1e-3 * plain->t1) << shift << " " << stretch;
      EXPECT_NEAR(fit->rmse / stretch, plain->rmse, 1e-6 * plain->rmse) << shift << " " << stretch;
      EXPECT_NEAR(fit->b1 / stretch, plain->b1, 1e-3 * std::abs(plain->b1)) << shift << " " << stretch;
    }
  }
}

TEST(FitCurveTest, HandlesDegenerateDaysWithoutNaN) {
  struct Case {
    const char* name;
    CurveModel model;
    std::vector<CurvePoint> points;
    bool fitted;
    double level;  // b0 when fitted
    double rmse;
  };
  const std::vector<CurvePoint> flat = {{0.25, 5}, {1, 5}, {2, 5}, {5, 5}, {10, 5}, {30, 5}, {20, 5}};
  const std::vector<CurvePoint> oneTerm = {{10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 3.5}};
  const std::vector<CurvePoint> twoTerms = {{1, 2}, {1, 2}, {10, 4}, {10, 4}, {1, 2}, {10, 4}, {1, 2}};
  const Case cases[] = {
      {"no points", CurveModel::NelsonSiegel, {}, false, 0, 0},
      {"three points", CurveModel::NelsonSiegel, {{1, 2}, {5, 3}, {10, 4}}, false, 0, 0},
      {"five points", CurveModel::Svensson, {{1, 2}, {2, 2.5}, {5, 3}, {7, 3.2}, {10, 4}}, false, 0, 0},
      {"four points", CurveModel::Svensson, {{1, 2}, {3, 2.5}, {5, 3}, {10, 4}}, false, 0, 0},
      {"four points", CurveModel::NelsonSiegel, {{1, 2}, {3, 2.5}, {5, 3}, {10, 4}}, true, NAN, 0},
      {"all rates equal", CurveModel::NelsonSiegel, flat, true, 5, 0},
      {"all rates equal", CurveModel::Svensson, flat, true, 5, 0},
      // One term: only the level, at the mean, off by the spread.
      {"one term", CurveModel::NelsonSiegel, oneTerm, true, 3.5, std::sqrt(17.5 / 7)},
      {"one term", CurveModel::Svensson, oneTerm, true, 3.5, std::sqrt(17.5 / 7)},
      {"two terms", CurveModel::Svensson, twoTerms, true, NAN, 0},
  };
  // Terms too close together for any decay to keep the loadings apart:
  // with the constraints Nelson-Siegel's betas of those that cannot be told
  // apart are 0, and the others sound; Svensson's are held at their caps.
  std::vector<CurvePoint> close;
  for (int i = 0; i < 7; ++i) close.push_back({1.0 + 0.1 * i, 2.0 + 0.05 * i * i - 0.3 * (i % 2)});
  for (const CurveModel model : {CurveModel::NelsonSiegel, CurveModel::Svensson}) {
    SCOPED_TRACE(model == CurveModel::Svensson ? "svensson" : "nelson-siegel");
    const std::optional<CurveFit> fit = FitCurve(model, close);
    ASSERT_TRUE(fit);
    ExpectFinite(*fit);
    EXPECT_TRUE(fit->atBound);
    EXPECT_GE(fit->b0, 0.0);
    EXPECT_GE(fit->b0 + fit->b1, 0.0);
    for (const double beta : {fit->b1, fit->b2, fit->b3}) EXPECT_LE(std::abs(beta), betaCap);
    if (model == CurveModel::NelsonSiegel) {
      for (const double beta : {fit->b0, fit->b1, fit->b2}) EXPECT_LE(std::abs(beta), 25.0);
      EXPECT_EQ(fit->b3, 0.0);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without constraints, and with them on every day of four points or
    // more (Svensson's of five the Nelson-Siegel fit), never closer than
    // without.
    const std::optional<CurveFit> fit = FitCurve(c.model, c.points, {}, CurveConstraints::None);
    const std::optional<CurveFit> bounded = FitCurve(c.model, c.points);
    EXPECT_EQ(bounded.has_value(), c.points.size() >= 4);
    if (bounded) {
      ExpectFinite(*bounded);
      EXPECT_GE(bounded->rmse, c.rmse - 1e-6);
      EXPECT_GE(bounded->b0, 0.0);
    }
    ASSERT_EQ(fit.has_value(), c.fitted) << c.name;
    if (!fit) continue;
    ExpectFinite(*fit);
    if (!std::isnan(c.level)) {
      EXPECT_NEAR(fit->b0, c.level, 1e-9) << c.name;
    }
    EXPECT_NEAR(fit->rmse, c.rmse, 1e-6) << c.name;
    EXPECT_GE(fit->t1, decayLowest) << c.name;
    EXPECT_LE(fit->t1, decayHighest) << c.name;
  }
}

TEST(FitCurveTest, TakesOnePointMoreThanTheParametersFitted) {
  struct Case {
    CurveModel model;
    FixedDecays fixed;
    CurveConstraints constraints;
    int fewest;
  };
  const Case cases[] = {
      // With the constraints one more than Nelson-Siegel's three betas: its
      // decay is held where it cannot be searched, and Svensson falls back
      // to it.
      {CurveModel::NelsonSiegel, {}, CurveConstraints::Economic, 4},
      {CurveModel::NelsonSiegel, {1.5, {}}, CurveConstraints::Economic, 4},
      {CurveModel::Svensson, {}, CurveConstraints::Economic, 4},
      {CurveModel::Svensson, {1.0, {}}, CurveConstraints::Economic, 4},
      {CurveModel::Svensson, {1.0, 8.0}, CurveConstraints::Economic, 4},
      {CurveModel::NelsonSiegel, {}, CurveConstraints::None, 4},
      {CurveModel::NelsonSiegel, {1.5, {}}, CurveConstraints::None, 4},
      {CurveModel::Svensson, {}, CurveConstraints::None, 6},
      {CurveModel::Svensson, {1.0, 8.0}, CurveConstraints::None, 6},
  };
  const CurveFit truth = Curve(CurveModel::Svensson, 5, -2, 3, -2, 1, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.model == CurveModel::Svensson ? "svensson " : "nelson-siegel ")
                                    << c.fixed.t1.has_value() + c.fixed.t2.has_value() << " fixed, "
                                    << (c.constraints == CurveConstraints::None ? "none" : "economic"));
    EXPECT_EQ(FewestPoints(c.model, c.fixed, c.constraints), c.fewest);
    std::vector<CurvePoint> points = PointsOf(truth);
    points.resize(static_cast<std::size_t>(c.fewest));
    EXPECT_TRUE(FitCurve(c.model, points, c.fixed, c.constraints));
    points.pop_back();
    EXPECT_FALSE(FitCurve(c.model, points, c.fixed, c.constraints));
  }
}

// The least squares of the betas of `model` at fixed decays within the
// economic constraints (b0 within 2 of the yield of the longest term and
// b0 + b1 within 1.5 of that of the shortest, neither below 0; |b1|, |b2|
// and |b3| at most 30), solved here on its own: for each set of the five
// combinations b0, b0 + b1, b1, b2, b3 held at either end of their range or
// free, the
// equations of the least squares with those held (the normal equations
// beside the held values, with their multipliers), in long double, and of
// the solutions within every range the one with the least sum of squares.
struct BoundedSolution {
  std::array<double, 4> b{};
  double sse = INFINITY;
};

BoundedSolution BoundedLeastSquares(CurveModel model, const std::vector<CurvePoint>& points, double t1, double t2) {
  const std::size_t betas = model == CurveModel::Svensson ? 4 : 3;
  const std::size_t combinations = betas + 1;
  // The combinations: their weights on b0 ... b3 and their ranges.
  const auto shortest = std::min_element(points.begin(), points.end(),
                                         [](const CurvePoint& a, const CurvePoint& b) { return a.years < b.years; });
  const auto longest = std::max_element(points.begin(), points.end(),
                                        [](const CurvePoint& a, const CurvePoint& b) { return a.years < b.years; });
  const long double weights[5][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const long double lowest[5] = {std::max(0.0, longest->rate - 2), std::max(0.0, shortest->rate - 1.5), -30, -30, -30};
  const long double highest[5] = {longest->rate + 2, shortest->rate + 1.5, 30, 30, 30};
  const auto column = [&](std::size_t beta, double m) -> long double {
    const long double x = m / static_cast<long double>(t1);
    const long double x2 = m / static_cast<long double>(t2);
    switch (beta) {
      case 0:
        return 1.0L;
      case 1:
        return -std::expm1(-x) / x;
      case 2:
        return -std::expm1(-x) / x - std::exp(-x);
      default:
        return -std::expm1(-x2) / x2 - std::exp(-x2);
    }
  };
  // The normal equations of the free betas, once.
  std::vector<std::vector<long double>> normal(betas, std::vector<long double>(betas + 1, 0.0L));
  for (const CurvePoint& p : points) {
    std::array<long double, 4> x{};
    for (std::size_t i = 0; i < betas; ++i) x[i] = column(i, p.years);
    for (std::size_t i = 0; i < betas; ++i) {
      normal[i][betas] += x[i] * p.rate;
      for (std::size_t j = 0; j < betas; ++j) normal[i][j] += x[i] * x[j];
    }
  }
  BoundedSolution best;
  int sets = 1;
  for (std::size_t c = 0; c < combinations; ++c) sets *= 3;
  // Set 0 holds nothing: where its solution lies within every range it is
  // the optimum of the convex problem.
  for (int set = 0; set < sets; ++set) {
    // held[c]: 0 free, 1 at its lowest, 2 at its highest.
    std::array<int, 5> held{};
    for (std::size_t c = 0, rest = static_cast<std::size_t>(set); c < combinations; ++c, rest /= 3)
      held[c] = static_cast<int>(rest % 3);
    std::vector<std::size_t> rows;
    for (std::size_t c = 0; c < combinations; ++c)
      if (held[c] != 0) rows.push_back(c);
    const std::size_t k = betas + rows.size();
    std::vector<std::vector<long double>> g(k, std::vector<long double>(k + 1, 0.0L));
    for (std::size_t i = 0; i < betas; ++i) {
      for (std::size_t j = 0; j < betas; ++j) g[i][j] = normal[i][j];
      g[i][k] = normal[i][betas];
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::size_t c = rows[r];
      for (std::size_t j = 0; j < betas; ++j) {
        g[betas + r][j] = weights[c][j];
        g[j][betas + r] = weights[c][j];
      }
      g[betas + r][k] = held[c] == 1 ? lowest[c] : highest[c];
    }
    // Gaussian elimination with partial pivoting; a singular set is left out.
    bool singular = false;
    for (std::size_t c = 0; c < k && !singular; ++c) {
      std::size_t pivot = c;
      for (std::size_t r = c + 1; r < k; ++r)
        if (std::abs(g[r][c]) > std::abs(g[pivot][c])) pivot = r;
      singular = !(std::abs(g[pivot][c]) > 1e-15L);
      std::swap(g[c], g[pivot]);
      for (std::size_t r = 0; r < k && !singular; ++r) {
        if (r == c) continue;
        const long double f = g[r][c] / g[c][c];
        for (std::size_t j = c; j <= k; ++j) g[r][j] -= f * g[c][j];
      }
    }
    if (singular) continue;
    std::array<double, 4> b{};
    for (std::size_t i = 0; i < betas; ++i) b[i] = static_cast<double>(g[i][k] / g[i][i]);
    bool within = true;
    for (std::size_t c = 0; c < combinations; ++c) {
      long double value = 0;
      for (std::size_t j = 0; j < betas; ++j) value += weights[c][j] * b[j];
      within = within && value >= lowest[c] - 1e-9L && value <= highest[c] + 1e-9L;
    }
    if (!within) continue;
    const double sse = SseOf(Curve(model, b[0], b[1], b[2], b[3], t1, t2), points);
    if (sse < best.sse) best = {b, sse};
    if (set == 0) break;
  }
  return best;
}

TEST(FitCurveTest, GivesTheOptimumWithinTheEconomicConstraints) {
  // Days whose least-squares curve breaks a constraint: the fit lies on
  // it, and no decay of a far finer grid does better within all of them.
  struct Case {
    const char* name;
    CurveFit truth;
    FixedDecays fixed;
    bool level;      // b0 at an end of its band
    bool shortRate;  // b0 + b1 at an end of its band (here 0)
    bool cap;        // a cap holds at equality
  };
  const Case cases[] = {
      {"short rate below 0", Curve(CurveModel::NelsonSiegel, 3, -3.6, 1, 0, 1, 0), {}, false, true, false},
      {"level below 0", Curve(CurveModel::NelsonSiegel, -0.6, 3, 7, 0, 4, 0), {}, true, false, false},
      {"short rate below 0, second hump",
       Curve(CurveModel::Svensson, 4, -6.5, 2, -1, 0.8, 6),
       {0.8, {}},
       false,
       true,
       false},
      {"humps beyond their cap", Curve(CurveModel::Svensson, 5, -2, 80, -75, 1.5, 3), {1.5, {}}, false, false, true},
  };
  const std::vector<double> noise = {0.01, -0.01, 0.01, 0.01, -0.01, -0.01, 0.01, -0.01, 0.01, -0.01};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CurvePoint> points = PointsOf(c.truth, noise);
    const std::optional<CurveFit> plain = FitCurve(c.truth.model, points, c.fixed, CurveConstraints::None);
    const std::optional<CurveFit> fit = FitCurve(c.truth.model, points, c.fixed);
    ASSERT_TRUE(plain && fit);
    // The unconstrained optimum breaks the constraint.
    if (c.level || c.shortRate) {
      EXPECT_LT(c.level ? plain->b0 : plain->b0 + plain->b1, 0.0);
    }
    if (c.cap) {
      EXPECT_GT(std::max(std::abs(plain->b2), std::abs(plain->b3)), betaCap);
    }
    EXPECT_EQ(fit->levelAtBound, c.level);
    EXPECT_EQ(fit->shortRateAtBound, c.shortRate);
    EXPECT_EQ(fit->betaAtCap, c.cap);
    EXPECT_TRUE(fit->atBound);
    if (c.level) {
      EXPECT_EQ(fit->b0, 0.0);
    }
    if (c.shortRate) {
      EXPECT_NEAR(fit->b0 + fit->b1, 0.0, 1e-12);
    }
    EXPECT_GE(fit->b0, 0.0);
    EXPECT_GE(fit->b0 + fit->b1, 0.0);
    EXPECT_LE(std::max({std::abs(fit->b1), std::abs(fit->b2), std::abs(fit->b3)}), betaCap);
    EXPECT_NEAR(fit->sse, SseOf(*fit, points), 1e-14);
    // Brute force over 4001 values of the searched decay, even in log: for
    // Nelson-Siegel across the range where its hump peaks within the terms
    // (0.25 to 30 years), for Svensson with t1 fixed t2 from 1.5 t1 up to
    // 45 years.
    const bool second = c.fixed.t1.has_value();
    std::vector<double> trials;
    for (int j = 0; j < 4001; ++j) {
      const double share = j / 4000.0;
      if (!second) {
        trials.push_back(0.25 / humpPeak * std::pow(30 / 0.25, share));
        continue;
      }
      const double t1 = *c.fixed.t1;
      trials.push_back(decayRatio * t1 * std::pow(45 / (decayRatio * t1), share));
    }
    BoundedSolution best;
    double bestT = 0;
    for (const double t : trials) {
      const BoundedSolution at = second ? BoundedLeastSquares(c.truth.model, points, *c.fixed.t1, t)
                                        : BoundedLeastSquares(c.truth.model, points, t, 0);
      if (at.sse < best.sse) {
        best = at;
        bestT = t;
      }
    }
    EXPECT_LE(fit->sse, best.sse * (1 + 1e-9));
    EXPECT_NEAR(fit->sse, best.sse, 1e-3 * best.sse);
    EXPECT_NEAR(second ? fit->t2 : fit->t1, bestT, 2e-3 * bestT);
    const double got[] = {fit->b0, fit->b1, fit->b2, fit->b3};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], best.b[k], 1e-2) << "beta " << k;
    EXPECT_GT(fit->sse, plain->sse);
  }
}

TEST(FitCurveTest, KeepsTheEconomicFitsOfKnownCurvesInsideTheConstraints) {
  // The known curves lie within the constraints: with them each is found
  // as without them, and its Svensson fit is never above its Nelson-Siegel
  // fit under the same constraints.
  const std::vector<double> noise = {0.01, -0.01, 0.01, 0.01, -0.01, -0.01, 0.01, -0.01, 0.01, -0.01};
  for (const KnownCurve& known : knownCurves) {
    SCOPED_TRACE(known.name);
    const std::vector<CurvePoint> points = PointsOf(known.curve, noise);
    const std::optional<CurveFit> plain = FitCurve(known.curve.model, points, {}, CurveConstraints::None);
    const std::optional<CurveFit> fit = FitCurve(known.curve.model, points);
    ASSERT_TRUE(plain && fit);
    EXPECT_NEAR(fit->sse, plain->sse, 1e-9 * plain->sse + 1e-15);
    EXPECT_FALSE(fit->levelAtBound || fit->shortRateAtBound);
    const std::optional<CurveFit> ns = FitCurve(CurveModel::NelsonSiegel, points);
    const std::optional<CurveFit> sv = FitCurve(CurveModel::Svensson, points);
    ASSERT_TRUE(ns && sv);
    EXPECT_LE(sv->sse, ns->sse);
  }
}

}  // namespace
