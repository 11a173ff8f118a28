#pragma once
// The shared state for one run of a subcommand.
#include <cstdio>
#include <optional>

#include "CommandLine.h"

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

 private:
  Datering dates_;
  std::FILE* previous_;
};

// The texts the window's date fields would hold for `date`: the two-digit
// year, month and day. Nothing for a year that two digits cannot show
// (outside 1962 to 2061).
std::optional<DateTexts> FieldTexts(const CalendarDate& date);
