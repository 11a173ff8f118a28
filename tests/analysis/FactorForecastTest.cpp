// Factor forecasts: the regressions and forecasts of a short series worked
// out by hand, factors that follow an exact autoregression forecast exactly,
// the fewest pairs and the window, the months' representative days, and the
// factors of a day against the curve they were made from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "analysis/FactorForecast.h"
#include "calendar/Date.h"

namespace {

constexpr double tau = 1.3684;

// The day number of the 15th of the month `index` months after January 1990.
int DayOfMonth(int index, int dayOfMonth = 15) {
  return DaysSinceEpoch({1990 + index / 12, index % 12 + 1, dayOfMonth});
}

// A day at the terms `terms` on the curve of the factors `b`.
DayYields DayOnCurve(int day, const std::array<double, 3>& b, const std::vector<int>& terms) {
  DayYields yields{day, {}};
  for (int months : terms) yields.yields.push_back({months, NelsonSiegelYield(b, months, tau)});
  return yields;
}

const std::vector<int> terms = {3, 12, 24, 60, 120};

// Three months whose first factor runs 1, 2, 4 (the others 0.5, 0.5, 0.5
// and 3, 1, 2): over the pairs (1, 2) and (2, 4) the first factor's line is
// 0 + 2 x; the second's has no spread in x, so gamma 0 and c its mean 0.5;
// the third's pairs (3, 1) and (1, 2) give gamma (2 - 1) / (1 - 3) = -0.5
// and c = 1.5 + 0.5 * 2 = 2.5. From the third month the forecast factors
// are 8, 0.5 and 2.5 - 0.5 * 2 = 1.5. The first factor times 1e200, whose
// squares a double cannot hold, has the same line times 1e200.
TEST(FactorForecastTest, AThreeMonthSeriesByHand) {
  const std::vector<double> b0 = {1, 2, 4}, b1 = {0.5, 0.5, 0.5}, b2 = {3, 1, 2}, huge = {1e200, 2e200, 4e200};
  struct Case {
    const std::vector<double>& factor;
    double c;
    double gamma;
    double forecast;
  };
  const Case cases[] = {{b0, 0, 2, 8}, {b1, 0.5, 0, 0.5}, {b2, 2.5, -0.5, 1.5}, {huge, 0, 2, 8e200}};
  for (const Case& c : cases) {
    const std::vector<double> x(c.factor.begin(), c.factor.end() - 1);
    const std::vector<double> y(c.factor.begin() + 1, c.factor.end());
    const FactorRegression line = RegressionOf(x, y);
    EXPECT_DOUBLE_EQ(line.c, c.c);
    EXPECT_DOUBLE_EQ(line.gamma, c.gamma);
    EXPECT_DOUBLE_EQ(line.c + line.gamma * c.factor.back(), c.forecast);
  }
}

// Each horizon and term's root mean square errors in basis points: model
// errors 3 and -4 give 100 sqrt(12.5), the random walk's -4 and 0
// 100 sqrt(8); as much at sizes whose squares a double cannot hold (1e200)
// or rounds to 0 (1e-200), times that size.
TEST(FactorForecastTest, ScoresAreRootMeanSquareErrorsAtAnySize) {
  for (const double size : {1.0, 1e200, 1e-200}) {
    SCOPED_TRACE(size);
    const std::vector<Forecast> forecasts = {
        {0, 31, 1, 12, 0, 3 * size, -4 * size}, {31, 59, 1, 12, 0, -4 * size, 0}, {0, 90, 3, 12, 0, size, size}};
    const std::vector<ForecastScore> scores = ScoresOf(forecasts);
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].count, 2u);
    EXPECT_DOUBLE_EQ(scores[0].rmse, 100 * std::sqrt(12.5) * size);
    EXPECT_DOUBLE_EQ(scores[0].randomWalkRmse, 100 * std::sqrt(8.0) * size);
    EXPECT_EQ(scores[1].horizon, 3);
    EXPECT_DOUBLE_EQ(scores[1].rmse, 100 * size);
    EXPECT_DOUBLE_EQ(scores[1].randomWalkRmse, 100 * size);
  }
}

