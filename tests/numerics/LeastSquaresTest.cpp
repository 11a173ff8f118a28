// QrBasis: least-squares solutions against known answers, dependent columns,
// the trial of a last column and going back, a system whose normal
// equations would lose every digit, solutions within lower bounds on the
// betas against their answers by hand and against brute force, and the
// variance inflation of nearly
// dependent columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/LeastSquares.h"

namespace {

const std::vector<double> ones = {1, 1, 1, 1};
const std::vector<double> terms = {0, 1, 2, 3};
// 1 + 2x plus 0.5 (1, -1, -1, 1), which is orthogonal to 1 and x: the
// solution is (1, 2) and the sum of squares 4 * 0.25.
const std::vector<double> observed = {1.5, 2.5, 4.5, 7.5};

TEST(QrBasisTest, SolvesAnOverdeterminedSystemExactly) {
  QrBasis basis(observed, 2);
  EXPECT_TRUE(basis.Add(ones));
  // Against the mean 4 alone: 2.5^2 + 1.5^2 + 0.5^2 + 3.5^2.
  EXPECT_NEAR(basis.Sse(), 21.0, 1e-13);
  EXPECT_TRUE(basis.Add(terms));
  const std::vector<double> b = basis.Betas();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0], 1.0, 1e-14);
  EXPECT_NEAR(b[1], 2.0, 1e-14);
  EXPECT_NEAR(basis.Sse(), 1.0, 1e-14);
}

TEST(QrBasisTest, DropsADependentColumnWithBetaZero) {
  QrBasis basis(observed, 3);
  basis.Add(ones);
  basis.Add(terms);
  const std::vector<double> combination = {1, 3, 5, 7};  // 1 + 2x
  EXPECT_FALSE(basis.Add(combination));
  const std::vector<double> b = basis.Betas();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(b[0], 1.0, 1e-14);
  EXPECT_NEAR(b[1], 2.0, 1e-14);
  EXPECT_EQ(b[2], 0.0);
  EXPECT_NEAR(basis.Sse(), 1.0, 1e-14);
}

TEST(QrBasisTest, TriesALastColumnAndGoesBack) {
  QrBasis basis(observed, 3);
  basis.Add(ones);
  const std::vector<double> squares = {0, 1, 4, 9};
  const double sseWithTerms = basis.SseWith(terms);
  EXPECT_NEAR(sseWithTerms, 1.0, 1e-14);
  const QrBasis::Projection projection = basis.Project();
  EXPECT_NEAR(projection.SseWith(terms, 14.0), 1.0, 1e-12);
  EXPECT_NEAR(projection.rr, basis.Sse(), 1e-14);
  basis.Add(terms);
  EXPECT_NEAR(basis.Sse(), sseWithTerms, 1e-14);
  basis.Add(squares);
  basis.Truncate(1);
  EXPECT_EQ(basis.Columns(), 1);
  EXPECT_NEAR(basis.SseWith(terms), sseWithTerms, 1e-14);
  // More columns than observations: the fifth is dependent.
  QrBasis square(std::vector<double>{1, 2}, 3);
  EXPECT_TRUE(square.Add(std::vector<double>{1, 0}));
  EXPECT_TRUE(square.Add(std::vector<double>{0, 1}));
  EXPECT_FALSE(square.Add(std::vector<double>{1, 1}));
  EXPECT_EQ(square.Sse(), 0.0);
}

TEST(QrBasisTest, KeepsTheDigitsTheNormalEquationsLose) {
  // Columns 1 and 1 + 1e-7 x: the condition number is about 1e7, that of
  // the normal equations 1e14, which leaves them about two digits.
  const double e = 1e-7;
  std::vector<double> nearlyOnes;
  std::vector<double> y;
  for (double x : {0.0, 1.0, 2.0, 3.0, 4.0}) {
    nearlyOnes.push_back(1 + e * x);
    y.push_back(2 + 3 * (1 + e * x));
  }
  QrBasis basis(y, 2);
  basis.Add(std::vector<double>(5, 1.0));
  basis.Add(nearlyOnes);
  const std::vector<double> b = basis.Betas();
  EXPECT_NEAR(b[0], 2.0, 1e-7);
  EXPECT_NEAR(b[1], 3.0, 1e-7);
}

// The sum of squares of observed - b0 - b1 * terms.
double SseAt(double b0, double b1) {
  double s = 0.0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    const double e = observed[i] - b0 - b1 * terms[i];
    s += e * e;
  }
  return s;
}

