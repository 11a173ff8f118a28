#pragma once
// A standard curve model's fitted curve drawn over a day's plot, in the
// plot's scaled units, for `termfit render --overlay`.
#include "curves/Curves.h"
#include "platform/Color.h"
#include "plot/Plot.h"

// The colours of the overlays, each its own and none of the plot's: teal
// for Nelson-Siegel, purple for Svensson.
inline constexpr Color clNelsonSiegel{0, 150, 140};
inline constexpr Color clSvensson{170, 0, 170};

// The colour of the overlay of `model`.
Color CurveOverlayColor(CurveModel model);

// Draws the curve of `fit` on `canvas` over the frame `f`, on the day's scale of rates from `lowest` to `highest`
// (highest > lowest): column px stands for the term 30 years * (px - left) /
// (right - left) and the rate r for the row bottom + (top - bottom) * (r -
// lowest) / (highest - lowest). Each piece of the line from one column to
// the next is cut where it leaves the inside of the frame (columns left + 1
// to right - 1, rows top + 1 to bottom - 1, so that the frame lines stay
// whole) and drawn, both ends included, in CurveOverlayColor; pieces wholly
// outside, and any at a rate that is not finite, are left out. Leaves the
// pen colour as it found it.
void DrawCurveOverlay(Canvas& canvas, const PlotFrame& f, const CurveFit& fit, double lowest, double highest);
