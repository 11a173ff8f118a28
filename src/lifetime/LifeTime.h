#pragma once
// The lifetime model: the share of a population of lifetimes that has ended
// by a given term, for the lifetime kinds of the " LifeTimes " choice.
#include <array>

// The lifetime kinds, as the index of the " LifeTimes " radio group: the
// one type in which a kind travels from the window and termfit through the
// plot into the model. A value of no kind (the group with none chosen)
// makes the model yield 0 and draws no overlay.
enum LifeTimeKind : int {
  Calibrate = 0,
  Single = 1,
  Uniform = 2,
  Linear = 3,
  QuarterCircle = 4,
};

// The number of lifetime kinds, the items of the " LifeTimes " group.
inline constexpr int lifeTimeKindCount = QuarterCircle + 1;

// The lifetime kinds in the order of the group.
inline constexpr LifeTimeKind lifeTimeKinds[lifeTimeKindCount] = {Calibrate, Single, Uniform, Linear, QuarterCircle};

// The number of sub-lifetimes summed by the Uniform, Linear and QuarterCircle
// models and the number of bars drawn for them.
inline constexpr int lifeTimeSteps = 30;

// The steps of the model for one kind and one lifetime scale tau: the
// lifetime and the weight of each step of a spread, in the order of the
// sum. They depend on tau only, not on the term, so that a search makes
// them once per trial rather than once per point, and the overlay of the
// plot draws one bar for each.
struct LifeTimeSteps {
  LifeTimeKind kind = Calibrate;
  double tau = 0.0;
  int count = 0;  // the steps of Uniform, Linear and QuarterCircle that the sum takes; 0 for the others
  int bars = 0;   // the steps of the overlay: count, and for Linear also the step k = N of weight 0
  std::array<double, lifeTimeSteps> lifetimes{};
  std::array<double, lifeTimeSteps> weights{};
};

// The steps of `kind` for `tau` (at least 0.01 for every kind but
// Calibrate): for Uniform k = 1 to N, l = (k tau) / N, w = 1 / N; for
// Linear k = 1 to N - 1, l = (2k tau) / N, w = ((1 - k/N) 2) / N, and
// for the overlay alone the step k = N, l = (2N tau) / N, w = 0; for
// QuarterCircle k = 1 to N - 1, l = (4k tau) / (N pi), u = (pi l) / (4 tau),
// w = (sqrt(1 - u u) 4) / (N pi); none for the other kinds.
LifeTimeSteps StepsOf(LifeTimeKind kind, double tau);

// The model value at the normalised term x for `steps`: Calibrate gives x
// itself; Single 1 - exp(-x/tau); the spreads the sum s = (1 - exp((-x) /
// l)) w + s over their steps in order; any other kind gives 0. Exponentials
// that underflow give 0 silently. No side effects.
double ModelValue(const LifeTimeSteps& steps, double x);

// The model value at the normalised term x (0 at term 0, 1 at 360 months) on
// the normalised rate scale, for `kind` and the lifetime scale `tau`:
// ModelValue(StepsOf(kind, tau), x).
double LifeTimeModel(LifeTimeKind kind, double tau, double x);
