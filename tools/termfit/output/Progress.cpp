// The progress bar of termfit's long runs.
#include "Progress.h"

#include <cstdio>

Progress::Progress(std::size_t total, bool verbose, const CommandStreams& streams)
    : err_(streams.err), total_(total), shown_(CanShow(verbose, streams) && total >= 500) {}

bool Progress::CanShow(bool verbose, const CommandStreams& streams) { return !verbose && streams.errIsTerminal; }

Progress::~Progress() {
  if (shown_) err_ << '\n' << std::flush;
}

void Progress::Break() {
  if (shown_) err_ << '\n' << std::flush;
  broken_ = true;
}

void Progress::Step(std::size_t done) {
  if (!shown_ || (done * 100 / total_ == percent_ && !broken_)) return;
  broken_ = false;
  percent_ = done * 100 / total_;
  const int bar = static_cast<int>(percent_ / 2);
  char line[160];
  std::snprintf(line, sizeof line, "\r[%-50.*s] %3zu%% %zu/%zu", bar,
                "##################################################", percent_, done, total_);
  err_ << line << std::flush;
}