// The factors b(m) = a + d r^m follow b(m + h) = a (1 - r^h) + r^h b(m)
// exactly, so each regression finds that line and the forecast of month
// o + h is its curve: the forecast equals the actual yield, the random walk
// is the yield of the origin's day. Months 0 to 41: at horizon 1 origin o
// has o pairs and at horizon 3 o - 2, so horizon 1 forecasts from months
// 36 to 40 and horizon 3 from month 38 alone (39 has no month 42).
TEST(FactorForecastTest, AnExactAutoregressionForecastsExactly) {
  const std::array<double, 3> a = {6, -2, 1}, d = {1.5, 1, -2}, r = {0.9, 0.8, 0.95};
  std::vector<MonthCurve> months;
  for (int m = 0; m < 42; ++m) {
    std::array<double, 3> b{};
    for (std::size_t i = 0; i < 3; ++i) b[i] = a[i] + d[i] * std::pow(r[i], m);
    months.push_back({1990 * 12 + m, DayOnCurve(DayOfMonth(m), b, terms), b});
  }
  const auto monthOf = [](int day) {
    int m = 0;
    while (DayOfMonth(m) != day) ++m;
    return static_cast<std::size_t>(m);
  };
  ForecastPlan plan{tau, {1, 3}, 0, DayOfMonth(0), DayOfMonth(41)};
  const std::vector<Forecast> forecasts = ForecastsOf(months, plan);
  std::vector<std::pair<std::size_t, int>> asked;
  for (const Forecast& f : forecasts) {
    const std::size_t o = monthOf(f.origin);
    const std::size_t target = o + static_cast<std::size_t>(f.horizon);
    if (f.months == 3) asked.push_back({o, f.horizon});
    EXPECT_EQ(f.target, DayOfMonth(static_cast<int>(target)));
    EXPECT_NEAR(f.forecast, f.actual, 1e-9);
    EXPECT_NEAR(f.actual, NelsonSiegelYield(months[target].factors, f.months, tau), 1e-12);
    EXPECT_DOUBLE_EQ(f.randomWalk, NelsonSiegelYield(months[o].factors, f.months, tau));
  }
  EXPECT_EQ(asked, (std::vector<std::pair<std::size_t, int>>{{36, 1}, {37, 1}, {38, 1}, {38, 3}, {39, 1}, {40, 1}}));
  EXPECT_EQ(forecasts.size(), 6 * terms.size());
  // A window of the last 36 months leaves every regression its 36 pairs;
  // one of 35 leaves none anywhere.
  plan.window = 36;
  EXPECT_EQ(ForecastsOf(months, plan).size(), 6 * terms.size());
  plan.window = 35;
  EXPECT_TRUE(ForecastsOf(months, plan).empty());
  // Origins before the first one asked for give nothing.
  plan.window = 0;
  plan.firstOrigin = DayOfMonth(38);
  EXPECT_EQ(ForecastsOf(months, plan).size(), 4 * terms.size());
  // Without month 10 the pairs (9, 10) and (10, 11) are lost at horizon 1,
  // (7, 10) and (10, 13) at horizon 3: months 36, 37 and, at horizon 3, 38
  // fall short of 36 pairs.
  months.erase(months.begin() + 10);
  plan.firstOrigin = DayOfMonth(0);
  EXPECT_EQ(ForecastsOf(months, plan).size(), 3 * terms.size());
}

// The random walk and the actual are the yields quoted on the two days:
// a term quoted on one of them only gives no row.
TEST(FactorForecastTest, ATermQuotedOnOneDayOnlyGivesNoRow) {
  std::vector<MonthCurve> months;
  for (int m = 0; m < 38; ++m) {
    const std::array<double, 3> b = {5.0 + 0.01 * m, -1, 0.5};
    std::vector<int> quoted = terms;
    if (m == 37) quoted.erase(quoted.begin());  // no 3-month quote on the target's day
    months.push_back({1990 * 12 + m, DayOnCurve(DayOfMonth(m), b, quoted), b});
  }
  const std::vector<Forecast> forecasts = ForecastsOf(months, {tau, {1}, 0, DayOfMonth(0), DayOfMonth(37)});
  ASSERT_EQ(forecasts.size(), terms.size() - 1);
  EXPECT_EQ(forecasts.front().months, 12);
  EXPECT_DOUBLE_EQ(forecasts.front().actual, months[37].day.yields.front().yield);
  EXPECT_DOUBLE_EQ(forecasts.front().randomWalk, months[36].day.yields[1].yield);
}

// Each month's last day with four quotes or more represents it, with the
// factors of its curve; a month without such a day is left out.
TEST(FactorForecastTest, TheLastDayWithFourQuotesRepresentsItsMonth) {
  const std::array<double, 3> early = {4, -1, 2}, late = {5, 0.5, -1};
  const std::vector<DayYields> days = {
      DayOnCurve(DayOfMonth(0, 3), early, terms),         DayOnCurve(DayOfMonth(0, 20), late, {12, 24, 60, 120}),
      DayOnCurve(DayOfMonth(0, 31), late, {12, 60, 120}),  // three quotes
      DayOnCurve(DayOfMonth(1, 2), late, {24, 60, 120}),   // a month of three quotes
      DayOnCurve(DayOfMonth(2, 1), early, terms),
  };
  const std::vector<MonthCurve> months = MonthCurvesOf(days, tau);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].month, 1990 * 12);
  EXPECT_EQ(months[0].day.day, DayOfMonth(0, 20));
  EXPECT_EQ(months[1].month, 1990 * 12 + 2);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(months[0].factors[i], late[i], 1e-10);
    EXPECT_NEAR(months[1].factors[i], early[i], 1e-10);
  }
}

}  // namespace
