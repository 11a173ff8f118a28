#pragma once
// A fixture for the model tests: it keeps the fields of AppState that the
// model reads and writes, and puts them back after each test.
#include <gtest/gtest.h>

#include "state/AppState.h"

class ModelStateTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = AppState; }
  void TearDown() override {
    AppState.points = saved_.points;
    AppState.mtbf = saved_.mtbf;
    AppState.kind = saved_.kind;
    AppState.precision = saved_.precision;
  }

  // Sets the kind and tau that LifeTimeModel reads.
  static void UseModel(int kind, double tau) {
    AppState.kind = kind;
    AppState.mtbf = tau;
  }

 private:
  TAppState saved_;
};
