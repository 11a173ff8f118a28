// The owner of what the shared state points at, installed into this
// thread's AppState for as long as it lives.
#include "plot/StateScope.h"

#include <utility>

#include "platform/Image.h"

StateScope::StateScope(StateUse use, std::string dataFile) : dataFile_(std::move(dataFile)) {
  if (use == StateUse::Draw) image_ = std::make_unique<TImage>();
  // Nothing below throws: the state is installed whole or not at all.
  saved_ = std::exchange(AppState, TAppState{});
  AppState.dates = &dates_;
  AppState.dataFile = &dataFile_;
  AppState.shade = &shade_;
  AppState.image = image_.get();
}

StateScope::~StateScope() { AppState = std::move(saved_); }
