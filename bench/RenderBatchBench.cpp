// termfit render of 100 days in one process against the baseline of 100
// single-day renders, one process each, in turns in the same run: the
// ratio is what a batch saves of process start-up, Qt, fonts and PNG set-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Days.h"
#include "Programs.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"

namespace fs = std::filesystem;

namespace {

// Runs termfit with `args`, its output streams sent to /dev/null; true when
// it exits with 0.
bool RunTermfit(const std::vector<std::string>& args) {
  std::vector<std::string> words = {TS_TERMFIT};
  words.insert(words.end(), args.begin(), args.end());
  return RunProgram(std::move(words)).ok;
}

// The first `count` days with data of the sample data from 2001-01-01 on.
std::vector<std::string> SampleDays(const std::string& data, std::size_t count) {
  std::vector<std::string> days;
  ForEachDataLine(data, [&](std::string_view line) {
    const std::optional<Day> day = DayOfKey(KeyOfLine(line));
    const DataPoints points = LineToPoints(line);
    const bool hasData = std::any_of(points.begin() + 1, points.end(), [](const DataPoint& p) { return p.valid; });
    if (day && hasData && day->iso >= "2001-01-01") days.push_back(day->iso);
    return days.size() < count;
  });
  return days;
}

double SecondsOf(const std::function<bool()>& run, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  ok = run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration: the batch, then the 100 single renders; the time reported
// is the batch's, with the singles' time and their ratio as counters.
void BM_RenderHundredDaysInOneProcessAgainstOneEach(benchmark::State& state) {
  const std::string data = (fs::path(TS_SOURCE_DIR) / "data" / "termdata.txt").string();
  const fs::path folder = fs::temp_directory_path() / "ts-bench-render-batch";
  fs::create_directories(folder);
  const std::vector<std::string> days = SampleDays(data, 100);
  std::vector<std::string> batch = {"render", "--data", data, "--out", (folder / "%Y-%m-%d.png").string(), "--force"};
  for (const std::string& day : days) batch.insert(batch.end(), {"--date", day});
  double batchSeconds = 0;
  double singleSeconds = 0;
  for (auto _ : state) {
    bool ok = false;
    const double one = SecondsOf([&] { return RunTermfit(batch); }, ok);
    if (!ok) {
      state.SkipWithError("termfit render of many days failed");
      break;
    }
    const double each = SecondsOf(
        [&] {
          for (const std::string& day : days)
            if (!RunTermfit(
                    {"render", "--data", data, "--date", day, "--out", (folder / (day + ".png")).string(), "--force"}))
              return false;
          return true;
        },
        ok);
    if (!ok) {
      state.SkipWithError("a single-day termfit render failed");
      break;
    }
    state.SetIterationTime(one);
    batchSeconds += one;
    singleSeconds += each;
  }
  fs::remove_all(folder);
  state.counters["days"] = static_cast<double>(days.size());
  state.counters["singles_s"] = benchmark::Counter(singleSeconds, benchmark::Counter::kAvgIterations);
  state.counters["singles_over_batch"] = batchSeconds > 0 ? singleSeconds / batchSeconds : 0;
}
BENCHMARK(BM_RenderHundredDaysInOneProcessAgainstOneEach)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
