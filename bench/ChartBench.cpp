// termfit chart of forty years of fits of the five kinds, against the
// baseline of one termfit render of a day in the same run: both draw with
// Qt and encode a PNG, so their ratio is the chart's cost in plots.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChartCommand.h"
#include "FitCommand.h"
#include "FitsTable.h"
#include "Kinds.h"
#include "RenderCommand.h"

namespace fs = std::filesystem;

namespace {

// The fits of every weekday from 1962 to 2001, five kinds each, with
// percentages that wander as real ones do and now and then end at a bound.
std::string FortyYearsOfFits() {
  std::string csv = std::string(lifetimeCsvColumns) + "\n";
  using namespace std::chrono;
  const sys_days first = year{1962} / January / 1;
  const sys_days last = year{2001} / December / 31;
  unsigned state = 12345;
  int percent[lifeTimeKindCount] = {99, 25, 50, 40, 45};
  for (sys_days day = first; day <= last; day += days{1}) {
    if (weekday{day} == Saturday || weekday{day} == Sunday) continue;
    const year_month_day ymd{day};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    for (int kind = 0; kind < lifeTimeKindCount; ++kind) {
      state = state * 1664525u + 1013904223u;
      if (kind > 0) percent[kind] = std::clamp(percent[kind] + static_cast<int>(state >> 29) - 3, 1, 99);
      const bool atBound = percent[kind] == 1 || percent[kind] == 99;
      csv += std::string(date) + "," + kindNames[kind] + "," + std::to_string(percent[kind]) + ",0.5,0.25,10," +
             (atBound ? "1" : "0") + "\n";
    }
  }
  return csv;
}

void BM_RenderOneDay(benchmark::State& state) {
  const std::string data = (fs::path(TS_SOURCE_DIR) / "data" / "termdata.txt").string();
  std::ostringstream out, err;
  for (auto _ : state) {
    if (renderCommand.Run({"--date", "2001-11-09", "--data", data, "--out", "/dev/null"}, {STDIN_FILENO, out, err}) !=
        0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
}
BENCHMARK(BM_RenderOneDay)->Unit(benchmark::kMillisecond);

void BM_ChartFortyYearsFiveKinds(benchmark::State& state) {
  const fs::path csv = fs::temp_directory_path() / "ts-bench-fits.csv";
  const std::string fits = FortyYearsOfFits();
  std::ofstream(csv) << fits;
  std::ostringstream out, err;
  for (auto _ : state) {
    if (chartCommand.Run({csv.string(), "--out", "/dev/null"}, {STDIN_FILENO, out, err}) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  fs::remove(csv);
  state.counters["fits"] = static_cast<double>(std::count(fits.begin(), fits.end(), '\n') - 1);
}
BENCHMARK(BM_ChartFortyYearsFiveKinds)->Unit(benchmark::kMillisecond);

}  // namespace
