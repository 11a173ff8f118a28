// The progress bar of termfit's long runs.
#include "Progress.h"

#include <unistd.h>

#include <cstdio>

Progress::Progress(std::size_t total, bool verbose) : total_(total), shown_(CanShow(verbose) && total >= 500) {}

bool Progress::CanShow(bool verbose) { return !verbose && isatty(STDERR_FILENO) != 0; }

Progress::~Progress() {
  if (shown_) std::fputs("\n", stderr);
}

void Progress::Break() {
  if (shown_) std::fputs("\n", stderr);
  broken_ = true;
}

void Progress::Step(std::size_t done) {
  if (!shown_ || (done * 100 / total_ == percent_ && !broken_)) return;
  broken_ = false;
  percent_ = done * 100 / total_;
  const int bar = static_cast<int>(percent_ / 2);
  std::fprintf(stderr, "\r[%-50.*s] %3zu%% %zu/%zu", bar, "##################################################",
               percent_, done, total_);
  std::fflush(stderr);
}
