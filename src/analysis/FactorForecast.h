#pragma once
// Forecasts of the yield curve from its Nelson-Siegel factors with a fixed
// decay, each factor forecast by its own autoregression on the factor some
// months before, against the random walk that takes today's yields for the
// future ones. No Qt.
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "curves/Curves.h"

// A yield observed on a day: the term in months and the yield in percent.
struct TermYield {
  int months = 0;
  double yield = 0.0;
};

// The yields of one day: its day number (days since 1970-01-01) and the
// terms it quotes, in increasing order.
struct DayYields {
  int day = 0;
  std::vector<TermYield> yields;
};

// The fewest quotes a day needs to represent its month.
inline constexpr std::size_t fewestMonthQuotes = 4;

// The fewest pairs of months a factor's regression takes.
inline constexpr std::size_t fewestPairs = 36;

// One calendar month with its curve: the month (year * 12 + month - 1), its
// representative day with its yields, and the factors (b0, b1, b2) of that
// day's curve.
struct MonthCurve {
  int month = 0;
  DayYields day;
  std::array<double, 3> factors{};
};

// The points of `day` for a curve fit: each yield at years = months / 12.
std::vector<CurvePoint> PointsOfDay(const DayYields& day);

// The factors b0, b1, b2 of the Nelson-Siegel curve with its decay fixed at
// `tau` years fitted to `day` without constraints: FitCurve of its points,
// as `termfit fit --model nelson-siegel --tau TAU --constraints none` fits
// the day. Nothing when the day has fewer points than that fit takes.
std::optional<std::array<double, 3>> FactorsOfDay(const DayYields& day, double tau);

// The months of `days` (in date order): each calendar month represented by
// its last day with at least fewestMonthQuotes yields, with the factors of
// that day at `tau`; in month order, a month without such a day left out.
std::vector<MonthCurve> MonthCurvesOf(std::span<const DayYields> days, double tau);

// An ordinary least-squares line y = c + gamma x.
struct FactorRegression {
  double c = 0.0;
  double gamma = 0.0;
};

// The least-squares line through the pairs (x[i], y[i]), at least two of
// them; where every x is the same, gamma is 0 and c the mean of y. Its sums
// run over the deviations from the means divided by their largest size, so
// that values whose squares would leave the range of a double (a broken
// file's yields of 1e200 %) still give their line.
FactorRegression RegressionOf(std::span<const double> x, std::span<const double> y);

// How forecasts are made and which are asked for.
struct ForecastPlan {
  double tau = 1.3684;        // the decay of the loadings, in years
  std::vector<int> horizons;  // in months, each at least 1
  int window = 0;             // 0: every earlier pair; else the pairs whose later month is among the last `window`
  int firstOrigin = 0;        // the day numbers that bound the origins' days
  int lastOrigin = 0;
};

// One forecast: the days of its origin's and its target's months, the
// horizon in months, the term in months, and the yields in percent: the one
// observed on the target's day, the model's forecast, the random walk's
// (the one observed on the origin's day).
struct Forecast {
  int origin = 0;
  int target = 0;
  int horizon = 0;
  int months = 0;
  double actual = 0.0;
  double forecast = 0.0;
  double randomWalk = 0.0;
};

// The forecasts of `plan` from `months` (MonthCurvesOf at plan.tau): for
// every origin month o whose day lies within the plan's bounds and every
// horizon h for which month o + h is represented, each factor's
// regression of its value in month m + h on that in month m over the pairs
// of months both represented with m + h <= o (and with a window, m + h >
// o - window), when there are at least fewestPairs of them; the forecast
// factors c + gamma times o's factor give the yield at each term quoted on
// both days through the loadings at plan.tau. By origin, then horizon, then
// term.
std::vector<Forecast> ForecastsOf(std::span<const MonthCurve> months, const ForecastPlan& plan);

// The forecasts of one horizon and term taken together.
struct ForecastScore {
  int horizon = 0;
  int months = 0;
  std::size_t count = 0;
  double rmse = 0.0;            // of the model's forecasts, in basis points
  double randomWalkRmse = 0.0;  // of the random walk's, in basis points
};

// The score of `forecasts` for each horizon and term that they hold, by
// horizon, then term; the sums of squares held on the scale of the largest
// error, so that errors whose squares would overflow give their root mean
// square.
std::vector<ForecastScore> ScoresOf(std::span<const Forecast> forecasts);
