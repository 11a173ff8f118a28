#pragma once
// The grey overlays that picture the spread of lifetimes behind the model
// curve; used by DrawModel only. Both draw with the canvas's current pen.
#include "lifetime/LifeTime.h"
#include "platform/Canvas.h"
#include "plot/Plot.h"

// The overlay of Single: the tangent of the curve at the origin, the level
// 1 - exp(-1) and the term tau, which meet at (tau, 1 - exp(-1)).
void DrawSingleOverlay(Canvas& canvas, const PlotFrame& f, double mtbf);

// The overlay of the other kinds: one bar hanging from the top side at the
// lifetime of each of the bars of `steps` (the sub-lifetimes the model of
// its kind sums, and Linear's last of weight 0), 3 * its weight plot
// heights long (Uniform, Linear, QuarterCircle); nothing for any other
// kind. Throws InvalidOperation for the QuarterCircle overlay with an MTBF
// (steps.tau) of 0.
void DrawSpreadOverlay(Canvas& canvas, const PlotFrame& f, const LifeTimeSteps& steps);
