#pragma once
// The shared state for one run of a subcommand.
#include <cstdio>

#include "calendar/Dateren.h"

// Sets up what the window's start-up would for the data set routines: the
// one Datering object in AppState.dates, and the console sent to standard
// error with --verbose, discarded otherwise. At the end the console stream
// comes back and all of AppState is emptied.
class RunState {
 public:
  explicit RunState(bool verbose);
  ~RunState();
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // The Datering object of the run.
  Datering& Dates() { return dates_; }

 private:
  Datering dates_;
  std::FILE* previous_;
};
