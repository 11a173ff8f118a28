#pragma once
// Days of the Gregorian calendar of any year from 1 to 9999, written and
// read as YYYY-MM-DD: the dates of the command line and of the charts' time
// axes, beside the two-digit dates of the window.
#include <optional>
#include <string>
#include <string_view>

// A day of the Gregorian calendar.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// True when `text` is written YYYY-MM-DD: ten characters, digits but for the
// two dashes (whether or not they name a real day).
bool WrittenAsIsoDate(std::string_view text);

// The date written exactly as YYYY-MM-DD (four, two and two digits) when it
// is a real calendar day of the years 0001 to 9999; nothing otherwise.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);

// `date` written YYYY-MM-DD, as ParseIsoDate reads it.
std::string IsoText(const CalendarDate& date);
