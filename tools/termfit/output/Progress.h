#pragma once
// The progress bar of termfit's long runs (fit, render of many days) on
// standard error.
#include <cstddef>

// A progress bar on standard error, drawn only when that is a terminal, the
// run is long enough to want one and standard error does not carry the
// console record (`verbose`), whose lines would run into the bar's.
class Progress {
 public:
  // A bar for `total` steps: shown when CanShow(verbose) and the run has
  // 500 steps or more.
  Progress(std::size_t total, bool verbose);
  // True when a bar can be shown at all: standard error is a terminal
  // without the console record.
  static bool CanShow(bool verbose);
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
  std::size_t total_;
  bool shown_;
  std::size_t percent_ = 0;
  bool broken_ = false;
};
