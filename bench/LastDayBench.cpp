// The file's last day that each command of the window finds before it reads
// a date (LastDayOf, one pass over the keys of the real yield table), timed
// in turns with the lookup of a day near the file's end, which reads about as
// far, and with a whole "Read Data : " click, whose share it is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Unit1.h"
#include "dataset/DataSet.h"
#include "platform/Bitmap.h"
#include "platform/Console.h"
#include "platform/MessageBox.h"
#include "state/AppState.h"
#include "termdata/Begrepen.h"

namespace {

const std::string realFile = std::string(TS_SHARED_DATA_DIR) + "/termdata-h15.txt";

bool RealFilePresent(benchmark::State& state) {
  std::error_code ec;
  if (std::filesystem::exists(realFile, ec)) return true;
  state.SkipWithError(("real data file " + realFile + " is absent").c_str());
  return false;
}

// `base` and `measured` in turns, each timed on its own, the one that goes
// first changing every round: ratio is the time of `measured` over that of
// `base`, with any drift of the machine's speed shared by both.
void InTurns(benchmark::State& state, const std::function<void()>& base, const std::function<void()>& measured) {
  using Clock = std::chrono::steady_clock;
  Clock::duration baseTime{}, measuredTime{};
  const auto timed = [](const std::function<void()>& run) {
    const Clock::time_point start = Clock::now();
    run();
    return Clock::now() - start;
  };
  bool measuredFirst = false;
  for (auto _ : state) {
    if (measuredFirst) {
      measuredTime += timed(measured);
      baseTime += timed(base);
    } else {
      baseTime += timed(base);
      measuredTime += timed(measured);
    }
    measuredFirst = !measuredFirst;
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["base_us"] = std::chrono::duration<double, std::micro>(baseTime).count() / rounds;
  state.counters["measured_us"] = std::chrono::duration<double, std::micro>(measuredTime).count() / rounds;
  state.counters["ratio"] =
      std::chrono::duration<double>(measuredTime).count() / std::chrono::duration<double>(baseTime).count();
}

// LastDayOf against FindDataLine of 30 December 2002, near the end.
void BM_LastDayOfInTurnsWithLookup_NearEnd(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  InTurns(
      state, [] { benchmark::DoNotOptimize(FindDataLine("200212.30", realFile)); },
      [] { benchmark::DoNotOptimize(LastDayOf(realFile)); });
}
BENCHMARK(BM_LastDayOfInTurnsWithLookup_NearEnd)->Unit(benchmark::kMicrosecond);

// LastDayOf against a whole "Read Data : " click on 30 December 2002 (the
// pass, the lookup, the listing to /dev/null and the redraw): ratio is the
// share of the pass in the command.
void BM_LastDayOfInTurnsWithReadDataClick(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  std::FILE* null = std::fopen("/dev/null", "w");
  std::FILE* previous = SetConsoleStream(null);
  int messages = 0;
  SetMessageBoxInterceptor([&](const std::string&, const std::string&) { ++messages; });
  SetDataFile(realFile);
  {
    TForm1 form;
    SetDateTexts({"02", "12", "30"});
    InTurns(
        state, [&] { form.Button2->click(); }, [] { benchmark::DoNotOptimize(LastDayOf(realFile)); });
    if (messages != 0 || AppState.points.empty()) state.SkipWithError("the read failed");
  }
  Form1 = nullptr;
  delete AppState.shade;
  delete AppState.dates;
  AppState = TAppState{};
  SetDataFile(dataFileName);
  SetMessageBoxInterceptor({});
  SetConsoleStream(previous);
  std::fclose(null);
}
BENCHMARK(BM_LastDayOfInTurnsWithReadDataClick)->Unit(benchmark::kMicrosecond);

}  // namespace
