// Calendar periods and the mean and range of a series in each.
#include "Periods.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AxisTicks.h"

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

// The number of days a period lasts at least.
int ShortestDays(Period period) {
  switch (period) {
    case Period::week:
      return 7;
    case Period::month:
      return 28;
    case Period::quarter:
      return 90;
    case Period::year:
      return 365;
    case Period::none:
      break;
  }
  return 1;
}

}  // namespace

std::optional<Period> PeriodOfName(std::string_view name) {
  if (name == "day") return Period::none;
  if (name == "week") return Period::week;
  if (name == "month") return Period::month;
  if (name == "quarter") return Period::quarter;
  if (name == "year") return Period::year;
  return std::nullopt;
}

std::string PeriodAdjective(Period period) {
  switch (period) {
    case Period::week:
      return "weekly";
    case Period::month:
      return "monthly";
    case Period::quarter:
      return "quarterly";
    case Period::year:
      return "yearly";
    case Period::none:
      break;
  }
  return "";
}

int PeriodStart(Period period, int day) {
  if (period == Period::none) return day;
  if (period == Period::week) {
    const int sinceMonday = ((day - mondayDay) % 7 + 7) % 7;
    return day - sinceMonday;
  }
  Date date = DateOfDaysSinceEpoch(day);
  date.day = 1;
  if (period == Period::quarter) date.month = (date.month - 1) / 3 * 3 + 1;
  if (period == Period::year) date.month = 1;
  return DaysSinceEpoch(date);
}

int NextPeriodStart(Period period, int day) {
  if (period == Period::none) return day + 1;
  if (period == Period::week) return PeriodStart(period, day) + 7;
  // A day past the shortest length of the period lies in the next one.
  return PeriodStart(period, PeriodStart(period, day) + ShortestDays(period) + 3);
}

Period AutomaticPeriod(int first, int last, double pixels) {
  if (last - first <= automaticPeriodSpan) return Period::none;
  for (const Period period : {Period::week, Period::month, Period::quarter}) {
    const double periods = static_cast<double>(last - first) / ShortestDays(period);
    if (pixels / periods >= 3) return period;
  }
  return Period::year;
}

std::vector<PeriodValue> PeriodValues(const std::vector<DayValue>& values, Period period, int first, int last) {
  std::vector<PeriodValue> periods;
  if (values.empty()) return periods;
  std::size_t i = 0;
  const int end = NextPeriodStart(period, values.back().day);
  for (int start = PeriodStart(period, values.front().day), next = 0; start < end; start = next) {
    next = NextPeriodStart(period, start);
    double sum = 0;
    int count = 0;
    PeriodValue point{0, noValue, noValue, noValue, 0};
    for (; i < values.size() && values[i].day < next; ++i) {
      const double v = values[i].value;
      if (std::isnan(v)) continue;
      sum += v;
      point.lowest = count == 0 ? v : std::min(point.lowest, v);
      point.highest = count == 0 ? v : std::max(point.highest, v);
      ++count;
    }
    if (count > 0) point.mean = sum / count;
    point.day = (std::max(start, first) + std::min(next - 1, last)) / 2.0;
    point.across = (std::min(next - 1, last) - std::max(start, first)) / 2.0;
    periods.push_back(point);
  }
  return periods;
}
