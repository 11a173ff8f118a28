// Lookups in the real yield table: FindDataLine against a plain getline
// reader of the same file, for a key near the end and for an absent key,
// and against the bare reading of the file that any lookup needs, also in
// turns with it, so that both see the same state of the machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "InTurns.h"
#include "PlainReader.h"
#include "RealFile.h"
#include "termdata/TermData.h"

namespace {

constexpr const char* nearEndKey = "200212.30";
constexpr const char* absentKey = "200111.10";

void FindDataLineLoop(benchmark::State& state, const char* key) {
  if (!RealFilePresent(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(FindDataLine(key, realFile));
}

void GetlineReaderLoop(benchmark::State& state, const char* key) {
  if (!RealFilePresent(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(GetlineFind(key, realFile));
}

constexpr std::size_t bareReadSize = 256 * 1024;

// The reused buffer of the bare read, on a 64-byte boundary as the reader's
// is: the kernel copies a block to such a place fastest, and the floor then
// does not depend on where the heap happens to put the buffer.
struct BareBuffer {
  alignas(64) char bytes[bareReadSize];
};

// The floor of every lookup: open the file, read() it whole into the reused
// buffer of bareReadSize bytes and close it, looking at nothing.
void BareRead(char* buffer) {
  const int fd = ::open(realFile.c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t total = 0;
  for (ssize_t got; (got = ::read(fd, buffer, bareReadSize)) > 0;) total += static_cast<std::size_t>(got);
  ::close(fd);
  benchmark::DoNotOptimize(total);
  benchmark::ClobberMemory();
}

void BM_BareRead(benchmark::State& state) {
  if (!RealFilePresent(state)) return;
  const auto buffer = std::make_unique<BareBuffer>();
  for (auto _ : state) BareRead(buffer->bytes);
}

// A bare read and a lookup of `key` in turns, each timed on its own, the one
// that goes first changing every round: ratio_to_bare_read is the time of
// the lookup over that of the bare read, with any drift of the machine's
// speed shared by both.
void LookupAgainstBareRead(benchmark::State& state, const char* key) {
  if (!RealFilePresent(state)) return;
  const auto buffer = std::make_unique<BareBuffer>();
  InTurns(
      state, [&] { BareRead(buffer->bytes); }, [&] { benchmark::DoNotOptimize(FindDataLine(key, realFile)); },
      "bare_read_us", "lookup_us", "ratio_to_bare_read");
}

// As LookupAgainstBareRead, the bare read into a buffer of the heap as a
// plain program allocates one (for this size, 16 bytes past a page
// boundary, where the kernel copies more slowly): the floor as the earlier
// form of this benchmark measured it, to compare with its figures.
void LookupAgainstHeapBareRead(benchmark::State& state, const char* key) {
  if (!RealFilePresent(state)) return;
  const auto buffer = std::make_unique<char[]>(bareReadSize);
  InTurns(
      state, [&] { BareRead(buffer.get()); }, [&] { benchmark::DoNotOptimize(FindDataLine(key, realFile)); },
      "bare_read_us", "lookup_us", "ratio_to_bare_read");
}

void BM_FindDataLine_NearEnd(benchmark::State& state) { FindDataLineLoop(state, nearEndKey); }
void BM_GetlineReader_NearEnd(benchmark::State& state) { GetlineReaderLoop(state, nearEndKey); }
void BM_FindDataLine_Absent(benchmark::State& state) { FindDataLineLoop(state, absentKey); }
void BM_GetlineReader_Absent(benchmark::State& state) { GetlineReaderLoop(state, absentKey); }
void BM_FindDataLineInTurnsWithBareRead_NearEnd(benchmark::State& state) { LookupAgainstBareRead(state, nearEndKey); }
void BM_FindDataLineInTurnsWithBareRead_Absent(benchmark::State& state) { LookupAgainstBareRead(state, absentKey); }
void BM_FindDataLineInTurnsWithHeapBareRead_NearEnd(benchmark::State& state) {
  LookupAgainstHeapBareRead(state, nearEndKey);
}
void BM_FindDataLineInTurnsWithHeapBareRead_Absent(benchmark::State& state) {
  LookupAgainstHeapBareRead(state, absentKey);
}

BENCHMARK(BM_BareRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLine_NearEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetlineReader_NearEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLine_Absent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetlineReader_Absent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLineInTurnsWithBareRead_NearEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLineInTurnsWithBareRead_Absent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLineInTurnsWithHeapBareRead_NearEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindDataLineInTurnsWithHeapBareRead_Absent)->Unit(benchmark::kMicrosecond);

}  // namespace
