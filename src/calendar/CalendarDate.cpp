// Days of the Gregorian calendar as YYYY-MM-DD.
#include "calendar/CalendarDate.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace {

// The number of the decimal digits `text` (which WrittenAsIsoDate has checked).
int DigitsOf(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

bool WrittenAsIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
  if (!WrittenAsIsoDate(text)) return std::nullopt;
  const CalendarDate date{DigitsOf(text.substr(0, 4)), DigitsOf(text.substr(5, 2)), DigitsOf(text.substr(8, 2))};
  const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                        std::chrono::month{static_cast<unsigned>(date.month)},
                                        std::chrono::day{static_cast<unsigned>(date.day)}};
  if (date.year < 1 || !ymd.ok()) return std::nullopt;
  return date;
}

std::string IsoText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}
