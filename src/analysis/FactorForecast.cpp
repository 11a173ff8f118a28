// Fixed-decay Nelson-Siegel factors, their autoregressions and the forecasts.
#include "analysis/FactorForecast.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "calendar/Date.h"

namespace {

// The month of the day number `day`: year * 12 + month - 1.
int MonthOfDay(int day) {
  const Date date = DateOfDaysSinceEpoch(day);
  return static_cast<int>(date.year * 12) + date.month - 1;
}

// The yield of `day` at `months`, nothing where it has none.
std::optional<double> YieldAt(const DayYields& day, int months) {
  for (const TermYield& yield : day.yields)
    if (yield.months == months) return yield.yield;
  return std::nullopt;
}

// The place in `months` (in month order) of each month from the first to
// the last, none for a month without a representative day.
class MonthPlaces {
 public:
  explicit MonthPlaces(std::span<const MonthCurve> months) {
    if (months.empty()) return;
    first_ = months.front().month;
    places_.assign(static_cast<std::size_t>(months.back().month - first_ + 1), none);
    for (std::size_t i = 0; i < months.size(); ++i) places_[static_cast<std::size_t>(months[i].month - first_)] = i;
  }
  // The place of `month`, nothing when it is not represented.
  std::optional<std::size_t> Of(int month) const {
    if (month < first_ || month - first_ >= static_cast<int>(places_.size())) return std::nullopt;
    const std::size_t place = places_[static_cast<std::size_t>(month - first_)];
    if (place == none) return std::nullopt;
    return place;
  }

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  int first_ = 0;
  std::vector<std::size_t> places_;
};

// The regressions of the three factors for horizon `h` at origin `o`, each
// over the same pairs of months; nothing with fewer than fewestPairs.
std::optional<std::array<FactorRegression, 3>> RegressionsAt(std::span<const MonthCurve> months,
                                                             const MonthPlaces& places, int o, int h, int window) {
  std::array<std::vector<double>, 3> x;
  std::array<std::vector<double>, 3> y;
  for (const MonthCurve& later : months) {
    if (later.month > o) break;
    if (window > 0 && later.month <= o - window) continue;
    const std::optional<std::size_t> earlier = places.Of(later.month - h);
    if (!earlier) continue;
    for (std::size_t i = 0; i < 3; ++i) {
      x[i].push_back(months[*earlier].factors[i]);
      y[i].push_back(later.factors[i]);
    }
  }
  if (x[0].size() < fewestPairs) return std::nullopt;
  std::array<FactorRegression, 3> regressions;
  for (std::size_t i = 0; i < 3; ++i) regressions[i] = RegressionOf(x[i], y[i]);
  return regressions;
}

// A sum of squares kept as scale^2 * sum, scale the largest size added, so
// that errors beyond the square root of the largest double still give their
// root mean square.
class SquareSum {
 public:
  void Add(double value) {
    const double size = std::fabs(value);
    if (size > scale_) {
      sum_ = 1.0 + sum_ * (scale_ / size) * (scale_ / size);
      scale_ = size;
    } else if (size > 0) {
      sum_ += (size / scale_) * (size / scale_);
    }
  }
  // The root of the mean of the squares of `count` values.
  double RootMean(std::size_t count) const { return scale_ * std::sqrt(sum_ / static_cast<double>(count)); }

 private:
  double scale_ = 0.0;
  double sum_ = 0.0;
};

}  // namespace

std::vector<CurvePoint> PointsOfDay(const DayYields& day) {
  std::vector<CurvePoint> points;
  for (const TermYield& yield : day.yields) points.push_back({yield.months / 12.0, yield.yield});
  return points;
}

std::optional<std::array<double, 3>> FactorsOfDay(const DayYields& day, double tau) {
  const std::vector<CurvePoint> points = PointsOfDay(day);
  const std::optional<CurveFit> fit =
      FitCurve(CurveModel::NelsonSiegel, points, FixedDecays{tau, std::nullopt}, CurveConstraints::None);
  if (!fit) return std::nullopt;
  return std::array<double, 3>{fit->b0, fit->b1, fit->b2};
}

