// The searches of numerics against minima known in closed form: Brent's
// method, the grid and its best local minima, the global search in log(t),
// and the Levenberg-Marquardt descent on Rosenbrock's valley.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numerics/Brent.h"
#include "numerics/Grid.h"
#include "numerics/LevenbergMarquardt.h"

namespace {

TEST(BrentTest, FindsTheMinimumOfSmoothKinkedAndPartlyInfiniteFunctions) {
  const struct {
    const char* name;
    double (*f)(double);
    double a, b, x, at;
  } cases[] = {
      {"parabola", [](double s) { return (s - 0.3) * (s - 0.3) + 1; }, -1, 2, 0, 0.3},
      {"kink", [](double s) { return std::abs(s - 0.7); }, 0, 1, 0.2, 0.7},
      {"quartic", [](double s) { return std::pow(s + 1.25, 4); }, -3, 1, 0.5, -1.25},
      {"infinite below 0",
       [](double s) { return s < 0 ? std::numeric_limits<double>::infinity() : (s - 0.4) * (s - 0.4); }, -1, 1, 0.9,
       0.4},
  };
  for (const auto& c : cases) {
    const Minimum found = BrentOf(c.f, c.a, c.b, c.x, c.f(c.x), 1e-8);
    // A quartic's bottom is flat: its value pins the point only to a power 1/4.
    EXPECT_NEAR(found.x, c.at, std::string(c.name) == "quartic" ? 1e-3 : 1e-7) << c.name;
    EXPECT_EQ(found.value, c.f(found.x)) << c.name;
  }
}

TEST(GridTest, TheLogGridEndsExactlyAndStepsByOneRatio) {
  const std::vector<double> grid = LogGrid(0.1, 30, 61);
  ASSERT_EQ(grid.size(), 61u);
  EXPECT_EQ(grid.front(), 0.1);
  EXPECT_EQ(grid.back(), 30.0);
  const double ratio = std::pow(300.0, 1.0 / 60);
  for (std::size_t j = 1; j < grid.size(); ++j) EXPECT_NEAR(grid[j] / grid[j - 1], ratio, 1e-12) << j;
}

TEST(GridTest, BestLocalMinimaAreTheSmallestValleysSmallestFirst) {
  const std::vector<double> values = {3, 1, 2, 0, 5, 0.5, 4, 4, 6};
  const auto neighbours = [&](std::size_t j, auto&& visit) {
    if (j > 0) visit(j - 1);
    if (j + 1 < values.size()) visit(j + 1);
  };
  EXPECT_EQ(BestLocalMinima(values, 2, neighbours), (std::vector<std::size_t>{3, 5}));
  // 4 at index 6 lies beside 0.5; the 4 at index 7 has no smaller neighbour.
  EXPECT_EQ(BestLocalMinima(values, 9, neighbours), (std::vector<std::size_t>{3, 5, 1, 7}));
}

// Two valleys in log(t), at t = 2 (f = 0.5) and at t = 10 (f = 0): the
// search finds the lower one, by the golden section and by Brent's method.
TEST(GridTest, TheGlobalSearchFindsTheLowerOfTwoValleys) {
  const auto f = [](double t) {
    const double a = std::log(t / 2);
    const double b = std::log(t / 10);
    return a * a * b * b + 0.5 * b * b / (b * b + 1);
  };
  for (const bool parabolic : {false, true}) {
    const Minimum found = LogGridMinimum(f, 0.1, 30, 61, 2, parabolic, 1e-9);
    EXPECT_NEAR(found.x, 10, 1e-6) << parabolic;
    EXPECT_NEAR(found.value, 0, 1e-12) << parabolic;
  }
  // An empty range gives its lower end.
  EXPECT_EQ(LogGridMinimum(f, 2, 2, 61, 2, true, 1e-9).x, 2);
}

// Rosenbrock's valley as least squares, r = (10 (y - x^2), 1 - x): its
// bottom is (1, 1), reached along the curved valley from (-1.2, 1).
TEST(LevenbergMarquardtTest, TheDescentReachesTheBottomOfRosenbrocksValley) {
  struct Point {
    double x = 0.0;
    double y = 0.0;
    double sse = 0.0;
  };
  struct Linearization {
    std::vector<double> residual;
    std::vector<double> jx;
    std::vector<double> jy;
  };
  const auto at = [](double x, double y) {
    const double r1 = 10 * (y - x * x);
    const double r2 = 1 - x;
    return Point{x, y, r1 * r1 + r2 * r2};
  };
  const auto linearize = [](const Point& p) {
    return Linearization{{10 * (p.y - p.x * p.x), 1 - p.x}, {-20 * p.x, -1}, {10, 0}};
  };
  const auto step = [&](const Linearization& lin, const Point& p, double root) {
    std::vector<std::vector<double>> columns = {Padded(lin.jx, 2), Padded(lin.jy, 2)};
    columns[0][2] = root;
    columns[1][3] = root;
    const std::vector<double> delta = DampedSolution(lin.residual, columns);
    return at(p.x + delta[0], p.y + delta[1]);
  };
  const auto distance = [](const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); };
  DampingPlan plan;
  plan.mostMoves = 200;
  plan.shortMove = 1e-12;
  const Point bottom = DampedDescent(at(-1.2, 1), linearize, step, distance, plan);
  EXPECT_NEAR(bottom.x, 1, 1e-9);
  EXPECT_NEAR(bottom.y, 1, 1e-9);
  EXPECT_LT(bottom.sse, 1e-18);
  // With one move allowed it stops after it, lower than where it began.
  plan.mostMoves = 1;
  EXPECT_LT(DampedDescent(at(-1.2, 1), linearize, step, distance, plan).sse, at(-1.2, 1).sse);
}

}  // namespace
