// Every day of the real yield file fitted in one run: the window's "Best
// Fit" with the Uniform kind beside Nelson-Siegel and Svensson, with their
// economic constraints (the default) and without, each as the time per day
// (the counter per_day) over the days that fit takes; the goal on one
// thread is a constrained Nelson-Siegel day within the time of a Uniform
// Best Fit of the same days, a constrained Svensson day within twelve
// times that of its days.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "curves/Curves.h"
#include "model/Fit.h"
#include "model/LifeTime.h"
#include "termdata/TermData.h"

namespace {

// A day of the file: its points for the curve models (years, percent) and
// as the window scales them.
struct RealDay {
  std::vector<CurvePoint> points;
  DataPoints scaled;
};

const std::vector<RealDay>& RealDays() {
  static const std::vector<RealDay> days = [] {
    std::vector<RealDay> all;
    const std::string path = std::string(TS_SHARED_DATA_DIR) + "/termdata-h15.txt";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return all;
    ForEachDataLine(path, [&](std::string_view line) {
      DataPoints points = LineToPoints(line);
      RealDay day{CurvePointsOf(points), {}};
      const PointBounds bounds = BoundsOf(points);
      for (std::size_t i = 1; i < points.size(); ++i) {
        if (!points[i].valid) continue;
        points[i].x /= 360;
        points[i].y = (points[i].y - bounds.minY) / (bounds.maxY - bounds.minY);
      }
      // Days whose rates span no range cannot be scaled, nor fitted by the window.
      if (day.points.size() >= 2 && bounds.maxY > bounds.minY) {
        day.scaled = std::move(points);
        all.push_back(std::move(day));
      }
      return true;
    });
    return all;
  }();
  return days;
}

// What is fitted: the Uniform Best Fit of every day, or only of the days
// that constrained Nelson-Siegel fits (five points or more) or Svensson
// (seven or more); each curve model with its constraints and without.
enum Fitted {
  uniformBestFit,
  uniformBestFitOfNelsonSiegelDays,
  uniformBestFitOfSvenssonDays,
  nelsonSiegel,
  svensson,
  nelsonSiegelUnconstrained,
  svenssonUnconstrained,
};

// The label of `fitted`, and the fewest points of a day it fits.
const char* LabelOf(Fitted fitted) {
  switch (fitted) {
    case uniformBestFit:
      return "Uniform Best Fit";
    case uniformBestFitOfNelsonSiegelDays:
      return "Uniform Best Fit, Nelson-Siegel's days";
    case uniformBestFitOfSvenssonDays:
      return "Uniform Best Fit, Svensson's days";
    case nelsonSiegel:
      return "Nelson-Siegel";
    case svensson:
      return "Svensson";
    case nelsonSiegelUnconstrained:
      return "Nelson-Siegel, no constraints";
    case svenssonUnconstrained:
      return "Svensson, no constraints";
  }
  return "";
}

std::size_t FewestPointsOf(Fitted fitted) {
  const auto fewest = [](CurveModel model) {
    return static_cast<std::size_t>(FewestPoints(model, {}, CurveConstraints::Economic));
  };
  switch (fitted) {
    case uniformBestFitOfNelsonSiegelDays:
      return fewest(CurveModel::NelsonSiegel);
    case uniformBestFitOfSvenssonDays:
      return fewest(CurveModel::Svensson);
    default:
      return 0;
  }
}

void BM_FitEveryRealDay(benchmark::State& state) {
  const std::vector<RealDay>& days = RealDays();
  if (days.empty()) {
    state.SkipWithError("real data file ../shared/data/termdata-h15.txt is absent");
    return;
  }
  const auto fitted = static_cast<Fitted>(state.range(0));
  const bool uniform = fitted <= uniformBestFitOfSvenssonDays;
  const CurveModel model =
      fitted == nelsonSiegel || fitted == nelsonSiegelUnconstrained ? CurveModel::NelsonSiegel : CurveModel::Svensson;
  const CurveConstraints constraints = fitted == nelsonSiegelUnconstrained || fitted == svenssonUnconstrained
                                           ? CurveConstraints::None
                                           : CurveConstraints::Economic;
  std::size_t fits = 0;
  for (auto _ : state) {
    fits = 0;
    for (const RealDay& day : days) {
      if (day.points.size() < FewestPointsOf(fitted)) continue;
      if (uniform) {
        std::optional<BestFit> best = BestFitOf(day.scaled, Uniform);
        benchmark::DoNotOptimize(best);
        ++fits;
      } else {
        std::optional<CurveFit> fit = FitCurve(model, day.points, {}, constraints);
        benchmark::DoNotOptimize(fit);
        fits += fit ? 1 : 0;
      }
    }
  }
  state.counters["days"] = static_cast<double>(fits);
  state.counters["per_day"] = benchmark::Counter(
      static_cast<double>(fits), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(LabelOf(fitted));
}
BENCHMARK(BM_FitEveryRealDay)
    ->DenseRange(uniformBestFit, svenssonUnconstrained)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
