#pragma once
// Calendar periods of a chart over time (weeks, months, quarters, years) and
// the mean and range of a series in each, so that decades of daily values
// read as one line. No Qt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The periods --every names; none draws every value.
enum class Period { none, week, month, quarter, year };

// The period called `name` ("week", "month", "quarter", "year"; "day" is
// none, every value).
std::optional<Period> PeriodOfName(std::string_view name);

// "weekly", "monthly", "quarterly", "yearly"; "" for none.
std::string PeriodAdjective(Period period);

// The spans longer than this many days that pick a period on their own.
inline constexpr int automaticPeriodSpan = 2000;

// The first day of the period that holds `day` (days since 1970-01-01):
// the Monday of its week, the 1st of its month, quarter or year; `day` for none.
int PeriodStart(Period period, int day);

// The first day of the period after the one that holds `day`.
int NextPeriodStart(Period period, int day);

// The period a chart of the days `first` to `last` over `pixels` pixels
// takes without --every: none for spans of up to automaticPeriodSpan days,
// else the shortest of week, month, quarter and year whose periods are at
// least 3 pixels wide, a year when none is.
Period AutomaticPeriod(int first, int last, double pixels);

// One value of a series on a day; a NaN value is a gap in its line.
struct DayValue {
  int day = 0;
  double value = 0;
};

// One period's point of a series: its mean and range, at `day`, the middle
// of the period's part within the span (a day number with a half for an
// even count of days), and half the days that part spans (`across`). A NaN
// mean is a gap: a period without a value.
struct PeriodValue {
  double day = 0;
  double mean = 0;
  double lowest = 0;
  double highest = 0;
  double across = 0;
};

// The periods of `values` (in day order, within `first` to `last`) from the
// period of the first to that of the last: the mean, lowest and highest of
// the values that are not NaN, a NaN mean for a period without any. Means
// are summed in day order.
std::vector<PeriodValue> PeriodValues(const std::vector<DayValue>& values, Period period, int first, int last);
