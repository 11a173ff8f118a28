// The window's calendar: the digit and number helpers of two-digit dates,
// the way between the fields' numbers and a Date, and the date routines of
// Calendar (validation, day numbers, keys of data lines).
#include "calendar/Calendar.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/Errors.h"

const std::array<int, 12> monthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const std::string_view digitChars = "1234567890";

namespace {

constexpr std::int64_t daysPerYear = 366;

// The days of the months before each month: 0 for January, 31 for
// February, ..., 335 for December, and 366 after December.
const std::array<std::int64_t, 13> daysBefore = [] {
  std::array<std::int64_t, 13> days{};
  for (std::size_t m = 1; m <= 12; ++m) days[m] = days[m - 1] + monthDays[m - 1];
  return days;
}();

// The days of the months 1 to month - 1, counting only months that exist.
std::int64_t DaysBeforeMonth(std::int32_t month) {
  if (month <= 1) return 0;
  return daysBefore[static_cast<std::size_t>(std::min(month, 13) - 1)];
}

}  // namespace

bool IsDigit(char c) {
  for (const char d : digitChars) {
    if (c == d) return true;
  }
  return false;
}

bool IsDigitText(std::string_view text) {
  bool result = true;
  for (const char c : text) {
    if (!IsDigit(c)) result = false;
  }
  return result;
}

std::int64_t FullYear(std::int64_t y) {
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  if (y >= 62) return y > largest - 1900 ? largest : y + 1900;
  return y + 2000;
}

std::int32_t StrToInt(std::string_view text) {
  constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
  if (text.empty()) throw ConversionError(text);
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) throw ConversionError(text);
    value = value * 10 + (c - '0');
    if (value > largest) throw ConversionError(text);
  }
  return static_cast<std::int32_t>(value);
}

Date DateOfNumbers(const DateNumbers& numbers) { return {FullYear(numbers[0]), numbers[1], numbers[2]}; }

DateNumbers NumbersOfDate(const Date& date) {
  return {static_cast<std::int32_t>(date.year % 100), date.month, date.day};
}

std::int32_t CalendarDayNumber(const Date& date) {
  // Every term fits easily in 64 bits for 32-bit field numbers: at most about 8e11.
  const std::int64_t n =
      (date.year - firstCalendarYear) * daysPerYear + DaysBeforeMonth(date.month) + (std::int64_t{date.day} - 1);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Date DateOfCalendarDay(std::int32_t n) {
  const std::int64_t year = n / daysPerYear + firstCalendarYear;
  auto r = static_cast<int>(n % daysPerYear);
  int month = 1;
  // The twelve months add up to 366, so r < 366 finds its month by December.
  while (r - monthDays[static_cast<std::size_t>(month - 1)] >= 0) {
    r -= monthDays[static_cast<std::size_t>(month - 1)];
    ++month;
  }
  return {year, month, r + 1};
}

std::int32_t YearOfText(std::string_view text) {
  const std::int32_t value = StrToInt(text);
  if (text.size() == 4 && value >= firstCalendarYear && value <= lastCalendarYear) return value % 100;
  return value;
}

std::int32_t SpanEnd(std::int32_t fileLastDay) {
  if (fileLastDay <= lastDayOf2002) return fixedSpanEnd;
  return std::min(fileLastDay, lastCalendarDay);
}

FileLastDay::FileLastDay(std::int32_t day) : day_(day) {}

FileLastDay::FileLastDay(std::function<std::int32_t()> find) : find_(std::move(find)) {}

std::int32_t FileLastDay::Day() const {
  if (!day_) day_ = find_();
  return *day_;
}

bool InSpan(std::int32_t day, const FileLastDay& fileLastDay) {
  return day >= firstSpanDay && (day <= fixedSpanEnd || day <= SpanEnd(fileLastDay.Day()));
}

bool Calendar::AreDigits(const DateTexts& texts) const {
  bool result = true;
  for (const std::string& text : texts) {
    if (result) result = IsDigitText(text);
  }
  return result;
}

bool Calendar::IsValid(const DateTexts& texts, const FileLastDay& fileLastDay) const {
  return Refusal(texts, fileLastDay).empty();
}

std::string_view Calendar::Refusal(const DateTexts& texts, const FileLastDay& fileLastDay) const {
  const auto& [yearText, monthText, dayText] = texts;
  if (yearText.empty() || monthText.empty() || dayText.empty()) return "Invalid Date";
  const std::int32_t year = YearOfText(yearText);
  // The span ends in 2002 to 2061, so the years 0 to 2 and from 62 on are
  // always taken, and only a year between asks for the file's last day.
  if (year >= 3 && year <= 61 && year > FromDayNumber(SpanEnd(fileLastDay.Day()))[0]) return "Not Found";
  const std::int32_t month = StrToInt(monthText);
  if (month < 1 || month > 12) return "Invalid Date";
  const std::int32_t day = StrToInt(dayText);
  if (day < 1 || day > monthDays[static_cast<std::size_t>(month - 1)]) return "Invalid Date";
  return "";
}

DateTexts Calendar::ToTexts(const DateNumbers& numbers) const {
  return {TwoDigits(numbers[0]), TwoDigits(numbers[1]), TwoDigits(numbers[2])};
}

DateNumbers Calendar::ToNumbers(const DateTexts& texts, const FileLastDay& fileLastDay) const {
  DateNumbers result = {0, 0, 0};
  if (IsValid(texts, fileLastDay)) result = {YearOfText(texts[0]), StrToInt(texts[1]), StrToInt(texts[2])};
  return result;
}

std::int32_t Calendar::DayNumber(const DateNumbers& numbers) const { return CalendarDayNumber(DateOfNumbers(numbers)); }

DateNumbers Calendar::FromDayNumber(std::int32_t n) const {
  if (n < 0) return {0, 0, 0};
  return NumbersOfDate(DateOfCalendarDay(n));
}

std::string Calendar::KeyText(const DateNumbers& numbers) const { return ::KeyText(DateOfNumbers(numbers)); }

std::optional<std::int32_t> Calendar::DayNumberOfKey(std::string_view key) const {
  const std::optional<Date> date = DateOfKey(key);
  if (!date || date->day > monthDays[static_cast<std::size_t>(date->month - 1)]) return std::nullopt;
  return CalendarDayNumber(*date);
}

std::int32_t Calendar::DayNumberOfTexts(const std::string& year, const std::string& month, const std::string& day,
                                        const FileLastDay& fileLastDay) const {
  return DayNumber(ToNumbers(MakeTexts(year, month, day), fileLastDay));
}

DateTexts Calendar::MakeTexts(const std::string& year, const std::string& month, const std::string& day) const {
  return {year, month, day};
}
