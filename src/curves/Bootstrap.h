#pragma once
// The par curve of a day without a model: its observed par yields, joined
// by a monotone cubic between the observed terms, for the same bootstrap as
// a fitted curve (DiscountCurve). Free of Qt.
#include <span>

#include "curves/Curves.h"
#include "curves/ParCurves.h"

// The par curve through `points` (terms >= 0, finite rates, at least one):
// at each observed term its rate; between two the piecewise cubic of
// Fritsch and Carlson, whose slopes at the observed terms are the weighted
// harmonic means of the slopes on either side (0 where they differ in sign
// or one is 0), so that it never overshoots the rates it joins and keeps
// every run of rising or falling rates monotone. Below the shortest term and
// beyond the longest the rate of that term, the slopes there 0, so that the
// curve runs into its flat ends without a kink (which would put a jump into
// the forward rates). Points at one term count as one, their
// mean rate; the order of `points` does not matter.
ParCurve ObservedParCurve(std::span<const CurvePoint> points);
