#pragma once
// The window's calendar: two-digit dates as typed into the date fields,
// their validation, day numbers and the key of a date's row in the data
// file.
//
// The calendar is a simplified one: every year has 366 days and February
// always 29. A two-digit year y stands for 1900 + y when y >= 62 and for
// 2000 + y otherwise, so the years run from firstCalendarYear (1962) to
// lastCalendarYear (2061). Day numbers count the days since 1 January 1962,
// which is day 0. The fields' numbers (DateNumbers) stand for a Date
// (Date.h), and DateOfNumbers and NumbersOfDate are the one way between
// them.
//
// The days the date fields take and "Previous" and "Next" walk through
// follow the data file, by its last day: the latest day among the keys of
// its data lines, which the callers find and pass in (FileLastDay). For a
// file whose days all lie in 2002 or before, the walk stops after 22
// November 2002 and the years 03 to 61 are refused; for a file that reaches
// past 2002, the walk stops after its last day and only the years after that
// day's year are refused.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/Date.h"

// The texts of a date: year text, month text, day text, as in the date fields.
using DateTexts = std::array<std::string, 3>;

// A date as numbers: two-digit year (a longer digit text gives its full
// value, e.g. 100), month 1..12, day 1..31; (0, 0, 0) stands for no valid date.
using DateNumbers = std::array<std::int32_t, 3>;

// Days of the months January to December; they add up to exactly 366.
extern const std::array<int, 12> monthDays;

// The characters that count as digits: "1234567890".
extern const std::string_view digitChars;

// Day numbers of the calendar: 2 January 1962, the first day "Previous" and
// "Next" step to; 22 November 2002, the last one for a data file whose days
// all lie in 2002 or before; 31 December 2002; and 31 December 2061, the
// calendar's last day.
inline constexpr std::int32_t firstSpanDay = 1;
inline constexpr std::int32_t fixedSpanEnd = 14966;
inline constexpr std::int32_t lastDayOf2002 = 15005;
inline constexpr std::int32_t lastCalendarDay = 36599;

// The last day of a data file that holds no day (or cannot be read): any
// day number below 0 stands for it.
inline constexpr std::int32_t noFileDay = -1;

// The last day of the span that "Previous" and "Next" walk, for a data file
// whose last day is `fileLastDay`: 22 November 2002 (fixedSpanEnd) when that
// day lies in 2002 or before (or is noFileDay), else `fileLastDay`, at most
// 31 December 2061.
std::int32_t SpanEnd(std::int32_t fileLastDay);

// The last day of the data file as the date rules ask for it: known, or
// found by a finder when a rule first needs it and then kept. The rules need
// it only for a year from 3 to 61 and for a day after 22 November 2002, so
// that the dates of 1962 to 22 November 2002 cost no look at the file. One
// object serves one command; it is not shared between threads.
class FileLastDay {
 public:
  // A last day known already (a day number, or noFileDay); implicit, so
  // that a day number serves wherever a FileLastDay is asked for.
  FileLastDay(std::int32_t day);
  // The last day that `find` gives, called at most once, when first needed.
  explicit FileLastDay(std::function<std::int32_t()> find);

  // The day number of the last day.
  std::int32_t Day() const;

 private:
  std::function<std::int32_t()> find_;
  mutable std::optional<std::int32_t> day_;
};

// True when `day` lies in the span that "Previous" and "Next" walk for the
// data file's last day: from 2 January 1962 (firstSpanDay) to
// SpanEnd(fileLastDay.Day()), which is asked for only past 22 November 2002.
bool InSpan(std::int32_t day, const FileLastDay& fileLastDay);

// True when c is one of the characters of digitChars.
bool IsDigit(char c);

// True when every character of text passes IsDigit; true for the empty text.
bool IsDigitText(std::string_view text);

// The full year of the two-digit year y: y + 1900 when y >= 62, otherwise
// y + 2000. Exact for every 32-bit y (and every y whose result fits in 64
// bits); a y so large that y + 1900 would leave the 64-bit range gives INT64_MAX.
std::int64_t FullYear(std::int64_t y);

// The text as a 32-bit signed decimal integer. Only the digits 0 to 9 are
// accepted, leading zeros included ("09" is 9). Throws ConversionError naming
// the text when it is empty, holds any other character (a sign, a blank) or
// its value exceeds 2147483647.
std::int32_t StrToInt(std::string_view text);

// The date that the numbers of the date fields stand for: FullYear of the
// year, the month and the day as they are (no validation).
Date DateOfNumbers(const DateNumbers& numbers);