TEST(QrBasisTest, HoldsTheBetasWithinLowerBounds) {
  // 1 + 2x plus the orthogonal wobble: the least squares within the bounds,
  // by hand. With b0 = 2 held, b1 = sum x (y - 2) / sum x^2 = 22 / 14; with
  // b0 + b1 = 4, b0 (1 - x) + 4x fits y and b0 = 14 / 6.
  struct Case {
    const char* name;
    std::vector<BetaBound> bounds;
    double b0;
    double b1;
    unsigned active;
  };
  const Case cases[] = {
      {"none", {}, 1, 2, 0},
      {"met", {{{1, 0}, 0.5}}, 1, 2, 0},
      {"b0 >= 2", {{{1, 0}, 2}}, 2, 22.0 / 14, 1},
      {"b1 <= 1.5", {{{0, -1}, -1.5}}, 1.75, 1.5, 1},
      {"b0 >= 2 met, then b1 >= 2", {{{0, 1}, 1.9}, {{1, 0}, 2}, {{0, 1}, 2}}, 2, 2, 6},
      {"b0 + b1 >= 4", {{{1, 1}, 4}}, 7.0 / 3, 5.0 / 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QrBasis basis(observed, 3);
    basis.Add(ones);
    basis.Add(terms);
    const BoundedBetas bounded = basis.BetasWithin(c.bounds);
    ASSERT_EQ(bounded.betas.size(), 2u);
    EXPECT_NEAR(bounded.betas[0], c.b0, 1e-12);
    EXPECT_NEAR(bounded.betas[1], c.b1, 1e-12);
    EXPECT_EQ(bounded.active, c.active);
    EXPECT_NEAR(bounded.sse, SseAt(bounded.betas[0], bounded.betas[1]), 1e-12);
    EXPECT_NEAR(basis.SseWithin(c.bounds), bounded.sse, 1e-12);
    // The same with the second column tried from the projection of the
    // first alone.
    QrBasis first(observed, 3);
    first.Add(ones);
    EXPECT_NEAR(first.Project(c.bounds, 0.0).SseWithin(terms, 14.0), bounded.sse, 1e-12);
    // The projection within the bounds: its residual is y less the bounded
    // fit, which no free move of the betas lowers.
    const QrBasis::Projection within = basis.ProjectWithin(c.bounds);
    std::vector<double> residual = within.residual;
    for (std::size_t i = 0; i < residual.size(); ++i)
      EXPECT_NEAR(residual[i], observed[i] - bounded.betas[0] - bounded.betas[1] * terms[i], 1e-12);
    EXPECT_NEAR(within.rr, bounded.sse, 1e-12);
    within.RemoveFrom(residual);
    for (std::size_t i = 0; i < residual.size(); ++i) EXPECT_NEAR(residual[i], within.residual[i], 1e-12);
  }
  // With b0 held, the free moves are those of b1 alone: x is taken off
  // whole, the constant keeps its part orthogonal to x.
  QrBasis basis(observed, 2);
  basis.Add(ones);
  basis.Add(terms);
  const std::vector<BetaBound> held = {{{1, 0}, 2}};
  const QrBasis::Projection within = basis.ProjectWithin(held);
  std::vector<double> x = terms;
  within.RemoveFrom(x);
  for (double v : x) EXPECT_NEAR(v, 0.0, 1e-12);
  std::vector<double> constant = ones;
  within.RemoveFrom(constant);
  for (std::size_t i = 0; i < constant.size(); ++i) EXPECT_NEAR(constant[i], 1 - terms[i] * 6 / 14, 1e-12);
  // A dropped column keeps its beta 0 whatever the bound says of it.
  QrBasis dropped(observed, 3);
  dropped.Add(ones);
  dropped.Add(terms);
  dropped.Add(std::vector<double>{1, 3, 5, 7});
  const BoundedBetas withDropped = dropped.BetasWithin(std::vector<BetaBound>{{{1, 0, 1}, 2}});
  EXPECT_EQ(withDropped.betas[2], 0.0);
  EXPECT_NEAR(withDropped.betas[0], 2.0, 1e-12);
}

// The least sum of squares of observed against b0 + b1 x within `bounds`,
// by brute force: of the unbounded solution, the least squares along each
// bound's line and the meeting point of each two lines, the one within
// every bound with the least sum.
double BruteForceSseWithin(const std::vector<BetaBound>& bounds) {
  const auto within = [&](double b0, double b1) {
    for (const BetaBound& b : bounds)
      if (b.weights[0] * b0 + b.weights[1] * b1 < b.lowest - 1e-9) return false;
    return true;
  };
  double best = within(1, 2) ? SseAt(1, 2) : INFINITY;
  for (const BetaBound& a : bounds) {
    // Along w0 b0 + w1 b1 = lowest: (b0, b1) = p + s (-w1, w0), the sum
    // quadratic in s, its least at the zero of its slope.
    const double w0 = a.weights[0], w1 = a.weights[1];
    const double size = w0 * w0 + w1 * w1;
    const double p0 = w0 * a.lowest / size, p1 = w1 * a.lowest / size;
    const double f0 = SseAt(p0, p1), fp = SseAt(p0 - w1, p1 + w0), fm = SseAt(p0 + w1, p1 - w0);
    const double s = (fm - fp) / (2 * (fp + fm - 2 * f0));
    if (within(p0 - s * w1, p1 + s * w0)) best = std::min(best, SseAt(p0 - s * w1, p1 + s * w0));
    for (const BetaBound& b : bounds) {
      const double det = a.weights[0] * b.weights[1] - a.weights[1] * b.weights[0];
      if (std::abs(det) < 1e-9) continue;
      const double b0 = (a.lowest * b.weights[1] - b.lowest * a.weights[1]) / det;
      const double b1 = (a.weights[0] * b.lowest - b.weights[0] * a.lowest) / det;
      if (within(b0, b1)) best = std::min(best, SseAt(b0, b1));
    }
  }
  return best;
}

TEST(QrBasisTest, HoldsTheBetasWithinManyBoundsAsBruteForceDoes) {
  // Sets of up to eight bounds, each at a random direction with a random
  // slack, all met by (0.7, 1.1) so that together they can be met: the
  // least sum within them against brute force, and the betas within them.
  std::uint32_t state = 12345;
  const auto uniform = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
  };
  QrBasis basis(observed, 2);
  basis.Add(ones);
  basis.Add(terms);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<BetaBound> bounds;
    const std::size_t count = 1 + static_cast<std::size_t>(uniform() * maxBetaBounds);
    for (std::size_t i = 0; i < count && i < maxBetaBounds; ++i) {
      const double angle = 6.283185307179586 * uniform();
      BetaBound bound{{std::cos(angle), std::sin(angle)}, 0.0};
      bound.lowest = bound.weights[0] * 0.7 + bound.weights[1] * 1.1 - 2 * uniform();
      bounds.push_back(bound);
    }
    SCOPED_TRACE(trial);
    const BoundedBetas bounded = basis.BetasWithin(bounds);
    EXPECT_NEAR(bounded.sse, BruteForceSseWithin(bounds), 1e-9);
    EXPECT_NEAR(bounded.sse, SseAt(bounded.betas[0], bounded.betas[1]), 1e-9);
    EXPECT_NEAR(basis.SseWithin(bounds), bounded.sse, 1e-12);
    for (const BetaBound& b : bounds)
      EXPECT_GE(b.weights[0] * bounded.betas[0] + b.weights[1] * bounded.betas[1], b.lowest - 1e-9);
  }
}

