#pragma once
// The series of a day's discount function, one entry of a table each: its
// name, what it holds, how the help texts, the curves figure and the
// window's comparison call it, and its value. Everything that writes,
// names or draws a series reads the table; a series is added as one entry
// here (and its value on the discount curve). No Qt.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "curves/ParCurves.h"

// The series, in the order of the table (curveSeries).
enum class CurveSeries { par, zero, forward, forward1y, discount };

// One series.
struct SeriesInfo {
  CurveSeries series;
  const char* name;     // in --series, --show and fit's columns: "forward1y"
  const char* meaning;  // what its column holds: "the one-year forward rate"
  bool percent;         // a rate in percent (not so the discount factor)
  const char* gloss;    // fit's --series help: "one year from the term on"
  // Its value at a term in years on a day's discount curve.
  double (DiscountCurve::*value)(double years) const;
  // How the curves figure and the window's comparison show it; all empty
  // for a series they do not draw.
  const char* shown;       // curves --show help: "zero-coupon yields, continuously compounded"
  const char* label;       // the window's box: "Zero-coupon yields"
  const char* title;       // the figure's title: "Zero-coupon yield curves"
  const char* valueTitle;  // its value axis: "Zero-coupon yield in %, continuously compounded"

  // True when the curves figure draws it.
  bool Drawn() const { return *label != '\0'; }
};

// Every series, in the order of CurveSeries.
extern const std::span<const SeriesInfo> curveSeries;

// The entry of `series`.
const SeriesInfo& InfoOf(CurveSeries series);

// The name of `series`: "forward1y".
const char* NameOf(CurveSeries series);

// The series named `name` (SeriesInfo::name); nothing for another.
std::optional<CurveSeries> SeriesNamed(std::string_view name);

// The value of `series` on `curve` at `years`: the par yield, the zero
// yield, the instantaneous or the one-year forward rate in percent, or the
// discount factor (DiscountCurve).
double ValueOf(const DiscountCurve& curve, CurveSeries series, double years);

// The names of the series for a text, the last after `last` and the others
// after a comma: "par, zero, forward, forward1y, discount" with `last` ", ";
// only those the curves figure draws when `drawn`: "par, zero, forward or
// discount" with " or ".
std::string SeriesNames(std::string_view last, bool drawn = false);
