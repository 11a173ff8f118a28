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
  // A bar for the steps of a reading of `bytes` bytes, whose number shows
  // only as the reading goes: shown when CanShow(verbose, streams) and 500
  // steps or more have been read.
  static Progress OfReading(std::size_t bytes, bool verbose, const CommandStreams& streams);
  // Ends the bar's line.
  ~Progress();
  // Ends the bar's line so that a message can stand on a line of its own;
  // the next step draws the bar again below it.
  void Break();
  // `done` of the steps are done: the bar is drawn again when its whole
  // percentage has changed (or after a Break).
  void Step(std::size_t done);
  // Of a bar of OfReading: `done` of the `read` steps read so far are done,
  // and `bytesRead` of its bytes have been read; the percentage is that of
  // the bytes, the count "done/read".
  void StepReading(std::size_t done, std::size_t read, std::size_t bytesRead);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

 private:
  // True when a bar can be shown at all: the error stream of `streams` is a
  // terminal without the console record.
  static bool CanShow(bool verbose, const CommandStreams& streams);
  struct Shown {
    bool shown;
  };
  Progress(std::ostream& err, std::size_t total, Shown shown);
  // Draws the bar at `percent` with the count "done/of" when the percentage
  // has changed, after a Break, or `always`.
  void Draw(std::size_t percent, std::size_t done, std::size_t of, bool always);

  std::ostream& err_;
  std::size_t total_;  // the steps, or for a reading its bytes
  bool shown_;
  std::size_t percent_ = 0;
  bool broken_ = false;
};
