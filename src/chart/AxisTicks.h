#pragma once
// The ticks of termfit's chart axes: calendar ticks for a span of days
// (years, quarters, months, weeks or days, as many as their labels leave room
// for) of days since 1970-01-01 (DaysSinceEpoch), and round-number ticks for
// a range of values. No Qt: the width of a label comes from the caller.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/Date.h"

// The day 1970-01-05, a Monday (1970-01-01 was a Thursday): weeks count
// from it.
inline constexpr int mondayDay = 4;

// The calendar units of time ticks, finest first.
enum class TimeUnit { day, week, month, quarter, year };

// One tick of an axis: where it stands (a day number, or a value), its
// label, and, once placed, the label's left edge and width in pixels from the
// axis's start.
struct Tick {
  double at = 0;
  std::string label;
  double left = 0;
  double width = 0;
};

// The ticks chosen for a span of days.
struct TimeTicks {
  TimeUnit unit = TimeUnit::day;
  int step = 1;  // in units: every `step` days, weeks, months (2 or 6), quarters, years
  std::vector<Tick> ticks;
};

// The width in pixels of a label as it is drawn.
using LabelWidth = std::function<double(const std::string&)>;

// Where the labels of an axis may stand, in pixels from the axis's start:
// the axis is `pixels` long; a label, centred on its tick, lies within
// `lowest` .. `highest` (a tick whose label would not is left out, but for
// one at an end of the span, whose label moves into the room); labels
// keep at least `gap` apart, and ticks `spacing` apart on average (so that
// they do not crowd a long axis).
struct LabelRoom {
  double pixels = 0;
  double lowest = 0;
  double highest = 0;
  double gap = 0;
  double spacing = 0;
};

// The pixel position of the day `day` on an axis `pixels` long from the day
// `first` to the day `last`: 0 at first, `pixels` at last, the middle for a
// span of one day.
double DayPosition(double day, int first, int last, double pixels);

// The ticks of the days `first` to `last` (first <= last): of the candidates
// every day, 2 days, week (Mondays), 2 weeks, month, 2 months, quarter, half
// year, year, 2, 5, 10, 20, 50 and 100 years, the finest whose ticks within
// the span number at least two once those whose labels do not fit `room`
// are left out, none overlapping; failing that, the finest with one such
// tick; failing that, one tick at `first`, its label moved into the room.
// A tick on the span's first or last day whose centred label would leave
// the room keeps it, moved just inside, unless it would then crowd its
// neighbour (within room.gap), so that a span of a few days names its ends.
// Labels: "2008" for years, "Q1 2008" for
// quarters, "Mar 2008" for months and half years, "2008-03-17" for weeks and
// days. Each tick's `left` and `width` give its label's place.
TimeTicks ChooseTimeTicks(int first, int last, const LabelRoom& room, const LabelWidth& width);

// A value axis: its range, the values of its ticks, and the decimals their
// labels carry.
struct ValueAxis {
  double lowest = 0;
  double highest = 1;
  std::vector<double> ticks;
  int decimals = 0;
  // 0: the labels as TickLabel writes them with `decimals`; else, where
  // those would run beyond longestFixedLabel digits, in exponent form
  // ("2.5e+200") with at most this many significant digits.
  int significant = 0;
};

// The most digits a tick label of a value axis has in the fixed form.
inline constexpr int longestFixedLabel = 12;

// The largest magnitude of a value an axis takes: beyond it the range, its
// widening and its steps could leave the range of a double. Readers refuse
// values beyond it; ChooseValueAxis holds its bounds within it.
inline constexpr double largestAxisValue = 1e300;
// What a reader's refusal of a value beyond largestAxisValue says after the
// value's name.
inline constexpr std::string_view beyondAxisText = "lies beyond -1e300 to 1e300, the values a chart can draw";
static_assert(largestAxisValue == 1e300, "beyondAxisText names it");

// The axis for the values `lowest` to `highest` over `pixels` pixels, its
// ticks at least `spacing` pixels apart: the step the smallest of 1, 2, 2.5
// and 5 times a power of ten that keeps them so (at least one step over the
// axis). With `fixed` the range stays as given and the ticks are the
// multiples of the step within it; otherwise it widens to the multiples of
// the step around it, and a range of one value (or an empty one) to a unit
// around it first. Non-finite bounds give the range 0 to 1; bounds beyond
// largestAxisValue are taken at it, so that the axis and its ticks are
// always finite and found in a bounded number of steps.
// `wholeSteps` leaves out the steps of 2.5 times a power of ten (for axes
// whose ticks read best at 1, 2, 5 and 10, such as years). Labels whose
// fixed form would have more than longestFixedLabel digits (values from
// 1e12 on, steps finer than the decimals leave room for) are set to the
// exponent form, for every tick of the axis alike.
ValueAxis ChooseValueAxis(double lowest, double highest, double pixels, double spacing, bool fixed,
                          bool wholeSteps = false);

// `value` written with `decimals` decimals, "." as the decimal mark, and no
// "-0".
std::string TickLabel(double value, int decimals);

// The label of the tick `value` of `axis`: TickLabel with its decimals, or
// with `significant` set the shortest exponent form to that many
// significant digits ("2e+200", "2.5e-301"), 0 as "0".
std::string AxisLabel(const ValueAxis& axis, double value);
