#pragma once
// The real yield table of the shared data, which the benchmarks that need it
// read, and the check that skips a benchmark where it is absent.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

// The H.15 table in the term data layout.
inline const std::string realFile = std::string(TS_SHARED_DATA_DIR) + "/termdata-h15.txt";

// True when realFile exists; otherwise false after skipping `state` with
// "real data file <path> is absent".
inline bool RealFilePresent(benchmark::State& state) {
  std::error_code ec;
  if (std::filesystem::exists(realFile, ec)) return true;
  state.SkipWithError(("real data file " + realFile + " is absent").c_str());
  return false;
}
