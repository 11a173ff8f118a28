#pragma once
// The progress bar of termfit's long runs (fit, render of many days) on the
// error stream of the command.
#include <cstddef>
#include <ostream>

#include "CommandLine.h"

// A progress bar on the error stream of `streams`, drawn only when that is a
// terminal, the run is long enough to want one and the stream does not
// carry the console record (`verbose`), whose lines would run into the
// bar's.
class Progress {
 public:
  // A bar for `total` steps: shown when CanShow(verbose, streams) and the
  // run has 500 steps or more.
  Progress(std::size_t total, bool verbose, const CommandStreams& streams);
  // True when a bar can be shown at all: the error stream of `streams` is a
  // terminal without the console record.
  static bool CanShow(bool verbose, const CommandStreams& streams);
  // Ends the bar's line.
  ~Progress();
  // Ends the bar's line so that a message can stand on a line of its own;
  // the next step draws the bar again below it.
  void Break();
  // `done` of the steps are done: the bar is drawn again when its whole
  // percentage has changed (or after a Break).
  void Step(std::size_t done);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

 private:
  std::ostream& err_;
  std::size_t total_;
  bool shown_;
  std::size_t percent_ = 0;
  bool broken_ = false;
};
