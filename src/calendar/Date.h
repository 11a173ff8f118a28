#pragma once
// The one date of the program, a day of the proleptic Gregorian calendar,
// and its forms at the edges: the ISO text YYYY-MM-DD of the command line and
// the outputs, the key YYYYMM.DD of a data line, and the days since
// 1970-01-01 that place a day on a chart's time axis. The window's 366-day
// calendar and its two-digit fields convert to and from it in Calendar.h.
// No Qt.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A date: the full year, the month 1..12 and the day 1..31. The year has 64
// bits because the window's fields take years up to 2147483647, which stand
// for full years beyond 32 bits. Dates order as the days do.
struct Date {
  std::int64_t year = 0;
  int month = 0;
  int day = 0;
  friend auto operator<=>(const Date&, const Date&) = default;
};

// The days from `from` to `to`, both included, either end open when it has
// none.
struct DateSpan {
  std::optional<Date> from;
  std::optional<Date> to;
  // True when `date` lies within the span.
  bool Holds(const Date& date) const { return (!from || date >= *from) && (!to || date <= *to); }
};

// The first and the last year of the window's calendar: the years its
// two-digit years stand for, and those termfit fits and draws.
inline constexpr int firstCalendarYear = 1962;
inline constexpr int lastCalendarYear = 2061;

// The two-character form of n: "00" to "99" for 0 <= n <= 99 (a "0" in
// front of n < 10), the empty text for any other n.
std::string TwoDigits(std::int64_t n);

// True when `date` is a day of the Gregorian calendar of the years 1 to
// 9999: a month 1..12 and a day within it, 29 February only in a leap year.
bool IsGregorianDay(const Date& date);

// True when `text` is written YYYY-MM-DD: ten characters, digits but for the
// two dashes.
bool WrittenAsIsoDate(std::string_view text);

// The date written exactly as YYYY-MM-DD (four, two and two digits) when it
// is a Gregorian day (IsGregorianDay); nothing otherwise.
std::optional<Date> ParseIsoDate(std::string_view text);

// `date` written YYYY-MM-DD, as ParseIsoDate reads it: the year with at
// least four digits (zeros in front), the month and the day with at least
// two ("2001-11-09").
std::string IsoText(const Date& date);

// The key of the data line of `date`: the year in decimal (with zeros in
// front of a year from 0 to 999 up to four digits), TwoDigits of the month,
// ".", TwoDigits of the day ("200111.09"; a month or day outside 0..99 gives
// no digits, as in the keys of the window's far-off field numbers).
std::string KeyText(const Date& date);

// The date a data line's key is written for: nine characters, YYYYMM.DD in
// digits with the point as the seventh, a year of the calendar
// (firstCalendarYear to lastCalendarYear), a month 1..12 and a day 1..31;
// nothing for any other text. Whether the day lies within its month is for
// the caller's calendar: 29 February is a day of every year in the window's.
std::optional<Date> DateOfKey(std::string_view key);

// The days since 1970-01-01 of `date`, a Gregorian day (negative before it):
// the place of a day on a chart's time axis.
int DaysSinceEpoch(const Date& date);

// The date `days` days after 1970-01-01: DaysSinceEpoch backwards.
Date DateOfDaysSinceEpoch(int days);
