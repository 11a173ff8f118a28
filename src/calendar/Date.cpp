// The one date of the program and its ISO text, key and days since 1970.
#include "calendar/Date.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "termdata/TermDataLayout.h"

namespace {

// The value of the decimal digits text[from] to text[from + count - 1], or
// -1 when one of them is no digit.
int DigitsAt(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    const auto digit = static_cast<unsigned char>(text[i] - '0');
    if (digit > 9) return -1;
    value = value * 10 + digit;
  }
  return value;
}

// The date as the calendar of the standard library holds it; only for a
// year within its range.
std::chrono::year_month_day YearMonthDay(const Date& date) {
  return {std::chrono::year{static_cast<int>(date.year)}, std::chrono::month{static_cast<unsigned>(date.month)},
          std::chrono::day{static_cast<unsigned>(date.day)}};
}

// Whether `date` is written with four digits of year and two each of month
// and day, as every day of the calendars is: the texts are then put
// together digit by digit, a good deal faster than by the formatting
// functions, which whole-file runs call for every line.
bool HasPlainFields(const Date& date) {
  return date.year >= 0 && date.year <= 9999 && date.month >= 0 && date.month <= 99 && date.day >= 0 && date.day <= 99;
}

// Writes `value` (0 to 10^digits - 1) as `digits` decimal digits at `at`.
void PutDigits(char* at, std::int64_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

// `pattern` with the four digits of the year of `date` at its start and the
// two each of month and day at `monthAt` and `dayAt`; only for plain fields.
std::string WithPlainFields(const Date& date, std::string pattern, std::size_t monthAt, std::size_t dayAt) {
  PutDigits(pattern.data(), date.year, 4);
  PutDigits(pattern.data() + monthAt, date.month, 2);
  PutDigits(pattern.data() + dayAt, date.day, 2);
  return pattern;
}

}  // namespace

std::string TwoDigits(std::int64_t n) {
  if (n < 0 || n > 99) return "";
  std::string text = std::to_string(n);
  if (n < 10) text.insert(text.begin(), '0');
  return text;
}

bool IsGregorianDay(const Date& date) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
    return false;
  return YearMonthDay(date).ok();
}

bool WrittenAsIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  if (!WrittenAsIsoDate(text)) return std::nullopt;
  const Date date{DigitsAt(text, 0, 4), DigitsAt(text, 5, 2), DigitsAt(text, 8, 2)};
  if (!IsGregorianDay(date)) return std::nullopt;
  return date;
}

std::string IsoText(const Date& date) {
  if (HasPlainFields(date)) return WithPlainFields(date, "0000-00-00", 5, 8);
  char text[48];
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string KeyText(const Date& date) {
  if (HasPlainFields(date)) return WithPlainFields(date, "000000.00", 4, 7);
  std::string year = std::to_string(date.year);
  if (date.year >= 0 && year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + TwoDigits(date.month) + "." + TwoDigits(date.day);
}

std::optional<Date> DateOfKey(std::string_view key) {
  if (key.size() != keyLength || key[keyPointAt] != '.') return std::nullopt;
  const Date date{DigitsAt(key, 0, 4), DigitsAt(key, 4, 2), DigitsAt(key, keyPointAt + 1, 2)};
  if (date.year < firstCalendarYear || date.year > lastCalendarYear || date.month < 1 || date.month > 12 ||
      date.day < 1 || date.day > 31)
    return std::nullopt;
  return date;
}

int DaysSinceEpoch(const Date& date) {
  return static_cast<int>(std::chrono::sys_days{YearMonthDay(date)}.time_since_epoch().count());
}

Date DateOfDaysSinceEpoch(int days) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}
