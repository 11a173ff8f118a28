#pragma once
// The lifetime model: the share of a population of lifetimes that has ended
// by a given term, for the lifetime kinds of the " LifeTimes " choice.

// The model value at the normalised term x (0 at term 0, 1 at 360 months) on
// the normalised rate scale, for the kind AppState.kind and the lifetime
// scale tau = AppState.mtbf (at least 0.01 for every kind but Calibrate).
// Calibrate gives x itself; Single 1 - exp(-x/tau); Uniform, Linear and
// QuarterCircle sum the steps of their spread of lifetimes; any other kind
// gives 0. Exponentials that underflow give 0 silently. No side effects.
double LifeTimeModel(double x);
