// Lookups in the real yield table: FindDataLine against a plain getline
// reader of the same file, for a key near the end and for an absent key,
// and against the bare reading of the file that any lookup needs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PlainReader.h"
#include "termdata/Begrepen.h"

namespace {

const std::string realFile = std::string(TS_SHARED_DATA_DIR) + "/termdata-h15.txt";
constexpr const char* nearEndKey = "200212.30";
constexpr const char* absentKey = "200111.10";

bool RealFilePresent(benchmark::State& state) {
  std::error_code ec;
  if (std::filesystem::exists(realFile, ec)) return true;
  state.SkipWithError(("real data file " + realFile + " is absent").c_str());
  return false;
}

void FindDataLineLoop(benchmark::State& state, const char* key) {
  if (!RealFilePresent(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(FindDataLine(key, realFile));
}

void GetlineReaderLoop(benchmark::State& state, const char* key) {
  if (!RealFilePresent(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(GetlineFind(key, realFile));
}

// The floor of every lookup: open the file, read() it whole into one reused
// 256 KiB buffer and close it, looking at nothing.
void BM_BareRead(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  constexpr std::size_t size = 256 * 1024;
  const auto buffer = std::make_unique<char[]>(size);
  for (auto _ : state) {
    const int fd = ::open(realFile.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.get(), size)) > 0;) total += static_cast<std::size_t>(got);
    ::close(fd);
    benchmark::DoNotOptimize(total);
    benchmark::ClobberMemory();
  }
}

void BM_FindDataLine_NearEnd(benchmark::State& state) { FindDataLineLoop(state, nearEndKey); }
void BM_GetlineReader_NearEnd(benchmark::State& state) { GetlineReaderLoop(state, nearEndKey); }
void BM_FindDataLine_Absent(benchmark::State& state) { FindDataLineLoop(state, absentKey); }
void BM_GetlineReader_Absent(benchmark::State& state) { GetlineReaderLoop(state, absentKey); }

BENCHMARK(BM_BareRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLine_NearEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetlineReader_NearEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLine_Absent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetlineReader_Absent)->Unit(benchmark::kMicrosecond);

}  // namespace
