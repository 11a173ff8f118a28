// termfit import of a generated table of 10 million rows: the memory it
// takes against the size of its input, and its time and memory against the
// termfit of a build before the import kept its values compactly, both run
// as programs of their own in turns in the same run. The baseline is the
// program named by TS_BASELINE_TERMFIT; without it only the ratio to the
// input is measured. The tables are made in a temporary folder and removed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Programs.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 11> series = {"DGS1MO", "DGS3MO", "DGS6MO", "DGS1",  "DGS2", "DGS3",
                                                "DGS5",   "DGS7",   "DGS10",  "DGS20", "DGS30"};
constexpr std::size_t rowsPerSeries = 909'091;  // 10 million rows in all

// One single-series table a series, as FRED gives them: a row for every
// day from 1962 on, with a value that wanders as rates do, now and then
// missing ("."). Gives the paths.
std::vector<std::string> WriteTables(const fs::path& folder, std::uintmax_t& bytes) {
  using namespace std::chrono;
  std::vector<std::string> paths;
  bytes = 0;
  unsigned state = 12345;
  for (std::size_t s = 0; s < series.size(); ++s) {
    const fs::path path = folder / (std::string(series[s]) + ".csv");
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) std::abort();
    std::fprintf(file, "observation_date,%s\n", series[s]);
    sys_days day = year{1962} / January / 1;
    int hundredths = 300 + static_cast<int>(s) * 20;
    for (std::size_t row = 0; row < rowsPerSeries; ++row, day += days{1}) {
      const year_month_day ymd{day};
      state = state * 1664525u + 1013904223u;
      hundredths = std::max(1, hundredths + static_cast<int>(state >> 29) - 3);
      if ((state >> 20) % 23 == 0) {
        std::fprintf(file, "%04d-%02u-%02u,.\n", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                     static_cast<unsigned>(ymd.day()));
      } else {
        std::fprintf(file, "%04d-%02u-%02u,%d.%02d\n", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                     static_cast<unsigned>(ymd.day()), hundredths / 100, hundredths % 100);
      }
    }
    std::fclose(file);
    bytes += fs::file_size(path);
    paths.push_back(path.string());
  }
  return paths;
}

// Runs `program` import --force --out `out` on the tables.
ProgramRun RunImport(const std::string& program, const std::vector<std::string>& tables, const std::string& out) {
  std::vector<std::string> words = {program, "import", "--force", "--out", out};
  words.insert(words.end(), tables.begin(), tables.end());
  return RunProgram(std::move(words));
}

void BM_ImportTenMillionRows(benchmark::State& state) {
  const TempFolder folder("ts-bench-import");
  std::uintmax_t inputBytes = 0;
  const std::vector<std::string> tables = WriteTables(folder.path, inputBytes);
  const char* baseline = std::getenv("TS_BASELINE_TERMFIT");
  const std::string out = (folder.path / "termdata.txt").string();
  ProgramRun best, bestBaseline;
  // Runs the import of `program` in the round `round`, keeping the least
  // time and the largest peak in `kept`; false after skipping with `what`
  // failed.
  const auto take = [&](const std::string& program, int round, ProgramRun& kept, const std::string& what) {
    const ProgramRun run = RunImport(program, tables, out);
    if (!run.ok) {
      state.SkipWithError((what + " failed").c_str());
      return false;
    }
    if (round == 0 || run.seconds < kept.seconds) kept.seconds = run.seconds;
    kept.peakBytes = std::max(kept.peakBytes, run.peakBytes);
    return true;
  };
  for (auto _ : state) {
    // In turns, so that drift of the machine falls on both.
    for (int round = 0; round < 2; ++round) {
      if (!take(TS_TERMFIT, round, best, "termfit import")) return;
      if (baseline != nullptr && !take(baseline, round, bestBaseline, "the baseline's termfit import")) return;
    }
  }
  // A child's peak counts the memory of this program at the fork too (the
  // kernel keeps the larger of the two): that much of it is no import's.
  rusage own{};
  ::getrusage(RUSAGE_SELF, &own);
  state.counters["bench_itself_MB"] = static_cast<double>(own.ru_maxrss) * 1024.0 / 1e6;
  state.counters["input_MB"] = static_cast<double>(inputBytes) / 1e6;
  state.counters["output_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
  state.counters["peak_MB"] = best.peakBytes / 1e6;
  state.counters["peak_per_input"] = best.peakBytes / static_cast<double>(inputBytes);
  state.counters["seconds"] = best.seconds;
  if (baseline == nullptr) {
    state.SetLabel("no TS_BASELINE_TERMFIT: no comparison with the baseline");
    return;
  }
  state.counters["baseline_peak_MB"] = bestBaseline.peakBytes / 1e6;
  state.counters["baseline_seconds"] = bestBaseline.seconds;
  state.counters["peak_vs_baseline"] = best.peakBytes / bestBaseline.peakBytes;
  state.counters["time_vs_baseline"] = best.seconds / bestBaseline.seconds;
}
BENCHMARK(BM_ImportTenMillionRows)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
