// Best Fit: the closeness score, the precision of the data set, the objective
// of the search, the search itself and the fitted percentage.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "TestSupport.h"
#include "lifetime/Fit.h"
#include "lifetime/LifeTime.h"
#include "platform/Errors.h"
#include "termdata/TermDataLayout.h"

namespace {

using testing::ThrowsMessage;

// A twelve-element data set as the data file gives it, element 0 and
// element 9 invalid, with the rates exactly on the curve of `kind` for `tau`.
DataPoints PointsOnCurve(LifeTimeKind kind, double tau) {
  // The elements start out invalid, and the loop begins at 1, so element 0 stays that way. Terms
  // are scaled by 360 months, which puts 30 years at x = 1.
  DataPoints points(12);
  for (std::size_t i = 1; i < columnCount; ++i) {
    const double x = columnMonths[i] / 360.0;
    points[i] = DataPoint{i != unusedColumn, x, LifeTimeModel(kind, tau, x)};
  }
  return points;
}

class FitTest : public ::testing::Test {};

// The expected scores follow exp(-5 * precision * (1 + x) * (m - y)^2). With precision 6.4, x =
// 0.5 and a distance of 0.1 the exponent is -5 * 6.4 * 1.5 * 0.01 = -0.48, which gives 0.6187834.
// The tolerance of 5e-8 is half a unit in the last decimal of that literal.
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
    EXPECT_NEAR(LikelihoodOf(c.m, c.x, c.y, c.precision), c.expected, 5e-8)
        << "precision " << c.precision << ", m " << c.m << ", x " << c.x << ", y " << c.y;
  }
}

TEST_F(FitTest, LikelihoodScoresAgainstTheModelOfTheKindAtTau) {
  const double onCurve = LifeTimeModel(Single, 0.3, 0.5);
  // A distance of exactly 0 gives exp(0), so the score is compared for equality with 1.
  EXPECT_EQ(Likelihood(Single, 0.3, 6.4, 0.5, onCurve), 1.0);
  EXPECT_NEAR(Likelihood(Single, 0.3, 6.4, 0.5, onCurve + 0.1), 0.6187834, 5e-8);
  EXPECT_NEAR(Likelihood(Single, 0.3, 6.4, 0.5, onCurve - 0.1), 0.6187834, 5e-8);
  // Calibrate's model value here is x itself, so 0.5 against 0.6 is once more a distance of 0.1.
  EXPECT_NEAR(Likelihood(Calibrate, 0.3, 6.4, 0.5, 0.6), 0.6187834, 5e-8);
}

TEST_F(FitTest, PrecisionIsTwiceTheValidPointsOverTheSquaredDeviations) {
  // Element 0 and the invalid element must not count.
  const std::optional<double> precision =
      ComputePrecision({{true, 0.9, 0.9}, {true, 0.5, 0.0}, {false, 0.0, 0.7}, {true, 1.0, 1.0}});
  ASSERT_TRUE(precision.has_value());
  // The deviations are those of both x and y from their means. The valid points (0.5, 0) and (1,
  // 1) have means 0.75 and 0.5, the squares add up to 0.125 + 0.5 = 0.625, and 2 * 2 / 0.625 =
  // 6.4.
  EXPECT_DOUBLE_EQ(*precision, 6.4);
}

TEST_F(FitTest, PrecisionOfAnEmptySetIsNone) { EXPECT_EQ(ComputePrecision({}), std::nullopt); }

// A set that has elements but no valid one is a fault, unlike the empty set, which gives no value.
// One point, or two equal ones, have squared deviations of 0 and would divide by zero; the message
// tells the two apart.
TEST_F(FitTest, PrecisionFaultsSayWhy) {
  const DataPoints none(12);
  DataPoints one = none;
  one[4] = {true, 24.0 / 360.0, 0.25};
  DataPoints twoEqual = one;
  twoEqual[7] = one[4];
  struct Case {
    const char* what;
    DataPoints points;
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
    EXPECT_THAT([&] { ComputePrecision(c.points); }, c.fault);
  }
}

