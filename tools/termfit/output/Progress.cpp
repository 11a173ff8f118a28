// The progress bar of termfit's long runs.
#include "Progress.h"

#include <algorithm>
#include <cstdio>

namespace {

// The steps a run has at least for a bar.
constexpr std::size_t stepsForABar = 500;

}  // namespace

Progress::Progress(std::size_t total, bool verbose, const CommandStreams& streams)
    : Progress(streams.err, total, Shown{CanShow(verbose, streams) && total >= stepsForABar}) {}

Progress::Progress(std::ostream& err, std::size_t total, Shown shown) : err_(err), total_(total), shown_(shown.shown) {}

Progress Progress::OfReading(std::size_t bytes, bool verbose, const CommandStreams& streams) {
  return {streams.err, bytes, Shown{CanShow(verbose, streams) && bytes > 0}};
}

bool Progress::CanShow(bool verbose, const CommandStreams& streams) { return !verbose && streams.errIsTerminal; }

Progress::~Progress() {
  if (shown_) err_ << '\n' << std::flush;
}

void Progress::Break() {
  if (shown_) err_ << '\n' << std::flush;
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
  char line[160];
  std::snprintf(line, sizeof line, "\r[%-50.*s] %3zu%% %zu/%zu", bar,
                "##################################################", percent_, done, of);
  err_ << line << std::flush;
}
