// Commands of the window, measured end to end on the offscreen platform:
// a walk of "Next" that finds no data up to the end of the span, beside one
// lookup in the same file, the same walk with and without the console
// window's copy of its lines, and one "Best Fit" without shading.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "InTurns.h"
#include "PlainReader.h"
#include "app/MainWindow.h"
#include "calendar/Calendar.h"
#include "platform/Bitmap.h"
#include "platform/Console.h"
#include "platform/MessageBox.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"

namespace fs = std::filesystem;

namespace {

const std::string realFile = std::string(TS_SHARED_DATA_DIR) + "/termdata-h15.txt";

// A working directory holding `termdata.txt`; the previous one comes back at the end.
class BenchDir {
 public:
  BenchDir() : previous_(fs::current_path()), dir_(fs::temp_directory_path() / "ts-bench") {
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  ~BenchDir() {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

 private:
  fs::path previous_, dir_;
};

// The real file with every data key made unmatchable ('x' for its first
// character): the same size, but no day has data, so every lookup reads to the end.
bool WriteFileWithoutData(benchmark::State& state) {
  std::ifstream in(realFile, std::ios::binary);
  if (!in) {
    state.SkipWithError(("real data file " + realFile + " is absent").c_str());
    return false;
  }
  std::ofstream out("termdata.txt", std::ios::binary);
  std::string line;
  for (std::size_t n = 1; std::getline(in, line); ++n) {
    if (n > headerLines && !line.empty()) line[0] = 'x';
    out << line << '\n';
  }
  return true;
}

// The window opened in the current directory, with the console writing to
// /dev/null and message boxes counted instead of shown.
class BenchWindow {
 public:
  BenchWindow() : null_(std::fopen("/dev/null", "w")), previous_(SetConsoleStream(null_)) {
    SetMessageBoxInterceptor([this](const std::string&, const std::string&) { ++messages; });
    form = std::make_unique<TermStructureWindow>();
  }
  ~BenchWindow() {
    form.reset();
    SetMessageBoxInterceptor({});
    SetConsoleStream(previous_);
    std::fclose(null_);
  }
  std::unique_ptr<TermStructureWindow> form;
  int messages = 0;

 private:
  std::FILE* null_;
  std::FILE* previous_;
};

// "Next" from 2 January 1962: 14,965 lookups, each reading the whole file.
void BM_WalkNextToEndOfSpan(benchmark::State& state) {
  BenchDir dir;
  if (!WriteFileWithoutData(state)) return;
  BenchWindow window;
  for (auto _ : state) {
    window.form->SetDateTexts({"62", "01", "02"});
    window.form->nextButton->click();
  }
  if (window.form->GetDateTexts() != DateTexts{"02", "11", "23"} || window.messages != 0)
    state.SkipWithError("the walk did not run to the end of the span");
  state.counters["lookups"] = 14965;
  // The time of one step, to set beside per_lookup of BM_FindDataLine_WalksKeys.
  state.counters["per_step"] =
      benchmark::Counter(14965, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkNextToEndOfSpan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The walk of BM_WalkNextToEndOfSpan, its 29,930 console lines (a key and
// "Not Found" a day) also shown in the console window, over the same walk
// with the window's listener taken away: console_ratio is what the
// window's copy of the lines costs.
void BM_WalkNext_ConsoleWindow(benchmark::State& state) {
  BenchDir dir;
  if (!WriteFileWithoutData(state)) return;
  BenchWindow window;
  // Each walk up to the window's text shown, at the turn of the event loop.
  const auto walk = [&] {
    window.form->SetDateTexts({"62", "01", "02"});
    window.form->nextButton->click();
    QCoreApplication::processEvents();
  };
  InTurns(
      state,
      [&] {
        ConsoleListener listening = SetConsoleListener({});
        walk();
        SetConsoleListener(std::move(listening));
      },
      walk, "without_us", "with_console_window_us", "console_ratio");
  if (window.form->Console()->Text().empty() || window.messages != 0)
    state.SkipWithError("the console window saw no line");
}
BENCHMARK(BM_WalkNext_ConsoleWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The walk's lookups alone: FindDataLine of the key of each of its 14,965
// days in turn, as LoadPoints makes them; per_lookup is the baseline of
// per_step above.
void BM_FindDataLine_WalksKeys(benchmark::State& state) {
  BenchDir dir;
  if (!WriteFileWithoutData(state)) return;
  const Calendar dates;
  std::vector<std::string> keys;
  for (std::int32_t day = 1; day <= 14965; ++day) keys.push_back(dates.KeyText(dates.FromDayNumber(day)));
  for (auto _ : state)
    for (const std::string& key : keys) benchmark::DoNotOptimize(FindDataLine(key, "termdata.txt"));
  state.counters["lookups"] = 14965;
  state.counters["per_lookup"] =
      benchmark::Counter(14965, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindDataLine_WalksKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain reader on the same file, one lookup: 14,965 of them make the walk's share of reading.
void BM_GetlineReader_FileWithoutData(benchmark::State& state) {
  BenchDir dir;
  if (!WriteFileWithoutData(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(GetlineFind("196201.03", "termdata.txt"));
}
BENCHMARK(BM_GetlineReader_FileWithoutData)->Unit(benchmark::kMicrosecond);

// One "Best Fit" click without shading on 9 November 2001: search and drawing.
void BM_BestFitClick(benchmark::State& state) {
  BenchDir dir;
  std::error_code ec;
  fs::copy_file(fs::path(TS_SOURCE_DIR) / "data" / "termdata.txt", "termdata.txt", ec);
  BenchWindow window;
  for (auto _ : state) window.form->bestFitButton->click();
  if (window.messages != 0 || window.form->DataSet().empty()) state.SkipWithError("Best Fit failed");
}
BENCHMARK(BM_BestFitClick)->Unit(benchmark::kMicrosecond);

}  // namespace
