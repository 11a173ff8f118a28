// The lifetime model of the five kinds: tabulated values, term zero, unknown
// kinds, the rise with the term, and the steps made once for a tau giving
// the bits of the model evaluated step by step for each term.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "lifetime/LifeTime.h"

namespace {

struct ModelCase {
  LifeTimeKind kind;
  double tau;
  double x;
  double expected;  // to six decimals
};

// The default MTBF of 30 %, the saturation at tau = 0.01, the upper end of
// the search at tau = 0.99, and tau = 1 at x = 1, which must equal
// x = tau = 0.3 because the model depends only on x / tau.
const ModelCase modelCases[] = {
    {Calibrate, 0.3, 0.0, 0.0},
    {Calibrate, 0.3, 0.1, 0.1},
    {Calibrate, 0.3, 0.3, 0.3},
    {Calibrate, 0.3, 0.5, 0.5},
    {Calibrate, 0.3, 1.0, 1.0},
    {Single, 0.3, 0.0, 0.0},
    {Single, 0.3, 0.1, 0.283469},
    {Single, 0.3, 0.3, 0.632121},
    {Single, 0.3, 0.5, 0.811124},
    {Single, 0.3, 1.0, 0.964326},
    {Uniform, 0.3, 0.0, 0.0},
    {Uniform, 0.3, 0.1, 0.547800},
    {Uniform, 0.3, 0.3, 0.845339},
    {Uniform, 0.3, 0.5, 0.938503},
    {Uniform, 0.3, 1.0, 0.992302},
    {Linear, 0.3, 0.0, 0.0},
    {Linear, 0.3, 0.1, 0.475644},
    {Linear, 0.3, 0.3, 0.756700},
    {Linear, 0.3, 0.5, 0.860737},
    {Linear, 0.3, 1.0, 0.941738},
    {QuarterCircle, 0.3, 0.0, 0.0},
    {QuarterCircle, 0.3, 0.1, 0.524941},
    {QuarterCircle, 0.3, 0.3, 0.812609},
    {QuarterCircle, 0.3, 0.5, 0.906440},
    {QuarterCircle, 0.3, 1.0, 0.965681},
    {Single, 0.01, 1.0, 1.000000},
    {Uniform, 0.01, 1.0, 1.000000},
    {Linear, 0.01, 1.0, 0.966667},
    {QuarterCircle, 0.01, 1.0, 0.976504},
    {Single, 0.99, 1.0, 0.635818},
    {Uniform, 0.99, 1.0, 0.847598},
    {Linear, 0.99, 1.0, 0.759038},
    {QuarterCircle, 0.99, 1.0, 0.814838},
    {Single, 1.0, 1.0, 0.632121},
    {Uniform, 1.0, 1.0, 0.845339},
    {Linear, 1.0, 1.0, 0.756700},
    {QuarterCircle, 1.0, 1.0, 0.812609},
    {Single, 0.05, 0.05, 0.632121},
    {Single, 0.77, 0.77, 0.632121},
};

class LifeTimeModelTest : public ::testing::Test {};

TEST_F(LifeTimeModelTest, GivesTheTabulatedValues) {
  for (const ModelCase& c : modelCases) {
    const double value = LifeTimeModel(c.kind, c.tau, c.x);
    EXPECT_NEAR(value, c.expected, 5e-7) << "kind " << c.kind << ", tau " << c.tau << ", x " << c.x;
    EXPECT_TRUE(std::isfinite(value)) << "kind " << c.kind << ", tau " << c.tau << ", x " << c.x;
  }
}

TEST_F(LifeTimeModelTest, IsExactlyZeroAtTermZero) {
  for (const LifeTimeKind kind : lifeTimeKinds) {
    EXPECT_EQ(LifeTimeModel(kind, 0.3, 0.0), 0.0) << "kind " << kind;
  }
}

TEST_F(LifeTimeModelTest, UnknownKindsGiveZero) {
  for (const LifeTimeKind kind : {static_cast<LifeTimeKind>(-1), static_cast<LifeTimeKind>(5)}) {
    for (const double tau : {0.01, 0.3, 0.99}) {
      for (const double x : {0.0, 0.25, 1.0}) {
        EXPECT_EQ(LifeTimeModel(kind, tau, x), 0.0) << "kind " << kind << ", tau " << tau << ", x " << x;
      }
    }
  }
}

TEST_F(LifeTimeModelTest, CalibrateIgnoresTauEvenWhenItIsZero) {
  for (const double x : {0.0, 0.37, 1.0}) {
    EXPECT_EQ(LifeTimeModel(Calibrate, 0.0, x), x);
  }
}

TEST_F(LifeTimeModelTest, RisesWithTheTerm) {
  for (const LifeTimeKind kind : {Single, Uniform, Linear, QuarterCircle}) {
    double previous = LifeTimeModel(kind, 0.3, 0.0);
    for (int column = 1; column <= 336; ++column) {
      const double value = LifeTimeModel(kind, 0.3, column / 336.0);
      ASSERT_GT(value, previous) << "kind " << kind << ", column " << column;
      previous = value;
    }
  }
}

// The model as its description reads, each step's lifetime and weight
// formed afresh for the term x: the steps in order, s = (1 - exp((-x) / l))
// w + s.
double ModelStepByStep(LifeTimeKind kind, double tau, double x) {
  const int n = lifeTimeSteps;
  const double pi = std::numbers::pi;
  const auto ended = [x](double l) { return 1.0 - std::exp((-x) / l); };
  double s = 0.0;
  switch (kind) {
    case Calibrate:
      return x;
    case Single:
      return ended(tau);
    case Uniform:
      for (int k = 1; k <= n; ++k) s = ended((k * tau) / n) * (1.0 / n) + s;
      return s;
    case Linear:
      for (int k = 1; k < n; ++k) s = ended(((2 * k) * tau) / n) * (((1.0 - static_cast<double>(k) / n) * 2.0) / n) + s;
      return s;
    case QuarterCircle:
      for (int k = 1; k < n; ++k) {
        const double l = ((4 * k) * tau) / (n * pi);
        const double u = (pi * l) / (4.0 * tau);
        s = ended(l) * ((std::sqrt(1.0 - u * u) * 4.0) / (n * pi)) + s;
      }
      return s;
    default:
      return 0.0;
  }
}

TEST_F(LifeTimeModelTest, StepsMadeOnceForATauGiveTheBitsOfTheModelStepByStep) {
  std::size_t values = 0;
  for (int number = -1; number <= QuarterCircle + 1; ++number) {
    const auto kind = static_cast<LifeTimeKind>(number);
    for (int trial = 0; trial <= 98; ++trial) {
      const double tau = 0.01 + trial * 0.01 + trial * 1e-7;  // of the search's range, not all round
      const LifeTimeSteps steps = StepsOf(kind, tau);
      for (int column = 0; column <= 40; ++column) {
        const double x = column / 40.0 + (column % 3) * 1e-9;
        const double expected = ModelStepByStep(kind, tau, x);
        ASSERT_EQ(ModelValue(steps, x), expected) << "kind " << kind << ", tau " << tau << ", x " << x;
        ASSERT_EQ(LifeTimeModel(kind, tau, x), expected) << "kind " << kind << ", tau " << tau << ", x " << x;
        ++values;
      }
    }
  }
  EXPECT_EQ(values, 7u * 99u * 41u);
}

// The overlay draws a bar for each step of the sum and, for Linear, one more
// of weight 0 at 2 tau, which the sum leaves out.
TEST(LifeTimeStepsTest, BarsAreTheStepsOfTheSumAndLinearsLastOfWeightZero) {
  struct Case {
    LifeTimeKind kind;
    int count, bars;
  } cases[] = {{static_cast<LifeTimeKind>(-1), 0, 0},
               {Calibrate, 0, 0},
               {Single, 0, 0},
               {Uniform, 30, 30},
               {Linear, 29, 30},
               {QuarterCircle, 29, 29}};
  for (const Case& c : cases) {
    const LifeTimeSteps steps = StepsOf(c.kind, 0.45);
    EXPECT_EQ(steps.count, c.count) << "kind " << c.kind;
    EXPECT_EQ(steps.bars, c.bars) << "kind " << c.kind;
  }
  const LifeTimeSteps linear = StepsOf(Linear, 0.45);
  EXPECT_EQ(linear.lifetimes[29], (60 * 0.45) / 30);
  EXPECT_EQ(linear.weights[29], 0.0);
}

}  // namespace
