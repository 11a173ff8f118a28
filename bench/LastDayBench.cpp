// The file's last day that a command of the window finds when its date
// needs it, a year from 03 to 61 or a day after 22 November 2002 (LastDayOf,
// one pass over the keys of the real yield table), timed in turns with the
// lookup of a day near the file's end, which reads about as far, and with a
// whole "Read Data : " click of a day that does not need it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "InTurns.h"
#include "RealFile.h"
#include "app/MainWindow.h"
#include "dataset/DataSet.h"
#include "platform/Console.h"
#include "platform/MessageBox.h"
#include "termdata/TermData.h"

namespace {

// LastDayOf against FindDataLine of 30 December 2002, near the end.
void BM_LastDayOfInTurnsWithLookup_NearEnd(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  InTurns(
      state, [] { benchmark::DoNotOptimize(FindDataLine("200212.30", realFile)); },
      [] { benchmark::DoNotOptimize(LastDayOf(realFile)); }, "lookup_us", "last_day_us", "ratio");
}
BENCHMARK(BM_LastDayOfInTurnsWithLookup_NearEnd)->Unit(benchmark::kMicrosecond);

// LastDayOf against a whole "Read Data : " click on 30 December 2002 (the
// lookup, the listing to /dev/null and the redraw; the year 02 needs no
// pass): ratio is what the pass adds to a click whose date needs it.
void BM_LastDayOfInTurnsWithReadDataClick(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  std::FILE* null = std::fopen("/dev/null", "w");
  std::FILE* previous = SetConsoleStream(null);
  int messages = 0;
  SetMessageBoxInterceptor([&](const std::string&, const std::string&) { ++messages; });
  {
    TermStructureWindow form(realFile);
    form.SetDateTexts({"02", "12", "30"});
    InTurns(
        state, [&] { form.readDataButton->click(); }, [] { benchmark::DoNotOptimize(LastDayOf(realFile)); }, "click_us",
        "last_day_us", "ratio");
    if (messages != 0 || form.DataSet().empty()) state.SkipWithError("the read failed");
  }
  SetMessageBoxInterceptor({});
  SetConsoleStream(previous);
  std::fclose(null);
}
BENCHMARK(BM_LastDayOfInTurnsWithReadDataClick)->Unit(benchmark::kMicrosecond);

}  // namespace
