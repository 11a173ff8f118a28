// termfit's runs on one job against the same runs on every hardware thread,
// whole processes in turns in the same run: the whole-file fit of every
// lifetime kind on the H.15 table, Nelson-Siegel and Svensson on the import
// of FRED's table, named dates, a span, and a batch render of 100 days. The
// counter `speedup` is the one-job time over the many-jobs time, `goal`
// 0.7 x min(N, 8). With TS_BASELINE_TERMFIT naming an earlier build's
// termfit, the same runs of it are timed in the same turns, and
// `jobs_vs_baseline` and `one_vs_baseline` compare the times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DayJobs.h"
#include "FredImport.h"
#include "Programs.h"
#include "RealFile.h"

namespace fs = std::filesystem;

namespace {

// The arguments of one workload for a program, with `jobs` as --jobs (none
// for 0).
using Workload = std::function<std::vector<std::string>(const fs::path& folder, unsigned jobs)>;

// The best time of runs of `program` with the workload's arguments.
struct Best {
  double seconds = 0;
  bool ok = true;
  void Take(const std::string& program, const Workload& workload, const fs::path& folder, unsigned jobs) {
    std::vector<std::string> words = workload(folder, jobs);
    words.insert(words.begin(), program);
    const ProgramRun run = RunProgram(std::move(words));
    ok = ok && run.ok;
    if (seconds == 0 || run.seconds < seconds) seconds = run.seconds;
  }
};

// Runs the workload on one job and on every hardware thread, in turns,
// three rounds an iteration, and sets the counters of the file comment. A
// baseline without --jobs for the workload (`baselineTakesJobs` false) runs
// it without the option.
void OneJobAgainstAll(benchmark::State& state, const Workload& workload, bool baselineTakesJobs = true) {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const char* baseline = std::getenv("TS_BASELINE_TERMFIT");
  const TempFolder folder;
  Best one, all, baseOne, baseAll;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      one.Take(TS_TERMFIT, workload, folder.path, 1);
      all.Take(TS_TERMFIT, workload, folder.path, threads);
      if (baseline != nullptr) {
        baseOne.Take(baseline, workload, folder.path, baselineTakesJobs ? 1 : 0);
        baseAll.Take(baseline, workload, folder.path, baselineTakesJobs ? threads : 0);
      }
    }
  }
  if (!one.ok || !all.ok) {
    state.SkipWithError("a termfit run failed");
    return;
  }
  state.counters["jobs"] = threads;
  state.counters["one_job_s"] = one.seconds;
  state.counters["all_jobs_s"] = all.seconds;
  state.counters["speedup"] = one.seconds / all.seconds;
  state.counters["goal"] = 0.7 * std::min(threads, 8u);
  if (baseline == nullptr) {
    state.SetLabel("no TS_BASELINE_TERMFIT: no comparison with the baseline");
  } else if (!baseOne.ok || !baseAll.ok) {
    state.SetLabel("the baseline's runs failed");
  } else {
    state.counters["baseline_one_job_s"] = baseOne.seconds;
    state.counters["baseline_all_jobs_s"] = baseAll.seconds;
    state.counters["one_vs_baseline"] = one.seconds / baseOne.seconds;
    state.counters["jobs_vs_baseline"] = all.seconds / baseAll.seconds;
  }
}

