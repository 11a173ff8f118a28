#pragma once
// A fixture for the model tests: each test has a state of its own.
#include <gtest/gtest.h>

#include "plot/StateScope.h"
#include "state/AppState.h"

class ModelStateTest : public ::testing::Test {
 protected:
  // Sets the kind and tau that LifeTimeModel reads.
  static void UseModel(int kind, double tau) {
    AppState.kind = kind;
    AppState.mtbf = tau;
  }

 private:
  const StateScope state_;
};