TEST_F(FitTest, ObjectiveIsZeroForPointsOnTheCurve) {
  for (const LifeTimeKind kind : lifeTimeKinds) {
    // The data come from the same model at the same tau, so each valid point scores exactly 1 and
    // the objective can be compared with 0 without a tolerance.
    EXPECT_EQ(FitObjective(PointsOnCurve(kind, 0.3), kind, 6.4, 0.3), 0.0) << "kind " << kind;
  }
}

TEST_F(FitTest, ObjectiveIsOneMinusTheMeanScoreOfTheValidPoints) {
  // One point on the curve scores 1, one far from it 0; element 0 and the
  // invalid element, far from the curve, must not count.
  const DataPoints points = {{true, 0.0, 1.0}, {true, 0.25, 0.25}, {false, 0.5, 0.0}, {true, 0.75, 0.0}};
  // Calibrate puts element 1 on the curve, while element 3 is 0.75 away and underflows to 0, so
  // the mean is 1/2. Counting element 0 or the invalid element as well would add a score of 0 and
  // give 2/3.
  EXPECT_DOUBLE_EQ(FitObjective(points, Calibrate, 1e6, 0.42), 0.5);
}

TEST_F(FitTest, ObjectiveIsTheMeanOfTheScoresOfTheModelPointByPoint) {
  // The objective makes the model's steps once for the trial; each point
  // must score as Likelihood scores it with the model evaluated afresh.
  const double precision = 3.7;
  for (const LifeTimeKind kind : lifeTimeKinds) {
    // The kind is mirrored between Single and QuarterCircle, so Single is scored on
    // QuarterCircle's data and the reverse. Data from the model's own kind would score 1 at the
    // matching tau and test less.
    const DataPoints points = PointsOnCurve(static_cast<LifeTimeKind>(QuarterCircle + Single - kind), 0.45);
    for (const double tau : {0.01, 0.2360679, 0.3, 0.61803, 0.99}) {
      double sum = 0.0;
      std::size_t valid = 0;
      for (std::size_t i = 1; i < points.size(); ++i) {
        if (!points[i].valid) continue;
        // The scores are added in element order because the comparison below is exact; another
        // order could round differently in the last bit.
        sum = sum + Likelihood(kind, tau, precision, points[i].x, points[i].y);
        ++valid;
      }
      EXPECT_EQ(FitObjective(points, kind, precision, tau), 1.0 - sum / static_cast<double>(valid))
          << "kind " << kind << ", tau " << tau;
    }
  }
}

// No points at all give 1, the value of a mean score of 0, whereas a set whose elements are all
// invalid throws, as the next test shows.
TEST_F(FitTest, ObjectiveOfAnEmptySetIsOne) { EXPECT_EQ(FitObjective({}, Single, 6.4, 0.66), 1.0); }

TEST_F(FitTest, ObjectiveWithoutAValidPointIsAFault) {
  EXPECT_THAT([] { FitObjective(DataPoints(12), Single, 6.4, 0.5); },
              ThrowsMessage<InvalidOperation>(
                  "invalid floating-point operation: computing the fit of the model: no valid point"));
}

TEST_F(FitTest, BestFitRecoversTheTauOfTheCurve) {
  struct Case {
    LifeTimeKind kind;
    double tau;
    int percent;
  };
  const Case cases[] = {
      {Single, 0.3, 30}, {Uniform, 0.3, 30}, {Linear, 0.3, 30}, {QuarterCircle, 0.3, 30},
      {Single, 0.05, 5}, {Uniform, 0.05, 5}, {Linear, 0.05, 5}, {QuarterCircle, 0.05, 5},
      {Single, 0.7, 70}, {Uniform, 0.7, 70}, {Linear, 0.7, 70}, {QuarterCircle, 0.7, 70},
  };
  for (const Case& c : cases) {
    const std::optional<BestFit> fit = BestFitOf(PointsOnCurve(c.kind, c.tau), c.kind);
    ASSERT_TRUE(fit.has_value());
    // The search stops near the minimum, not on it, so the tau is compared as a whole percentage.
    EXPECT_EQ(MtbfPercent(fit->tau), c.percent) << "kind " << c.kind << ", tau " << c.tau << " gave " << fit->tau;
    // The search's last trial lies close to but not at the result.
    EXPECT_NEAR(fit->lastTrial, fit->tau, 1e-4);
    EXPECT_NE(fit->lastTrial, fit->tau);
  }
}

