// Peak memory of reading a data file of 100 MB: the window's start-up on a
// file whose one line of 100 MB is the default date's line or a line of
// another date, next to a file of the same size made of ordinary lines.
// Each reading runs in a child process, whose growth of the peak resident
// size is the figure; the ratio to the ordinary file's growth in the same
// run says what the long line costs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "platform/Console.h"
#include "platform/MessageBox.h"
#include "termdata/TermDataLayout.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t fileBytes = 100'000'000;
const std::string dayLine = "200111.09   1.92 1.83 1.82 2.02 2.45 2.86 3.62 4.09 4.34 ND 5.05 4.88";

// The three files, made once in a temporary folder that goes at exit.
class LongLineFiles {
 public:
  LongLineFiles() : dir_(fs::temp_directory_path() / ("ts-longline-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    // Ordinary lines of another day up to the size, then the default date's line.
    Write(ordinary, [](std::ofstream& out) {
      const std::string other = "199901.04   4.50 4.52 4.56 4.61 4.60 4.58 4.62 4.66 4.69 ND 5.07 5.15\r\n";
      for (std::size_t written = 0; written < fileBytes; written += other.size()) out << other;
      out << dayLine << "\r\n";
    });
    // The default date's line, its rates followed by blanks and digits up to the size.
    Write(keyLine, [](std::ofstream& out) {
      out << dayLine;
      WriteFiller(out);
      out << "\r\n";
    });
    // A line of another day as long, then the default date's ordinary line.
    Write(otherLine, [](std::ofstream& out) {
      out << "199901.04   4.50";
      WriteFiller(out);
      out << "\r\n" << dayLine << "\r\n";
    });
  }
  ~LongLineFiles() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Path(const char* name) const { return dir_ / name; }

  static constexpr const char* ordinary = "ordinary.txt";
  static constexpr const char* keyLine = "key-line.txt";
  static constexpr const char* otherLine = "other-line.txt";

 private:
  template <class Body>
  void Write(const char* name, Body body) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    for (std::size_t i = 1; i <= headerLines; ++i) out << "header line " << i << "\r\n";
    body(out);
  }
  static void WriteFiller(std::ofstream& out) {
    const std::string chunk = std::string(1 << 20, ' ').replace(0, 4, " 1.0");
    for (std::size_t written = 0; written < fileBytes; written += chunk.size()) out << chunk;
  }
  fs::path dir_;
};

const LongLineFiles& Files() {
  static const LongLineFiles files;
  return files;
}

// The peak resident size of this process so far, in kilobytes.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// What one start-up in a child process gave: the growth of its peak
// resident size in kilobytes, the points of the data set it shows and the
// message boxes it raised; growth -1 when the child failed.
struct StartUp {
  long growth = -1;
  long points = 0;
  long messages = 0;
};

// Opens the window in a child process whose working directory holds `file`
// as termdata.txt (a link), and gives by how much the child's peak resident
// size grew while the window started and read the default date.
StartUp MeasureStartUp(const fs::path& file) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(pipeFds[0]);
    const fs::path dir = file.parent_path() / ("run-" + std::to_string(getpid()));
    fs::create_directory(dir);
    fs::create_symlink(file, dir / "termdata.txt");
    fs::current_path(dir);
    SetConsoleStream(std::fopen("/dev/null", "w"));
    StartUp result;
    SetMessageBoxInterceptor([&result](const std::string&, const std::string&) { ++result.messages; });
    const long before = PeakKilobytes();
    {
      const auto form = std::make_unique<TermStructureWindow>();
      result.points = static_cast<long>(form->DataSet().size());
    }
    result.growth = PeakKilobytes() - before;
    fs::remove_all(dir);
    const ssize_t sent = write(pipeFds[1], &result, sizeof result);
    _exit(sent == sizeof result ? 0 : 1);
  }
  close(pipeFds[1]);
  StartUp result;
  if (read(pipeFds[0], &result, sizeof result) != sizeof result) result = StartUp{};
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : StartUp{};
}

// Reports the growth of the peak resident size for `name` and for the
// ordinary file of the same size, in MiB, and their ratio; also the points
// that the window shows for the file `name` and its message boxes.
void PeakMemory(benchmark::State& state, const char* name) {
  const LongLineFiles& files = Files();
  StartUp measured, baseline;
  for (auto _ : state) {
    measured = MeasureStartUp(files.Path(name));
    baseline = MeasureStartUp(files.Path(LongLineFiles::ordinary));
    if (measured.growth < 0 || baseline.growth < 0 || baseline.points != 12) {
      state.SkipWithError("the child process reading the file failed");
      return;
    }
  }
  state.counters["peak_MiB"] = static_cast<double>(measured.growth) / 1024.0;
  state.counters["baseline_peak_MiB"] = static_cast<double>(baseline.growth) / 1024.0;
  state.counters["ratio_to_baseline"] =
      static_cast<double>(measured.growth) / static_cast<double>(baseline.growth > 0 ? baseline.growth : 1);
  state.counters["points"] = static_cast<double>(measured.points);
  state.counters["messages"] = static_cast<double>(measured.messages);
}

void BM_PeakMemory_LongKeyLine(benchmark::State& state) { PeakMemory(state, LongLineFiles::keyLine); }
void BM_PeakMemory_LongOtherLine(benchmark::State& state) { PeakMemory(state, LongLineFiles::otherLine); }

BENCHMARK(BM_PeakMemory_LongKeyLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemory_LongOtherLine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
