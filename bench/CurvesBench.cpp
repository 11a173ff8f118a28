// Every day of the real yield file fitted in one run: the window's "Best
// Fit" with the Uniform kind beside Nelson-Siegel and Svensson, each as the
// time per day (the counter per_day); the goal on one thread is a
// Nelson-Siegel day within the time of a Uniform Best Fit, a Svensson day
// within ten times that of the same days.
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
// that Svensson fits (six points or more), Nelson-Siegel, Svensson.
enum Fitted { uniformBestFit, uniformBestFitOfSvenssonDays, nelsonSiegel, svensson };

void BM_FitEveryRealDay(benchmark::State& state) {
  const std::vector<RealDay>& days = RealDays();
  if (days.empty()) {
    state.SkipWithError("real data file ../shared/data/termdata-h15.txt is absent");
    return;
  }
  const auto fitted = static_cast<Fitted>(state.range(0));
  std::size_t fits = 0;
  for (auto _ : state) {
    fits = 0;
    for (const RealDay& day : days) {
      if (fitted == uniformBestFitOfSvenssonDays && day.points.size() < 6) continue;
      if (fitted == uniformBestFit || fitted == uniformBestFitOfSvenssonDays) {
        std::optional<BestFit> best = BestFitOf(day.scaled, Uniform);
        benchmark::DoNotOptimize(best);
        ++fits;
      } else {
        const CurveModel model = fitted == nelsonSiegel ? CurveModel::NelsonSiegel : CurveModel::Svensson;
        std::optional<CurveFit> fit = FitCurve(model, day.points);
        benchmark::DoNotOptimize(fit);
        fits += fit ? 1 : 0;
      }
    }
  }
  state.counters["days"] = static_cast<double>(fits);
  state.counters["per_day"] = benchmark::Counter(
      static_cast<double>(fits), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(fitted == uniformBestFit                 ? "Uniform Best Fit"
                 : fitted == uniformBestFitOfSvenssonDays ? "Uniform Best Fit, Svensson's days"
                 : fitted == nelsonSiegel                 ? "Nelson-Siegel"
                                                          : "Svensson");
}
BENCHMARK(BM_FitEveryRealDay)
    ->Arg(uniformBestFit)
    ->Arg(uniformBestFitOfSvenssonDays)
    ->Arg(nelsonSiegel)
    ->Arg(svensson)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
