// The ticks of termfit's chart axes: calendar ticks chosen by the span and
// the room for their labels, and round-number value ticks.
#include "AxisTicks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// One candidate of time ticks and the days it lasts, roughly.
struct Candidate {
  TimeUnit unit;
  int step;
  double days;
};

constexpr std::array<Candidate, 15> candidates = {{
    {TimeUnit::day, 1, 1},
    {TimeUnit::day, 2, 2},
    {TimeUnit::week, 1, 7},
    {TimeUnit::week, 2, 14},
    {TimeUnit::month, 1, 30.4},
    {TimeUnit::month, 2, 60.9},
    {TimeUnit::quarter, 1, 91.3},
    {TimeUnit::month, 6, 182.6},
    {TimeUnit::year, 1, 365.25},
    {TimeUnit::year, 2, 730.5},
    {TimeUnit::year, 5, 1826},
    {TimeUnit::year, 10, 3652},
    {TimeUnit::year, 20, 7305},
    {TimeUnit::year, 50, 18262},
    {TimeUnit::year, 100, 36525},
}};

constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Floor division, for days before 1970 too.
int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// The label of a tick on the first day `date` of its unit.
std::string LabelOf(TimeUnit unit, const Date& date) {
  switch (unit) {
    case TimeUnit::year:
      return std::to_string(date.year);
    case TimeUnit::quarter:
      return "Q" + std::to_string((date.month - 1) / 3 + 1) + " " + std::to_string(date.year);
    case TimeUnit::month:
      return std::string(monthNames[date.month - 1]) + " " + std::to_string(date.year);
    case TimeUnit::week:
    case TimeUnit::day:
      break;
  }
  return IsoText(date);
}

// The days of the ticks of `candidate` within first .. last, in order;
// stops after `most` of them.
std::vector<int> TickDays(const Candidate& candidate, int first, int last, std::size_t most) {
  std::vector<int> days;
  const auto add = [&](int day) {
    if (day >= first && day <= last && days.size() < most) days.push_back(day);
  };
  if (candidate.unit == TimeUnit::day || candidate.unit == TimeUnit::week) {
    const int period = candidate.unit == TimeUnit::day ? candidate.step : 7 * candidate.step;
    const int origin = candidate.unit == TimeUnit::day ? 0 : mondayDay;
    for (int day = origin + FloorDiv(first - origin, period) * period; day <= last && days.size() < most; day += period)
      add(day);
    return days;
  }
  const int months = candidate.unit == TimeUnit::year      ? 12 * candidate.step
                     : candidate.unit == TimeUnit::quarter ? 3
                                                           : candidate.step;
  const Date start = DateOfDaysSinceEpoch(first);
  // Months counted from January of the year 0; a tick at each multiple of `months`.
  int month = FloorDiv(static_cast<int>(start.year) * 12 + start.month - 1, months) * months;
  for (;; month += months) {
    const int day = DaysSinceEpoch({FloorDiv(month, 12), month - FloorDiv(month, 12) * 12 + 1, 1});
    if (day > last || days.size() >= most) break;
    add(day);
  }
  return days;
}

// The ticks of `days` with their labels centred on them, but for those
// whose labels would leave `room`: left out, or, at the span's first or
// last day, moved into the room as long as they keep room.gap from their
// neighbour (the span's ends are what a short axis must name); nothing when
// two labels centred on their ticks come closer than room.gap.
std::optional<std::vector<Tick>> Placed(const std::vector<int>& days, TimeUnit unit, int first, int last,
                                        const LabelRoom& room, const LabelWidth& width) {
  std::vector<Tick> ticks;
  bool firstMoved = false;  // the first tick's label stands moved into the room
  const auto crowds = [&](const Tick& before, const Tick& after) {
    return before.left + before.width + room.gap > after.left + 1e-9;
  };
  for (const int day : days) {
    Tick tick;
    tick.at = day;
    tick.label = LabelOf(unit, DateOfDaysSinceEpoch(day));
    tick.width = width(tick.label);
    const double centre = DayPosition(day, first, last, room.pixels);
    tick.left = centre - tick.width / 2;
    const bool outside = tick.left < room.lowest - 1e-9 || tick.left + tick.width > room.highest + 1e-9;
    const bool end = day == first || day == last;
    if (outside && (!end || tick.width > room.highest - room.lowest)) continue;
    if (outside) tick.left = std::clamp(tick.left, room.lowest, room.highest - tick.width);
    if (!ticks.empty() && crowds(ticks.back(), tick)) {
      if (outside) continue;
      if (!firstMoved || ticks.size() != 1) return std::nullopt;
      ticks.clear();
    }
    firstMoved = ticks.empty() && outside;
    ticks.push_back(std::move(tick));
  }
  return ticks;
}

}  // namespace

double DayPosition(double day, int first, int last, double pixels) {
  if (last == first) return pixels / 2;
  return (day - first) / (last - first) * pixels;
}

