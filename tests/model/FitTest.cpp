// Best Fit: the closeness score, the precision of the data set, the objective
// of the search, the search itself and the fitted percentage.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ModelState.h"
#include "TestSupport.h"
#include "model/Fit.h"
#include "model/LifeTime.h"
#include "platform/Errors.h"
#include "termdata/TermDataLayout.h"

namespace {

using testing::ThrowsMessage;

// A twelve-element data set as the data file gives it, element 0 and
// element 9 invalid, with the rates exactly on the curve of `kind` for `tau`.
punten PointsOnCurve(int kind, double tau) {
  const int savedKind = AppState.kind;
  const double savedTau = AppState.mtbf;
  AppState.kind = kind;
  AppState.mtbf = tau;
  punten points(12);
  for (std::size_t i = 1; i < columnCount; ++i) {
    const double x = columnMonths[i] / 360.0;
    points[i] = punt{i != unusedColumn, x, LifeTimeModel(x)};
  }
  AppState.kind = savedKind;
  AppState.mtbf = savedTau;
  return points;
}

class FitTest : public ModelStateTest {};

TEST_F(FitTest, LikelihoodFollowsTheGaussianOfTheDistance) {
  struct Case {
    double precision;
    double m;
    double x;
    double y;
    double expected;
  };
  const Case cases[] = {
      {6.3, 0.2, 0.5, 0.3, std::exp(-0.4725)},
      {6.4, 0.2, 0.5, 0.3, 0.6187834},
      // The variance at x = 1 is half of that at x = 0.
      {6.4, 0.2, 0.0, 0.3, std::exp(-0.32)},
      {6.4, 0.2, 1.0, 0.3, std::exp(-0.64)},
      {6.4, 0.7, 0.5, 0.6, 0.6187834},
      {6.4, 0.45, 0.5, 0.45, 1.0},
      // Far from the curve the score underflows to 0 without a fault.
      {1e6, 0.0, 1.0, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    AppState.precision = c.precision;
    EXPECT_NEAR(LikelihoodOf(c.m, c.x, c.y), c.expected, 5e-8)
        << "precision " << c.precision << ", m " << c.m << ", x " << c.x << ", y " << c.y;
  }
}

TEST_F(FitTest, LikelihoodScoresAgainstTheCurrentModel) {
  AppState.precision = 6.4;
  UseModel(Single, 0.3);
  const double onCurve = LifeTimeModel(0.5);
  EXPECT_EQ(Likelihood(0.5, onCurve), 1.0);
  EXPECT_NEAR(Likelihood(0.5, onCurve + 0.1), 0.6187834, 5e-8);
  EXPECT_NEAR(Likelihood(0.5, onCurve - 0.1), 0.6187834, 5e-8);
  UseModel(Calibrate, 0.3);
  EXPECT_NEAR(Likelihood(0.5, 0.6), 0.6187834, 5e-8);
}

TEST_F(FitTest, PrecisionIsTwiceTheValidPointsOverTheSquaredDeviations) {
  // Element 0 and the invalid element must not count.
  AppState.points = {{true, 0.9, 0.9}, {true, 0.5, 0.0}, {false, 0.0, 0.7}, {true, 1.0, 1.0}};
  AppState.precision = 0.0;
  EXPECT_TRUE(ComputePrecision());
  EXPECT_DOUBLE_EQ(AppState.precision, 6.4);
}

TEST_F(FitTest, PrecisionOfAnEmptySetChangesNothing) {
  AppState.points.clear();
  AppState.precision = 2.5;
  EXPECT_FALSE(ComputePrecision());
  EXPECT_EQ(AppState.precision, 2.5);
}

TEST_F(FitTest, PrecisionFaultsLeaveThePrecisionUnchanged) {
  const punten none(12);
  punten one = none;
  one[4] = {true, 24.0 / 360.0, 0.25};
  punten twoEqual = one;
  twoEqual[7] = one[4];
  struct Case {
    const char* what;
    punten points;
    ErrorMatcher fault;
  };
  const Case cases[] = {
      {"no valid point", none,
       ThrowsMessage<InvalidOperation>(
           "invalid floating-point operation: computing the precision of the data set: no valid point")},
      {"one valid point", one,
       ThrowsMessage<DivisionByZero>(
           "floating-point division by zero: computing the precision of the data set: only one valid point")},
      {"two equal points", twoEqual,
       ThrowsMessage<DivisionByZero>("floating-point division by zero: computing the precision of the data set: "
                                     "the valid points do not spread")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState.precision = 2.5;
    AppState.points = c.points;
    EXPECT_THAT([] { ComputePrecision(); }, c.fault);
    EXPECT_EQ(AppState.precision, 2.5);
  }
}

TEST_F(FitTest, ObjectiveIsZeroForPointsOnTheCurve) {
  AppState.precision = 6.4;
  for (int kind = Calibrate; kind <= QuarterCircle; ++kind) {
    AppState.points = PointsOnCurve(kind, 0.3);
    AppState.kind = kind;
    EXPECT_EQ(FitObjective(0.3), 0.0) << "kind " << kind;
    EXPECT_EQ(AppState.mtbf, 0.3);
  }
}

TEST_F(FitTest, ObjectiveIsOneMinusTheMeanScoreOfTheValidPoints) {
  AppState.precision = 1e6;
  AppState.kind = Calibrate;
  // One point on the curve scores 1, one far from it 0; element 0 and the
  // invalid element, far from the curve, must not count.
  AppState.points = {{true, 0.0, 1.0}, {true, 0.25, 0.25}, {false, 0.5, 0.0}, {true, 0.75, 0.0}};
  EXPECT_DOUBLE_EQ(FitObjective(0.42), 0.5);
  EXPECT_EQ(AppState.mtbf, 0.42);
}

TEST_F(FitTest, ObjectiveIsTheMeanOfTheScoresOfTheCurrentModelPointByPoint) {
  // The objective makes the model's steps once for the trial; each point
  // must score as Likelihood scores it with the model evaluated afresh.
  AppState.precision = 3.7;
  for (int kind = Calibrate; kind <= QuarterCircle; ++kind) {
    AppState.points = PointsOnCurve(QuarterCircle + Single - kind, 0.45);
    AppState.kind = kind;
    for (const double tau : {0.01, 0.2360679, 0.3, 0.61803, 0.99}) {
      AppState.mtbf = tau;
      double sum = 0.0;
      std::size_t valid = 0;
      for (std::size_t i = 1; i < AppState.points.size(); ++i) {
        if (!AppState.points[i].valid) continue;
        sum = sum + Likelihood(AppState.points[i].x, AppState.points[i].y);
        ++valid;
      }
      EXPECT_EQ(FitObjective(tau), 1.0 - sum / static_cast<double>(valid)) << "kind " << kind << ", tau " << tau;
    }
  }
}

TEST_F(FitTest, ObjectiveOfAnEmptySetIsOneAndStillSetsTau) {
  AppState.points.clear();
  AppState.mtbf = 0.3;
  EXPECT_EQ(FitObjective(0.66), 1.0);
  EXPECT_EQ(AppState.mtbf, 0.66);
}

TEST_F(FitTest, ObjectiveWithoutAValidPointIsAFault) {
  AppState.points = punten(12);
  EXPECT_THAT([] { FitObjective(0.5); },
              ThrowsMessage<InvalidOperation>(
                  "invalid floating-point operation: computing the fit of the model: no valid point"));
}

TEST_F(FitTest, BestFitRecoversTheTauOfTheCurve) {
  struct Case {
    int kind;
    double tau;
    int percent;
  };
  const Case cases[] = {
      {Single, 0.3, 30}, {Uniform, 0.3, 30}, {Linear, 0.3, 30}, {QuarterCircle, 0.3, 30},
      {Single, 0.05, 5}, {Uniform, 0.05, 5}, {Linear, 0.05, 5}, {QuarterCircle, 0.05, 5},
      {Single, 0.7, 70}, {Uniform, 0.7, 70}, {Linear, 0.7, 70}, {QuarterCircle, 0.7, 70},
  };
  for (const Case& c : cases) {
    AppState.points = PointsOnCurve(c.kind, c.tau);
    UseModel(c.kind, 0.0);
    const std::optional<double> tau = BestFitSearch();
    ASSERT_TRUE(tau.has_value());
    EXPECT_EQ(MtbfPercent(*tau), c.percent) << "kind " << c.kind << ", tau " << c.tau << " gave " << *tau;
    // The search leaves tau at its last trial, close to but not at the result.
    EXPECT_NEAR(AppState.mtbf, *tau, 1e-4);
    EXPECT_NE(AppState.mtbf, *tau);
  }
}

TEST_F(FitTest, BestFitOfSinglePointsOnTheDefaultCurve) {
  AppState.points = PointsOnCurve(Single, 0.3);
  AppState.kind = Single;
  const std::optional<double> tau = BestFitSearch();
  ASSERT_TRUE(tau.has_value());
  EXPECT_NEAR(*tau, 0.300081, 5e-7);
}

TEST_F(FitTest, BestFitWithCalibrateEndsAtTheUpperEnd) {
  AppState.points = PointsOnCurve(Single, 0.3);
  AppState.kind = Calibrate;
  const std::optional<double> tau = BestFitSearch();
  ASSERT_TRUE(tau.has_value());
  EXPECT_NEAR(*tau, 0.98964076, 5e-9);
  EXPECT_EQ(MtbfPercent(*tau), 99);
}

TEST(AtBracketEnd, WithinTheToleranceOfEitherEnd) {
  struct Case {
    double tau;
    bool atEnd;
  };
  const Case cases[] = {
      {0.01, true}, {0.0105, true},  {0.0109, true}, {0.0111, false},
      {0.5, false}, {0.9889, false}, {0.9891, true}, {0.98964076265642986, true},
      {0.99, true},
  };
  for (const Case& c : cases) EXPECT_EQ(AtBracketEnd(c.tau), c.atEnd) << c.tau;
}

TEST_F(FitTest, BestFitOfAnEmptySetChangesNothing) {
  AppState.points.clear();
  AppState.kind = Single;
  AppState.mtbf = 0.3;
  AppState.precision = 2.5;
  EXPECT_EQ(BestFitSearch(), std::nullopt);
  EXPECT_EQ(AppState.mtbf, 0.3);
  EXPECT_EQ(AppState.precision, 2.5);
}

TEST_F(FitTest, BestFitFaultEndsBeforeTheSearch) {
  AppState.points = punten(12);
  AppState.points[3] = {true, 12.0 / 360.0, 0.5};
  AppState.kind = Single;
  AppState.mtbf = 0.3;
  AppState.precision = 2.5;
  EXPECT_THAT([] { BestFitSearch(); },
              ThrowsMessage<DivisionByZero>(
                  "floating-point division by zero: computing the precision of the data set: only one valid point"));
  EXPECT_EQ(AppState.mtbf, 0.3);
  EXPECT_EQ(AppState.precision, 2.5);
}

TEST_F(FitTest, MtbfPercentRoundsHalfToEven) {
  struct Case {
    double tau;
    int percent;
  };
  const Case cases[] = {{0.01035924, 1}, {0.300081, 30}, {0.98964076, 99}, {0.125, 12},
                        {0.375, 38},     {0.625, 62},    {0.4449, 44}};
  for (const Case& c : cases) EXPECT_EQ(MtbfPercent(c.tau), c.percent) << "tau " << c.tau;
}

}  // namespace
