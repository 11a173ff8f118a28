// termfit inversions, pca and forecast of the FRED import, each as a whole
// command, in turns with the reading of the file's rates at every term that
// any command over the rates begins with (ReadRateDays): their ratio is the
// cost of the analysis over that of reading the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "ForecastCommand.h"
#include "FredImport.h"
#include "InTurns.h"
#include "InversionsCommand.h"
#include "PcaCommand.h"
#include "RateSeries.h"

namespace {

// The FRED import, or "" after skipping `state` when it cannot be made.
std::string FredFile(benchmark::State& state) {
  const std::string& path = FredImport();
  if (path.empty()) state.SkipWithError(("cannot import " + fredTable).c_str());
  return path;
}

// The rates of every term of every day of `path`.
void ReadEveryRate(const std::string& path) {
  std::ostringstream err;
  benchmark::DoNotOptimize(ReadRateDays(path, LayoutTerms(), {}, "bench", err));
}

// Runs `command` with `args`; false after skipping `state` when it fails.
bool RunOnce(benchmark::State& state, const Command& command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  if (command.Run(args, {STDIN_FILENO, out, err}) == 0) return true;
  state.SkipWithError(err.str().c_str());
  return false;
}

void BM_InversionsAgainstReadingTheFile(benchmark::State& state) {
  const std::string path = FredFile(state);
  if (path.empty()) return;
  InTurns(
      state, [&] { ReadEveryRate(path); },
      [&] {
        RunOnce(state, inversionsCommand, {"--data", path});
      },
      "read_us", "inversions_us", "ratio_to_read");
}
BENCHMARK(BM_InversionsAgainstReadingTheFile)->Unit(benchmark::kMillisecond);

// The daily changes at every term that the FRED import quotes in full from
// 1990 on: 3 months to 10 years (the 1-month bill begins in 2001, and the
// 20- and 30-year series have gaps).
void BM_PcaAgainstReadingTheFile(benchmark::State& state) {
  const std::string path = FredFile(state);
  if (path.empty()) return;
  InTurns(
      state, [&] { ReadEveryRate(path); },
      [&] {
        RunOnce(state, pcaCommand, {"--data", path, "--from", "1990-01-01", "--terms", "3,6,12,24,36,60,84,120"});
      },
      "read_us", "pca_us", "ratio_to_read");
}
BENCHMARK(BM_PcaAgainstReadingTheFile)->Unit(benchmark::kMillisecond);

// Every origin of the FRED import (from the first with 36 pairs, 1965) at
// the three default horizons, on the one thread the command runs on: its
// time is forecast_us, which is to stay under a second.
void BM_ForecastEveryOriginAgainstReadingTheFile(benchmark::State& state) {
  const std::string path = FredFile(state);
  if (path.empty()) return;
  InTurns(
      state, [&] { ReadEveryRate(path); },
      [&] {
        RunOnce(state, forecastCommand, {"--data", path});
      },
      "read_us", "forecast_us", "ratio_to_read");
}
BENCHMARK(BM_ForecastEveryOriginAgainstReadingTheFile)->Unit(benchmark::kMillisecond);

}  // namespace