TimeTicks ChooseTimeTicks(int first, int last, const LabelRoom& room, const LabelWidth& width) {
  const double span = last - first;
  // Ticks more than this many are too crowded whatever their labels.
  const std::size_t most = static_cast<std::size_t>(std::max(1.0, std::floor(room.pixels / room.spacing) + 1));
  for (const std::size_t least : {std::size_t{2}, std::size_t{1}}) {
    for (const Candidate& candidate : candidates) {
      if (span / candidate.days > static_cast<double>(most) + 1) continue;
      const std::vector<int> days = TickDays(candidate, first, last, most + 1);
      if (days.size() > most) continue;
      std::optional<std::vector<Tick>> ticks = Placed(days, candidate.unit, first, last, room, width);
      if (ticks && ticks->size() >= least) return {candidate.unit, candidate.step, std::move(*ticks)};
    }
  }
  TimeTicks fallback;
  Tick tick;
  tick.at = first;
  tick.label = IsoText(DateOfDaysSinceEpoch(first));
  tick.width = width(tick.label);
  tick.left = std::max(
      room.lowest, std::min(DayPosition(first, first, last, room.pixels) - tick.width / 2, room.highest - tick.width));
  fallback.ticks.push_back(tick);
  return fallback;
}

ValueAxis ChooseValueAxis(double lowest, double highest, double pixels, double spacing, bool fixed, bool wholeSteps) {
  if (!std::isfinite(lowest) || !std::isfinite(highest) || highest < lowest) {
    lowest = 0;
    highest = 1;
  }
  lowest = std::clamp(lowest, -largestAxisValue, largestAxisValue);
  highest = std::clamp(highest, -largestAxisValue, largestAxisValue);
  if (!fixed && highest == lowest) {
    const double unit = lowest == 0 ? 1 : std::pow(10.0, std::floor(std::log10(std::fabs(lowest))));
    lowest -= unit;
    highest += unit;
  }
  if (highest == lowest) highest = lowest + 1;
  if (highest == lowest) highest = lowest + std::fabs(lowest);  // a value too large for a unit to count
  const double room = std::max(1.0, std::floor(pixels / spacing));
  const double raw = (highest - lowest) / room;
  // The finest step: a power of ten that the values are at most 10^15
  // times, so that the ticks, counted in steps, are whole numbers a double
  // holds exactly, and no finer than a normal double.
  const double magnitude = std::max(std::fabs(lowest), std::fabs(highest));
  const double finestPower = std::max(1e-307, std::pow(10.0, std::ceil(std::log10(magnitude * 1e-15))));
  double power = std::max(finestPower, std::pow(10.0, std::floor(std::log10(raw))));
  // The range is at most 2 * largestAxisValue: steps beyond 100 times that
  // cannot be needed, and the search ends there at the latest.
  const double coarsestPower = 100 * largestAxisValue;
  double step = 0;
  int decimals = 0;
  bool found = false;
  for (; !found && power <= coarsestPower; power *= 10) {
    for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
      if (wholeSteps && mantissa == 2.5) continue;
      step = mantissa * power;
      const double low = fixed ? lowest : std::floor(lowest / step + 1e-9) * step;
      const double high = fixed ? highest : std::ceil(highest / step - 1e-9) * step;
      // (A range about zero rounds to nothing at steps far beyond it.)
      if (high > low && (high - low) / step <= room + 1e-9) {
        decimals = std::max(0, static_cast<int>(-std::floor(std::log10(power) + 1e-9)) + (mantissa == 2.5 ? 1 : 0));
        lowest = low;
        highest = high;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    // No round step keeps the widened range within the room (one step for a
    // range about zero): one step over the range as given.
    step = highest - lowest;
    decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
  }
  ValueAxis axis;
  axis.lowest = lowest;
  axis.highest = highest;
  axis.decimals = decimals;
  // The digits of the largest tick before the point, and those of the step.
  const double largest = std::max(std::fabs(lowest), std::fabs(highest));
  const int largestPower = largest > 0 ? static_cast<int>(std::floor(std::log10(largest) + 1e-9)) : 0;
  if (std::max(1, largestPower + 1) + decimals > longestFixedLabel) {
    const int stepPower = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    // One digit more than the step's power for a mantissa of 2.5.
    axis.significant = std::clamp(largestPower - stepPower + 2, 1, 17);
  }
  for (double k = std::ceil(lowest / step - 1e-9); k * step <= highest + step * 1e-9; ++k)
    axis.ticks.push_back(k * step);
  return axis;
}

std::string AxisLabel(const ValueAxis& axis, double value) {
  if (axis.significant == 0) return TickLabel(value, axis.decimals);
  if (value == 0) return "0";
  char text[32];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, axis.significant);
  return std::string(text, result.ptr);
}

std::string TickLabel(double value, int decimals) {
  // Room for the digits of largestAxisValue and of the decimals of the
  // finest step.
  char text[700];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::max(0, decimals));
  std::string label(text, result.ptr);
  if (label.find_first_not_of("-0.") == std::string::npos && label.starts_with('-')) label.erase(0, 1);
  return label;
}