std::vector<std::string> Fit(const std::string& data, unsigned jobs, std::vector<std::string> more) {
  std::vector<std::string> args = {"fit", "--data", data, "--jobs", std::to_string(jobs)};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

void BM_JobsFitAllKinds(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  OneJobAgainstAll(state, [](const fs::path&, unsigned jobs) { return Fit(realFile, jobs, {"--kind", "all"}); });
}
BENCHMARK(BM_JobsFitAllKinds)->Iterations(1)->Unit(benchmark::kSecond);

void CurveModelOfFred(benchmark::State& state, const std::string& model) {
  if (!RealFilePresent(state)) return;
  if (FredImport().empty()) {
    state.SkipWithError(("no term data file from " + fredTable).c_str());
    return;
  }
  OneJobAgainstAll(state, [&](const fs::path&, unsigned jobs) { return Fit(FredImport(), jobs, {"--model", model}); });
}

void BM_JobsFitNelsonSiegel(benchmark::State& state) { CurveModelOfFred(state, "nelson-siegel"); }
BENCHMARK(BM_JobsFitNelsonSiegel)->Iterations(1)->Unit(benchmark::kSecond);

void BM_JobsFitSvensson(benchmark::State& state) { CurveModelOfFred(state, "svensson"); }
BENCHMARK(BM_JobsFitSvensson)->Iterations(1)->Unit(benchmark::kSecond);

// The days 1 to 28 of every month of 1970 to 2001 (weekends and holidays
// among them), named on the command line.
std::vector<std::string> NamedDates() {
  std::vector<std::string> dates;
  for (int year = 1970; year <= 2001; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 28; ++day) {
        char text[11];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        dates.push_back(text);
      }
  return dates;
}

void BM_JobsFitNamedDates(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  OneJobAgainstAll(state, [](const fs::path&, unsigned jobs) {
    std::vector<std::string> more = {"--kind", "all"};
    for (const std::string& date : NamedDates()) more.push_back(date);
    return Fit(realFile, jobs, more);
  });
}
BENCHMARK(BM_JobsFitNamedDates)->Iterations(1)->Unit(benchmark::kSecond);

void BM_JobsFitSpan(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  OneJobAgainstAll(state, [](const fs::path&, unsigned jobs) {
    return Fit(realFile, jobs, {"--kind", "all", "--from", "1990-01-01", "--to", "1999-12-31"});
  });
}
BENCHMARK(BM_JobsFitSpan)->Iterations(1)->Unit(benchmark::kSecond);

// 100 days of the sample data, each fitted and shaded, one file a day.
void BM_JobsRenderHundredDays(benchmark::State& state) {
  const std::string data = (fs::path(TS_SOURCE_DIR) / "data" / "termdata.txt").string();
  const auto render = [data](const fs::path& folder, unsigned jobs) {
    std::vector<std::string> args = {"render",     "--data",  data,         "--from",
                                     "2001-01-01", "--to",    "2001-05-18", "--fit",
                                     "--bleeding", "--force", "--out",      (folder / "%Y-%m-%d.png").string()};
    if (jobs != 0) args.insert(args.end(), {"--jobs", std::to_string(jobs)});
    return args;
  };
  OneJobAgainstAll(state, render, false);
}
BENCHMARK(BM_JobsRenderHundredDays)->Iterations(1)->Unit(benchmark::kSecond);

// termfit's start and end with nothing to do, the part of every run that no
// number of jobs shortens: `termfit fit --help`, which the launcher answers
// itself, and `termfit --version`, which it hands to termfit-draw. The best
// of 20 runs of each, in turns with TS_BASELINE_TERMFIT's when it is set,
// and their ratios.
void BM_TermfitStartUp(benchmark::State& state) {
  const char* baseline = std::getenv("TS_BASELINE_TERMFIT");
  const auto words = [](std::vector<std::string> args) { return [args](const fs::path&, unsigned) { return args; }; };
  const Workload fitHelp = words({"fit", "--help"});
  const Workload version = words({"--version"});
  const TempFolder folder;
  Best fit, drawn, baseFit, baseDrawn;
  for (auto _ : state) {
    for (int round = 0; round < 20; ++round) {
      fit.Take(TS_TERMFIT, fitHelp, folder.path, 0);
      drawn.Take(TS_TERMFIT, version, folder.path, 0);
      if (baseline == nullptr) continue;
      baseFit.Take(baseline, fitHelp, folder.path, 0);
      baseDrawn.Take(baseline, version, folder.path, 0);
    }
  }
  if (!fit.ok || !drawn.ok) {
    state.SkipWithError("termfit fit --help or termfit --version failed");
    return;
  }
  state.counters["fit_start_ms"] = 1000 * fit.seconds;
  state.counters["draw_start_ms"] = 1000 * drawn.seconds;
  if (baseline != nullptr && baseFit.ok && baseDrawn.ok) {
    state.counters["baseline_fit_start_ms"] = 1000 * baseFit.seconds;
    state.counters["baseline_draw_start_ms"] = 1000 * baseDrawn.seconds;
    state.counters["fit_start_vs_baseline"] = fit.seconds / baseFit.seconds;
    state.counters["draw_start_vs_baseline"] = drawn.seconds / baseDrawn.seconds;
  }
}
BENCHMARK(BM_TermfitStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// What handing a day to a worker and back costs: 100,000 days whose fit
// does nothing, added one by one as a run over a file adds them, with 64
// days a job in flight, on state.range(0) jobs (inline for one): the days
// handed over a second are items_per_second.
void BM_HandOverOfADay(benchmark::State& state) {
  const auto jobs = static_cast<unsigned>(state.range(0));
  constexpr std::size_t days = 100'000;
  std::vector<std::size_t> places(64 * std::size_t{jobs});
  std::size_t sum = 0;
  for (auto _ : state) {
    OrderedDays fits(
        jobs, places.size(), false, [&](std::size_t i) { places[i % places.size()] = i; },
        [&](std::size_t i) { sum += places[i % places.size()]; });
    for (std::size_t i = 0; i < days; ++i) fits.Add();
    fits.Finish();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * days));
}
BENCHMARK(BM_HandOverOfADay)->Arg(1)->Arg(2)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