std::vector<MonthCurve> MonthCurvesOf(std::span<const DayYields> days, double tau) {
  std::vector<MonthCurve> months;
  for (const DayYields& day : days) {
    if (day.yields.size() < fewestMonthQuotes) continue;
    const int month = MonthOfDay(day.day);
    if (months.empty() || months.back().month != month) months.push_back({month, {}, {}});
    months.back().day = day;  // a later day of the month takes the place
  }
  std::vector<MonthCurve> fitted;
  for (MonthCurve& month : months) {
    const std::optional<std::array<double, 3>> factors = FactorsOfDay(month.day, tau);
    if (!factors) continue;
    month.factors = *factors;
    fitted.push_back(std::move(month));
  }
  return fitted;
}

FactorRegression RegressionOf(std::span<const double> x, std::span<const double> y) {
  const double n = static_cast<double>(x.size());
  double meanX = 0.0;
  double meanY = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    meanX += x[i];
    meanY += y[i];
  }
  meanX /= n;
  meanY /= n;
  // The sums over the deviations taken to their largest size, so that no
  // square leaves the range of a double where the line lies within it.
  double spreadX = 0.0;
  double spreadY = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    spreadX = std::max(spreadX, std::fabs(x[i] - meanX));
    spreadY = std::max(spreadY, std::fabs(y[i] - meanY));
  }
  if (!(spreadX > 0)) return {meanY, 0.0};
  const double unitY = spreadY > 0 ? spreadY : 1.0;
  double sxy = 0.0;
  double sxx = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double dx = (x[i] - meanX) / spreadX;
    sxy += dx * ((y[i] - meanY) / unitY);
    sxx += dx * dx;
  }
  const double gamma = sxy / sxx * (unitY / spreadX);
  return {meanY - gamma * meanX, gamma};
}

std::vector<Forecast> ForecastsOf(std::span<const MonthCurve> months, const ForecastPlan& plan) {
  const MonthPlaces places(months);
  std::vector<Forecast> forecasts;
  for (const MonthCurve& origin : months) {
    if (origin.day.day < plan.firstOrigin || origin.day.day > plan.lastOrigin) continue;
    for (const int h : plan.horizons) {
      const std::optional<std::size_t> target = places.Of(origin.month + h);
      if (!target) continue;
      const std::optional<std::array<FactorRegression, 3>> regressions =
          RegressionsAt(months, places, origin.month, h, plan.window);
      if (!regressions) continue;
      CurveFit curve;
      curve.model = CurveModel::NelsonSiegel;
      curve.t1 = plan.tau;
      double* betas[3] = {&curve.b0, &curve.b1, &curve.b2};
      for (std::size_t i = 0; i < 3; ++i) *betas[i] = (*regressions)[i].c + (*regressions)[i].gamma * origin.factors[i];
      const DayYields& later = months[*target].day;
      for (const TermYield& now : origin.day.yields) {
        const std::optional<double> actual = YieldAt(later, now.months);
        if (!actual) continue;
        forecasts.push_back(
            {origin.day.day, later.day, h, now.months, *actual, CurveRate(curve, now.months / 12.0), now.yield});
      }
    }
  }
  return forecasts;
}

std::vector<ForecastScore> ScoresOf(std::span<const Forecast> forecasts) {
  struct Sums {
    std::size_t count = 0;
    SquareSum model;
    SquareSum randomWalk;
  };
  std::map<std::pair<int, int>, Sums> sums;
  for (const Forecast& f : forecasts) {
    Sums& s = sums[{f.horizon, f.months}];
    ++s.count;
    s.model.Add(f.forecast - f.actual);
    s.randomWalk.Add(f.randomWalk - f.actual);
  }
  std::vector<ForecastScore> scores;
  for (const auto& [key, s] : sums)
    scores.push_back(
        {key.first, key.second, s.count, 100 * s.model.RootMean(s.count), 100 * s.randomWalk.RootMean(s.count)});
  return scores;
}