TEST(QrBasisTest, InflatesTheVarianceOfNearlyDependentColumns) {
  // Two columns at an angle theta, 1 and 1 + e x: each inflated 1 / sin^2
  // theta.
  for (const double e : {1.0, 0.1, 1e-3}) {
    SCOPED_TRACE(e);
    std::vector<double> tilted;
    for (double x : terms) tilted.push_back(1 + e * x);
    QrBasis basis(observed, 2);
    basis.Add(ones);
    basis.Add(tilted);
    double dot = 0.0, size = 0.0;
    for (double v : tilted) {
      dot += v;
      size += v * v;
    }
    const double cos2 = dot * dot / (4.0 * size);
    EXPECT_NEAR(basis.LargestInflation(), 1 / (1 - cos2), 1e-6 / (1 - cos2));
    // The same from the projection of the first column, and the limit.
    QrBasis first(observed, 2);
    first.Add(ones);
    const double inflation = 1 / (1 - cos2);
    EXPECT_TRUE(std::isfinite(first.Project({}, inflation * 1.01).SseWithin(tilted, size)));
    EXPECT_EQ(first.Project({}, inflation * 0.99).SseWithin(tilted, size), std::numeric_limits<double>::infinity());
  }
  QrBasis orthogonal(std::vector<double>{1, 2}, 2);
  orthogonal.Add(std::vector<double>{1, 0});
  orthogonal.Add(std::vector<double>{0, 1});
  EXPECT_NEAR(orthogonal.LargestInflation(), 1.0, 1e-15);
}

}  // namespace
