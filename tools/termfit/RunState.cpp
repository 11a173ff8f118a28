// The shared state for one run of a subcommand.
#include "RunState.h"

#include "platform/Console.h"
#include "state/AppState.h"

RunState::RunState(bool verbose) : previous_(SetConsoleStream(verbose ? stderr : nullptr)) { AppState.dates = &dates_; }

RunState::~RunState() {
  SetConsoleStream(previous_);
  AppState = TAppState{};
}