// The numbers of the date fields for `date`: the last two digits of its
// year (year % 100), its month and its day.
DateNumbers NumbersOfDate(const Date& date);

// The day number of `date` in the calendar of 366-day years:
// (year - 1962) * 366 + the days of the months before the month + (day - 1).
// No validation: a month above 12 counts the whole year, one below 2 no
// month. Computed in 64 bits and held within the 32-bit range, so the
// far-off dates of huge years give INT32_MAX (or INT32_MIN).
std::int32_t CalendarDayNumber(const Date& date);

// The date of the day number n >= 0 of the calendar of 366-day years; from
// 36600 on its year lies after lastCalendarYear.
Date DateOfCalendarDay(std::int32_t n);

// The year a year text stands for, as a two-digit year: a text of exactly
// four digits from 1962 to 2061 gives its last two digits ("2018" gives 18,
// "1995" 95), every other text StrToInt of it ("18" and "0018" give 18,
// "100" gives 100, "2062" 2062). Throws as StrToInt does.
std::int32_t YearOfText(std::string_view text);

// The date routines of the window's fields. The class has no fields; its
// methods depend only on their arguments and the two tables above.
class Calendar {
 public:
  // True when the year, month and day texts all pass IsDigitText. Stops at
  // the first text that fails.
  bool AreDigits(const DateTexts& texts) const;

  // Why the texts form no date accepted for a data file whose last day is
  // `fileLastDay`, as the window's console says it; "" when they form one.
  // Writes nothing: the caller shows the reason. The tests run in this
  // order, and the first that fails gives its reason, leaving the later
  // texts unconverted:
  //   any text empty                     -> "Invalid Date";
  //   year from 3 to 61 after the year of SpanEnd(fileLastDay.Day()) (all
  //   of them for a file whose days lie in 2002 or before) -> "Not Found";
  //   month outside 1..12                -> "Invalid Date";
  //   day outside 1..monthDays of month  -> "Invalid Date".
  // The year is YearOfText of its text, the month and day StrToInt of
  // theirs, each converted when its test is reached, so a text that is no
  // 32-bit integer throws ConversionError.
  std::string_view Refusal(const DateTexts& texts, const FileLastDay& fileLastDay) const;

  // True when Refusal gives "" for the texts. Writes nothing; converts and
  // throws as Refusal does.
  bool IsValid(const DateTexts& texts, const FileLastDay& fileLastDay) const;

  // TwoDigits of the year, the month and the day; a number outside 0..99
  // gives an empty text.
  DateTexts ToTexts(const DateNumbers& numbers) const;

  // The texts converted to numbers (the year with YearOfText) when IsValid
  // holds for them and `fileLastDay`, else (0, 0, 0). Throws as IsValid
  // does.
  DateNumbers ToNumbers(const DateTexts& texts, const FileLastDay& fileLastDay) const;

  // CalendarDayNumber of DateOfNumbers of `numbers`: (FullYear(year) - 1962)
  // * 366 + the days of the months before the month + (day - 1), without
  // validation. (0, 0, 0) gives 13907, the day number of 31 December 1999.
  std::int32_t DayNumber(const DateNumbers& numbers) const;

  // The date of day number n, the year as two digits: from 36600 on the year
  // wraps round to 62 again. (0, 0, 0) for n < 0.
  DateNumbers FromDayNumber(std::int32_t n) const;

  // The key of the date's row in the data file: KeyText of DateOfNumbers,
  // FullYear(year) in decimal, TwoDigits(month), ".", TwoDigits(day), e.g.
  // "200111.09" for (1, 11, 9).
  std::string KeyText(const DateNumbers& numbers) const;

  // The day number of the date whose key is `key`: the way back from
  // KeyText for the dates of 1962 to 2061 ("200111.09" gives 14587). Nothing
  // for any other text: what DateOfKey refuses (another length, a year
  // outside 1962 to 2061, a month outside 1..12, no "." as the seventh
  // character, any other character that is no digit) and a day outside
  // 1..monthDays of the month.
  std::optional<std::int32_t> DayNumberOfKey(std::string_view key) const;

  // DayNumber of ToNumbers of the three texts for `fileLastDay`: 13907 for
  // texts that are no valid date. Throws as IsValid does.
  std::int32_t DayNumberOfTexts(const std::string& year, const std::string& month, const std::string& day,
                                const FileLastDay& fileLastDay) const;

  // The three texts, unchanged, in the order year, month, day.
  DateTexts MakeTexts(const std::string& year, const std::string& month, const std::string& day) const;
};
