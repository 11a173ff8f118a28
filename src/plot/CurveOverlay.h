#pragma once
// A standard curve model's fitted curve drawn over a day's plot, in the
// plot's scaled units, for `termfit render --overlay`.
#include "curves/Curves.h"
#include "plot/Plot.h"

// Draws the curve of `fit` on `canvas` over the frame `f`, on the day's scale of rates from `lowest` to `highest`
// (highest > lowest): column px stands for the term 30 years * (px - left) /
// (right - left) and the rate r for the row bottom + (top - bottom) * (r -
// lowest) / (highest - lowest). Each piece of the line from one column to
// the next is cut where it leaves the inside of the frame (columns left + 1
// to right - 1, rows top + 1 to bottom - 1, so that the frame lines stay
// whole) and drawn, both ends included, in the model's overlay colour
// (CurveModelInfo::overlay); pieces wholly
// outside, and any at a rate that is not finite, are left out. Leaves the
// pen colour as it found it.
void DrawCurveOverlay(Canvas& canvas, const PlotFrame& f, const CurveFit& fit, double lowest, double highest);
