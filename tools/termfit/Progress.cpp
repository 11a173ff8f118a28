// The progress bar of termfit's long runs.
#include "Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// The steps a run has at least for a bar.
constexpr std::size_t stepsForABar = 500;

}  // namespace

Progress::Progress(std::size_t total, bool verbose)
    : Progress(total, Shown{CanShow(verbose) && total >= stepsForABar}) {}

Progress::Progress(std::size_t total, Shown shown) : total_(total), shown_(shown.shown) {}

Progress Progress::OfReading(std::size_t bytes, bool verbose) { return {bytes, Shown{CanShow(verbose) && bytes > 0}}; }

bool Progress::CanShow(bool verbose) { return !verbose && isatty(STDERR_FILENO) != 0; }

Progress::~Progress() {
  if (shown_) std::fputs("\n", stderr);
}

void Progress::Break() {
  if (shown_) std::fputs("\n", stderr);
  broken_ = true;
}

void Progress::Step(std::size_t done) {
  if (shown_) Draw(done * 100 / total_, done, total_, false);
}

void Progress::StepReading(std::size_t done, std::size_t read, std::size_t bytesRead) {
  if (!shown_ || read < stepsForABar) return;
  const std::size_t percent = std::min(bytesRead, total_) * 100 / total_;
  // Once the whole file is read, the last of its steps done is drawn too.
  Draw(percent, done, read, percent == 100 && done == read);
}

void Progress::Draw(std::size_t percent, std::size_t done, std::size_t of, bool always) {
  if (percent == percent_ && !broken_ && !always) return;
  broken_ = false;
  percent_ = percent;
  const int bar = static_cast<int>(percent_ / 2);
  std::fprintf(stderr, "\r[%-50.*s] %3zu%% %zu/%zu", bar, "##################################################",
               percent_, done, of);
  std::fflush(stderr);
}
