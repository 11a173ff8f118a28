#pragma once
// The curves of a day's discount function and the curve models by their
// names on the command line, and the value of such a curve at a term. No Qt.
#include "curves/Curves.h"
#include "curves/ParCurves.h"

// The series by name, in this order.
enum class CurveSeries { par, zero, forward, forward1y, discount };
inline constexpr const char* curveSeriesNames[] = {"par", "zero", "forward", "forward1y", "discount"};

// The name of `series`: "forward1y".
const char* NameOf(CurveSeries series);

// The value of `series` on `curve` at `years`: the par yield, the zero
// yield, the instantaneous or the one-year forward rate in percent, or the
// discount factor (DiscountCurve).
double ValueOf(const DiscountCurve& curve, CurveSeries series, double years);

// The name of `model` as the command line and the CSV write it:
// "nelson-siegel" or "svensson".
const char* CurveModelName(CurveModel model);
