#pragma once
// Two-digit dates as typed into the date fields, their validation, day
// numbers and the key of a date's row in the data file.
//
// The calendar is a simplified one: every year has 366 days and February
// always 29. A two-digit year y stands for 1900 + y when y >= 62 and for
// 2000 + y otherwise, so the years run from 1962 to 2061. Day numbers count
// the days since 1 January 1962, which is day 0.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The texts of a date: year text, month text, day text, as in the date fields.
using DateTexts = std::array<std::string, 3>;

// A date as numbers: two-digit year (a longer digit text gives its full
// value, e.g. 100), month 1..12, day 1..31; (0, 0, 0) stands for no valid date.
using DateNumbers = std::array<std::int32_t, 3>;

// Days of the months January to December; they add up to exactly 366.
extern const std::array<int, 12> monthDays;

// The characters that count as digits: "1234567890".
extern const std::string_view digitChars;

// The two-character form of n: "00" to "99" for 0 <= n <= 99 (a "0" in
// front of n < 10), the empty text for any other n.
std::string TwoDigits(std::int64_t n);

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

// The date routines. The class has no fields; its methods depend only on
// their arguments and the two tables above.
class Datering {
 public:
  // True when the year, month and day texts all pass IsDigitText. Stops at
  // the first text that fails.
  bool AreDigits(const DateTexts& texts) const;

  // True when the texts form an accepted date. The tests run in this order,
  // and the first that fails writes its line (Refusal) with WriteConsoleLine
  // and gives false, leaving the later texts unconverted:
  //   any text empty                     -> "Invalid Date";
  //   year from 3 to 61                  -> "Not Found";
  //   month outside 1..12                -> "Invalid Date";
  //   day outside 1..monthDays of month  -> "Invalid Date".
  // Each text is converted with StrToInt when its test is reached, so a text
  // that is no 32-bit integer throws ConversionError.
  bool IsValid(const DateTexts& texts) const;

  // The check of IsValid without its console line: "" when the texts form
  // an accepted date, else the line IsValid writes for them ("Invalid Date"
  // or "Not Found"). Converts and throws exactly as IsValid does.
  std::string_view Refusal(const DateTexts& texts) const;

  // TwoDigits of the year, the month and the day; a number outside 0..99
  // gives an empty text.
  DateTexts ToTexts(const DateNumbers& numbers) const;

  // The texts converted to numbers when IsValid holds for them, else
  // (0, 0, 0) after IsValid has written its line. Throws as IsValid does.
  DateNumbers ToNumbers(const DateTexts& texts) const;

  // (FullYear(year) - 1962) * 366 + the days of the months before the month
  // + (day - 1). No validation: a month above 12 counts the whole year, one
  // below 2 no month. Computed in 64 bits and held within the 32-bit range,
  // so the far-off dates of huge years give INT32_MAX (or INT32_MIN).
  // (0, 0, 0) gives 13907, the day number of 31 December 1999.
  std::int32_t DayNumber(const DateNumbers& numbers) const;

  // The date of day number n, the year as two digits: from 36600 on the year
  // wraps round to 62 again. (0, 0, 0) for n < 0.
  DateNumbers FromDayNumber(std::int32_t n) const;

  // The key of the date's row in the data file: FullYear(year) in decimal,
  // TwoDigits(month), ".", TwoDigits(day), e.g. "200111.09" for (1, 11, 9).
  std::string KeyText(const DateNumbers& numbers) const;

  // DayNumber of ToNumbers of the three texts: 13907 after IsValid's line for
  // texts that are no valid date. Throws as IsValid does.
  std::int32_t DayNumberOfTexts(const std::string& year, const std::string& month, const std::string& day) const;

  // The three texts, unchanged, in the order year, month, day.
  DateTexts MakeTexts(const std::string& year, const std::string& month, const std::string& day) const;
};
