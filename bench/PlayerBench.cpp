// The curve player on FRED's table as termfit imports it, 2006 to 2009:
// the frames a second it draws at 900 x 560 with a one-month trail in each
// view, and a one-year trail in the Svensson zero view (the counter
// frames_per_second; goal: at least 30 with a Svensson fit per new day, the
// span fitted ahead), against the still figure of the
// comparison of one day at the same size (vs_still); and the fitting of the
// span ahead on four threads against one (goal: four threads never slower).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FredImport.h"
#include "calendar/Date.h"
#include "figures/CurvePlayer.h"

namespace {

constexpr int frameWidth = 900;
constexpr int frameHeight = 560;

const std::vector<PlayerDay>& SpanDays() {
  static const std::vector<PlayerDay> days = [] {
    const std::string& path = FredImport();
    return path.empty() ? std::vector<PlayerDay>{}
                        : ReadPlayerDays(path, *ParseIsoDate("2005-12-01"), *ParseIsoDate("2009-12-31"));
  }();
  return days;
}

// The views: each model with par and zero, Svensson with every curve.
struct View {
  const char* name;
  CurvesView view;
};
const View views[] = {
    {"points joined par", {}},
    {"nelson-siegel par", {CurveModel::NelsonSiegel}},
    {"svensson par", {CurveModel::Svensson}},
    {"svensson zero", {CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::zero}},
    {"svensson forward", {CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::forward}},
    {"svensson discount", {CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::discount}},
};

// The seconds a frame of the player takes, its span fitted ahead, each
// frame the next day with data; and of the still figure of one day.
void BM_PlayerFramesASecond(benchmark::State& state) {
  const std::vector<PlayerDay>& days = SpanDays();
  if (days.empty()) {
    state.SkipWithError("no FRED table in the shared data");
    return;
  }
  const View& view = views[state.range(0)];
  const Trail trail = static_cast<Trail>(state.range(1));
  state.SetLabel(std::string(view.name) + ", trail " + trailNames[state.range(1)]);
  const std::size_t first = DayAtOrNear(days, *ParseIsoDate("2006-01-01"), true);
  const PlayerSpan span(days, first, view.view, FredImport(), 4);
  span.Wait();
  const FrameScene scene = SceneOf(span, trail, {});
  std::size_t at = first;
  double frameSeconds = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlayerFrameImage(span, at, scene, frameWidth, frameHeight));
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
    at = at + 1 < days.size() ? at + 1 : first;
  }
  // The still figure of the comparison of one day, as its window paints it.
  std::ostringstream notes;
  CurvesFigure still(view.view);
  still.AddDay("2007-03-01", 0, days[first].valid, notes, "");
  const ChartSpec chart = still.Chart();
  const auto start = std::chrono::steady_clock::now();
  constexpr int stills = 20;
  for (int i = 0; i < stills; ++i) {
    QImage image(frameWidth, frameHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintChart(painter, chart, LayOutChart(chart, frameWidth, frameHeight));
  }
  const double stillSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / stills;
  const double frameTime = frameSeconds / static_cast<double>(frames);
  state.counters["frames_per_second"] = 1 / frameTime;
  state.counters["vs_still"] = frameTime / stillSeconds;
}
BENCHMARK(BM_PlayerFramesASecond)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {static_cast<int>(Trail::month)}})
    ->Args({3, static_cast<int>(Trail::year)})
    ->Unit(benchmark::kMillisecond);

// The span of 2006 to 2009 with its year before fitted ahead under Svensson
// zero on `threads` threads, against one thread (vs_one_thread).
void BM_PlayerSpanFittedAhead(benchmark::State& state) {
  const std::vector<PlayerDay>& days = SpanDays();
  if (days.empty()) {
    state.SkipWithError("no FRED table in the shared data");
    return;
  }
  const CurvesView view{CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::zero};
  const auto fit = [&](unsigned threads) {
    const auto start = std::chrono::steady_clock::now();
    const PlayerSpan span(days, 0, view, FredImport(), threads);
    span.Wait();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const unsigned threads = static_cast<unsigned>(state.range(0));
  double oneThread = 0;
  double these = 0;
  for (auto _ : state) {
    oneThread += fit(1);
    these += fit(threads);
  }
  state.counters["days"] = static_cast<double>(days.size());
  state.counters["vs_one_thread"] = these / oneThread;
}
BENCHMARK(BM_PlayerSpanFittedAhead)->Arg(2)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
