#pragma once
// Two pieces of work timed in turns, each on its own, so that any drift of
// the machine's speed falls on both and their ratio holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

// Runs `base` and `measured` once each per round of `state`, the one that
// goes first changing every round, and sets the counters `baseName` and
// `measuredName` to their mean times in microseconds and `ratioName` to the
// time of `measured` over that of `base`.
inline void InTurns(benchmark::State& state, const std::function<void()>& base, const std::function<void()>& measured,
                    const std::string& baseName, const std::string& measuredName, const std::string& ratioName) {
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
  state.counters[baseName] = std::chrono::duration<double, std::micro>(baseTime).count() / rounds;
  state.counters[measuredName] = std::chrono::duration<double, std::micro>(measuredTime).count() / rounds;
  state.counters[ratioName] =
      std::chrono::duration<double>(measuredTime).count() / std::chrono::duration<double>(baseTime).count();
}