TEST_F(FitTest, BestFitGivesThePrecisionAndTheObjectiveAtItsTau) {
  for (const LifeTimeKind kind : lifeTimeKinds) {
    const DataPoints points = PointsOnCurve(static_cast<LifeTimeKind>(QuarterCircle + Single - kind), 0.45);
    const std::optional<BestFit> fit = BestFitOf(points, kind);
    ASSERT_TRUE(fit.has_value());
    EXPECT_EQ(fit->precision, *ComputePrecision(points)) << "kind " << kind;
    // The objective must belong to the tau returned. As the last trial is a different tau, a value
    // kept over from that trial would not match here.
    EXPECT_EQ(fit->objective, FitObjective(points, kind, fit->precision, fit->tau)) << "kind " << kind;
    EXPECT_EQ(fit->atBound, AtBracketEnd(fit->tau)) << "kind " << kind;
  }
}

TEST_F(FitTest, BestFitOfSinglePointsOnTheDefaultCurve) {
  const std::optional<BestFit> fit = BestFitOf(PointsOnCurve(Single, 0.3), Single);
  ASSERT_TRUE(fit.has_value());
  // The data were made with 0.3, and the search ends 0.000081 above it. The narrow tolerance pins
  // that end point, so changing the bracket, the steps or the stopping rule of the search can fail
  // this test even if the fit stays good.
  EXPECT_NEAR(fit->tau, 0.300081, 5e-7);
  EXPECT_FALSE(fit->atBound);
}

TEST_F(FitTest, BestFitWithCalibrateEndsAtTheUpperEnd) {
  const std::optional<BestFit> fit = BestFitOf(PointsOnCurve(Single, 0.3), Calibrate);
  ASSERT_TRUE(fit.has_value());
  // Calibrate's value does not depend on tau, so the objective is flat and no minimum draws the
  // search inward. It stops about 0.00036 short of the end 0.99, which is why atBound needs a
  // tolerance and cannot test for equality.
  EXPECT_NEAR(fit->tau, 0.98964076, 5e-9);
  EXPECT_EQ(MtbfPercent(fit->tau), 99);
  EXPECT_TRUE(fit->atBound);
}

// The cases put the tolerance between 0.0009 and 0.0011 from the ends 0.01 and 0.99: 0.0109 still
// counts as the end, 0.0111 does not.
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

TEST_F(FitTest, BestFitOfAnEmptySetFindsNothing) { EXPECT_FALSE(BestFitOf({}, Single).has_value()); }

// The precision is computed before any trial, so its fault passes through BestFitOf unchanged;
// only the empty set gives an empty result.
TEST_F(FitTest, BestFitFaultEndsBeforeTheSearch) {
  DataPoints points(12);
  points[3] = {true, 12.0 / 360.0, 0.5};
  EXPECT_THAT([&] { BestFitOf(points, Single); },
              ThrowsMessage<DivisionByZero>(
                  "floating-point division by zero: computing the precision of the data set: only one valid point"));
}

TEST_F(FitTest, MtbfPercentRoundsHalfToEven) {
  struct Case {
    double tau;
    int percent;
  };
  // 0.125, 0.375 and 0.625 are exact in binary, so their percentages are true halves: 12.5 goes to
  // 12, 37.5 to 38 and 62.5 to 62. Rounding halves up would give 13 and 63.
  const Case cases[] = {{0.01035924, 1}, {0.300081, 30}, {0.98964076, 99}, {0.125, 12},
                        {0.375, 38},     {0.625, 62},    {0.4449, 44}};
  for (const Case& c : cases) EXPECT_EQ(MtbfPercent(c.tau), c.percent) << "tau " << c.tau;
}

}  // namespace
