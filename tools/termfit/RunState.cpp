// The state of one subcommand run (the Datering object, the console stream),
// and the date-field texts of a calendar date.
#include "RunState.h"

#include "platform/Console.h"
#include "state/AppState.h"

RunState::RunState(bool verbose) : previous_(SetConsoleStream(verbose ? stderr : nullptr)) { AppState.dates = &dates_; }

RunState::~RunState() {
  SetConsoleStream(previous_);
  AppState = TAppState{};
}

std::optional<DateTexts> FieldTexts(const CalendarDate& date) {
  if (date.year < 1962 || date.year > 2061) return std::nullopt;
  return Datering().ToTexts({date.year % 100, date.month, date.day});
}
