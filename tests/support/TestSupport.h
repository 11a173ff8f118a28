#pragma once
// Helpers shared by the tests: a temporary working directory with fixture
// files, file reading, the term data of 9 November 2001, the matcher type of
// expected errors, console capture, the runner of termfit commands, a file
// size limit, the path of the real yield data, and the Nelson-Siegel yield
// written out.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"

// Creates a fresh temporary directory and makes it the working directory;
// the destructor goes back and removes it.
class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;
  const std::filesystem::path& Path() const { return dir_; }
  // Writes `content` byte for byte into the file `name` of the directory.
  void Write(const std::string& name, std::string_view content) const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

// The bytes of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The header lines, headerLines of them (each "header line N\r\n"), followed
// by `lines`, each ended by `eol`.
std::string TermFile(const std::vector<std::string>& lines, std::string_view eol = "\r\n");

// What a call is expected to throw, for a field of a table of cases: gmock's
// ThrowsMessage<ErrorType>("the exact message"), which holds when the call
// throws ErrorType (or a type derived from it) whose what() is the message.
// A call with its own expectation reads
//   EXPECT_THAT([] { Call(); }, testing::ThrowsMessage<IoError>("cannot open ..."));
using ErrorMatcher = testing::Matcher<std::function<void()>>;

// The data line of 9 November 2001, the window's default date, as the data
// file holds it: twelve columns, the 1-month rate first (which is not read)
// and "ND" in the unused slot, so ten valid points. Inline, so that constants
// of the test files can be built from it whatever the order of start-up.
inline const std::string line20011109 = "200111.09   1.92 1.83 1.82 2.02 2.45 2.86 3.62 4.09 4.34 ND 5.05 4.88";

// The console listing that reading line20011109 writes: the key, the header
// " Term Rate" and one line per valid point.
inline const std::vector<std::string> listing20011109 = {"200111.09",  " Term Rate", "    3 1.83", "    6 1.82",
                                                         "   12 2.02", "   24 2.45", "   36 2.86", "   60 3.62",
                                                         "   84 4.09", "  120 4.34", "  240 5.05", "  360 4.88"};

// Captures every console line written while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  // The lines written so far, without their line ends.
  std::vector<std::string> Lines() const;

 private:
  std::FILE* file_;
  std::FILE* previous_;
};

// What a termfit command gave: its exit status and the texts it wrote on its
// output and error streams.
struct CommandOutcome {
  int status;
  std::string out;
  std::string err;
};

// A termfit command as a value that a table of cases can hold.
using CommandEntry = std::reference_wrapper<const Command>;

// Runs the termfit command `command` (fitCommand, renderCommand ...) with
// `args` on two string streams and gives what it wrote.
CommandOutcome RunCommand(const Command& command, const std::vector<std::string>& args);

// Limits the size of files this process writes to `bytes` while it lives,
// so that a write past it fails (EFBIG, the signal ignored): a disk that
// fills up half-way through a file.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long previousCurrent_;
  void (*previousHandler_)(int);
};

// The path of a file in the shared real-data folder, or an empty path when
// that folder is absent (tests then skip with SkipWithoutSharedData).
std::filesystem::path SharedDataFile(const std::string& name);

// Skips the current test, saying why, when the shared file is absent.
#define SKIP_WITHOUT_SHARED(path_var, name)                    \
  const std::filesystem::path path_var = SharedDataFile(name); \
  if (path_var.empty())                                        \
  GTEST_SKIP() << "real data file ../shared/data/" << (name)   \
               << " is absent; this test runs only in a checkout beside shared/"

// The first line of `text` without its line feed; all of `text` when it has
// none.
inline std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The Svensson yield of the factors `b` at the term over each decay time,
// `x1` = years / t1 and `x2` = years / t2 (b[3] 0 for Nelson-Siegel),
// written out from the formula as a reader of fit's CSV would, apart from
// the curves library that the tests check against it.
inline double SvenssonYieldAt(const std::array<double, 4>& b, double x1, double x2) {
  const auto slope = [](double x) { return (1 - std::exp(-x)) / x; };
  return b[0] + b[1] * slope(x1) + b[2] * (slope(x1) - std::exp(-x1)) + b[3] * (slope(x2) - std::exp(-x2));
}

// The Nelson-Siegel yield at `months` of the factors `b` at the decay `tau`
// years (SvenssonYieldAt without its second hump).
inline double NelsonSiegelYield(const std::array<double, 3>& b, int months, double tau) {
  const double x = months / 12.0 / tau;
  return SvenssonYieldAt({b[0], b[1], b[2], 0}, x, x);
}
