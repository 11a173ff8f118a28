// The golden-section search, its trial points, its calls of the
// objective and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "TestSupport.h"
#include "numerics/GoldenSection.h"

namespace {

// Every trial point the objectives below were called with, in order.
std::vector<double> calls;

double Constant(double t) {
  calls.push_back(t);
  return 2.0;
}
double Decreasing(double t) {
  calls.push_back(t);
  return -t;
}
double Increasing(double t) {
  calls.push_back(t);
  return t;
}
double Parabola(double t) {
  calls.push_back(t);
  return (t - 0.3) * (t - 0.3);
}
double Failing(double t) {
  calls.push_back(t);
  if (calls.size() == 3) throw std::runtime_error("fault in the objective");
  return t;
}

class GoldenSectionTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
};

struct SearchCase {
  const char* name;
  double (*f)(double);
  double lower;
  double upper;
  double tolerance;
  double result;
  double resultTolerance;
  std::size_t callCount;
};

const SearchCase searchCases[] = {
    // Ties keep the upper part, so a constant moves the lower end every pass.
    {"constant", Constant, 0.01, 0.99, 0.001, 0.98964076, 5e-9, 17},
    {"decreasing", Decreasing, 0.01, 0.99, 0.001, 0.98964076, 5e-9, 17},
    {"increasing", Increasing, 0.01, 0.99, 0.001, 0.01035924, 5e-9, 17},
    {"parabola", Parabola, 0.01, 0.99, 0.001, 0.3000814, 5e-8, 17},
    // No pass when the bracket starts no wider than the tolerance.
    {"narrow bracket", Increasing, 0.5, 0.5005, 0.001, 0.50025, 1e-15, 2},
    {"width equal to the tolerance", Increasing, 0.0, 0.001, 0.001, 0.0005, 1e-15, 2},
    {"upper below lower", Increasing, 0.7, 0.2, 0.001, 0.45, 1e-15, 2},
};

TEST_F(GoldenSectionTest, FindsTheMinimumWithOneCallPerPass) {
  for (const SearchCase& c : searchCases) {
    calls.clear();
    const double result = GoldenSectionOf(c.f, c.lower, c.upper, c.tolerance);
    EXPECT_NEAR(result, c.result, c.resultTolerance) << c.name;
    EXPECT_EQ(calls.size(), c.callCount) << c.name;
  }
}

TEST_F(GoldenSectionTest, CallsTheLowerPointThenTheUpperThenEachNewPoint) {
  const double result = GoldenSectionOf(Parabola, 0.01, 0.99, 0.001);
  ASSERT_EQ(calls.size(), 17u);
  EXPECT_NEAR(calls[0], 0.3843266910251, 1e-13);
  EXPECT_NEAR(calls[1], 0.6156733089749, 1e-13);
  // The first pass keeps [0.01, x2] and calls f at its new lower point.
  EXPECT_NEAR(calls[2], 0.38196601125010515 * (0.6156733089749 - 0.01) + 0.01, 1e-13);
  EXPECT_NEAR(calls.back(), 0.2999966, 5e-8);
  EXPECT_NE(calls.back(), result);
  // The surviving interior point is never evaluated again.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    for (std::size_t j = i + 1; j < calls.size(); ++j) EXPECT_NE(calls[i], calls[j]) << i << ", " << j;
  }
}

// The ratios are the doubles nearest to (3 - sqrt 5) / 2 and (sqrt 5 - 1) / 2;
// (3 - sqrt 5) / 2 evaluated in doubles is one unit in the last place lower.
TEST_F(GoldenSectionTest, FirstTrialPointsOfTheUnitBracketAreTheRatios) {
  GoldenSectionOf(Increasing, 0.0, 1.0, 1.0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], 0.38196601125010515);
  EXPECT_EQ(calls[1], 0.6180339887498949);
}

TEST_F(GoldenSectionTest, EndsWhenTheToleranceCannotBeReached) {
  for (const double tolerance : {0.0, -1.0}) {
    calls.clear();
    const double result = GoldenSectionOf(Parabola, 0.01, 0.99, tolerance);
    EXPECT_NEAR(result, 0.3, 1e-7) << "tolerance " << tolerance;
    EXPECT_LT(calls.size(), 200u) << "tolerance " << tolerance;
  }
}

TEST_F(GoldenSectionTest, PassesAFaultOfTheObjectiveOn) {
  EXPECT_THAT([] { GoldenSectionOf(Failing, 0.01, 0.99, 0.001); },
              testing::ThrowsMessage<std::runtime_error>("fault in the objective"));
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
