// The search of "Best Fit" over one realistic day: the ten readable
// maturities of 9 November 2001, scaled as the program scales them;
// `termfit fit` of the whole real file on one thread and on all; and, as
// programs of their own in turns, `termfit fit --kind all` of the real file
// on one thread against the termfit of the build named by
// TS_BASELINE_TERMFIT, and with every day of 1962 to 2061 named against the
// run over the whole file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "DayJobs.h"
#include "FitCommand.h"
#include "InTurns.h"
#include "Programs.h"
#include "RealFile.h"
#include "lifetime/Fit.h"
#include "lifetime/LifeTime.h"

namespace {

// Terms in months and rates in percent of the elements 1 to 11; element 9
// (the unused 240-month column) is invalid, as the data file gives it.
const double dayMonths[] = {3, 6, 12, 24, 36, 60, 84, 120, 240, 240, 360};
const double dayRates[] = {1.83, 1.82, 2.02, 2.45, 2.86, 3.62, 4.09, 4.34, 0.0, 5.05, 4.88};

DataPoints RealisticDay() {
  const double lowest = 1.82;
  const double highest = 5.05;
  DataPoints points(12);
  for (int i = 1; i < 12; ++i) {
    points[i] = DataPoint{i != 9, dayMonths[i - 1] / 360.0, (dayRates[i - 1] - lowest) / (highest - lowest)};
  }
  return points;
}

void BM_BestFitOf(benchmark::State& state) {
  const DataPoints points = RealisticDay();
  const auto kind = static_cast<LifeTimeKind>(state.range(0));
  for (auto _ : state) {
    std::optional<BestFit> fit = BestFitOf(points, kind);
    benchmark::DoNotOptimize(fit);
  }
  state.SetLabel(kind == Single ? "Single" : "Uniform");
}
BENCHMARK(BM_BestFitOf)->Arg(Single)->Arg(Uniform);

// `termfit fit --kind all` over the real file with --jobs N, in wall-clock time.
void BM_FitRealFile(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  const std::string jobs = std::to_string(state.range(0));
  for (auto _ : state) {
    std::ostringstream out;
    std::ostringstream err;
    if (fitCommand.Run({"--data", realFile, "--kind", "all", "--jobs", jobs}, {STDIN_FILENO, out, err}) != 0) {
      state.SkipWithError(("termfit fit failed: " + err.str()).c_str());
      return;
    }
  }
  state.SetLabel(jobs + (jobs == "1" ? " thread" : " threads"));
}
BENCHMARK(BM_FitRealFile)->Arg(1)->Arg(DefaultJobs())->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Runs `words` as a program; a failure ends the benchmark with `what`.
std::function<void()> Program(benchmark::State& state, std::vector<std::string> words, std::string what) {
  return [&state, words = std::move(words), what = std::move(what)] {
    if (!RunProgram(words).ok) state.SkipWithError((what + " failed").c_str());
  };
}

// The whole command `termfit fit --kind all` of the real file on one thread,
// this build's against the baseline's: speedup is the baseline's time over
// this build's.
void BM_FitCommandAgainstBaseline(benchmark::State& state) {
  const char* baseline = std::getenv("TS_BASELINE_TERMFIT");
  if (!RealFilePresent(state)) return;
  if (baseline == nullptr) {
    state.SkipWithError("TS_BASELINE_TERMFIT names no baseline termfit");
    return;
  }
  const std::vector<std::string> args = {"fit", "--data", realFile, "--kind", "all", "--jobs", "1"};
  std::vector<std::string> base = {baseline};
  std::vector<std::string> measured = {TS_TERMFIT};
  base.insert(base.end(), args.begin(), args.end());
  measured.insert(measured.end(), args.begin(), args.end());
  InTurns(state, Program(state, base, "the baseline's termfit fit"), Program(state, measured, "termfit fit"),
          "baseline_us", "us", "time_vs_baseline");
  state.counters["speedup"] = 1.0 / state.counters["time_vs_baseline"];
}
BENCHMARK(BM_FitCommandAgainstBaseline)->Iterations(5)->Unit(benchmark::kSecond);

// `termfit fit --kind all` of the real file on one thread with every day
// of 1962 to 2061 named (36,524 dates, most without a line), against the
// run over the whole file: named_vs_whole is the ratio of their times.
void BM_NamedDatesAgainstWholeFile(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  const std::vector<std::string> whole = {TS_TERMFIT, "fit", "--data", realFile, "--kind", "all", "--jobs", "1"};
  std::vector<std::string> named = whole;
  using namespace std::chrono;
  for (sys_days day = year{1962} / January / 1; day <= sys_days{year{2061} / December / 31}; day += days{1}) {
    const year_month_day ymd{day};
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    named.push_back(iso);
  }
  InTurns(state, Program(state, whole, "termfit fit of the whole file"),
          Program(state, named, "termfit fit of the named dates"), "whole_file_us", "named_us", "named_vs_whole");
  state.counters["dates"] = static_cast<double>(named.size() - whole.size());
}
BENCHMARK(BM_NamedDatesAgainstWholeFile)->Iterations(4)->Unit(benchmark::kSecond);

}  // namespace
