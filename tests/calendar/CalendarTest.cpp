// The window's calendar: digit texts, validation and its console lines, day
// numbers in the calendar of 366-day years, the keys of data lines, and the
// way between the fields' numbers and a Date.
#include "calendar/Calendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Errors.h"
#include "termdata/TermDataLayout.h"

namespace {

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

using Lines = std::vector<std::string>;

const Calendar dates;

// The last day of the H.15 table, 31 December 2002: a file whose days all lie
// in 2002 or before, for which the years 03 to 61 are refused.
constexpr std::int32_t h15LastDay = lastDayOf2002;

TEST(TwoDigits, FormsOfZeroToNinetyNineAndEmptyOutside) {
  const struct {
    std::int64_t n;
    std::string text;
  } cases[] = {
      {0, "00"},
      {9, "09"},
      {10, "10"},
      {99, "99"},
      {100, ""},
      {-1, ""},
      {int32Max, ""},
      {int32Min, ""},
      {std::numeric_limits<std::int64_t>::max(), ""},
      {std::numeric_limits<std::int64_t>::min(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.n), c.text) << "n = " << c.n;
}

TEST(IsDigit, OnlyTheTenDigitCharacters) {
  for (const char c : std::string("0123456789")) EXPECT_TRUE(IsDigit(c)) << c;
  // The neighbours of '0' and '9' in ASCII, a sign, a blank, NUL and a
  // Latin-1 superscript two, which some locales count as a digit.
  for (const char c : {'/', ':', '-', '+', ' ', 'a', 'O', '\0', static_cast<char>(0xB2)}) {
    EXPECT_FALSE(IsDigit(c)) << static_cast<int>(c);
  }
}

TEST(IsDigitText, EveryCharacterMustBeADigit) {
  const struct {
    std::string text;
    bool digits;
  } cases[] = {
      {"", true},    {"0", true},    {"09", true},     {"1234567890", true}, {"0000000000000000000000", true},
      {"1a", false}, {" 1", false},  {"1 ", false},    {"a1", false},        {"-1", false},
      {"+1", false}, {"1.0", false}, {"12a45", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDigitText(c.text), c.digits) << '"' << c.text << '"';
}

TEST(AreDigits, AllThreeTextsMustBeDigitTexts) {
  const struct {
    DateTexts texts;
    bool digits;
  } cases[] = {
      {{"", "", ""}, true},        {{"01", "11", "09"}, true},   {{"1962", "1", ""}, true}, {{"a", "11", "09"}, false},
      {{"01", "1a", "09"}, false}, {{"01", "11", "0 9"}, false}, {{"", "", "x"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dates.AreDigits(c.texts), c.digits) << c.texts[0] << "|" << c.texts[1] << "|" << c.texts[2];
  }
}

TEST(StrToInt, DecimalDigitsWithLeadingZeros) {
  const struct {
    std::string text;
    std::int32_t value;
  } cases[] = {
      {"0", 0}, {"00", 0}, {"09", 9}, {"1962", 1962}, {"2147483647", int32Max}, {"0000000000002147483647", int32Max},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RejectsEverythingElseNamingTheText) {
  // 4294967296 and 4294967305 wrap to 0 and 9 in 32 bits; 18446744073709551626
  // wraps to 10 in 64 bits.
  const std::string texts[] = {"",     "-1",  "+1",         " 1",         "1 ",         "1a",
                               "0x10", "1.0", "2147483648", "4294967296", "4294967305", "18446744073709551626"};
  for (const std::string& text : texts) {
    EXPECT_THAT([&] { StrToInt(text); },
                testing::ThrowsMessage<ConversionError>("\"" + text + "\" is not a valid 32-bit integer"));
  }
}

struct ValidityCase {
  DateTexts texts;
  bool valid;
  Lines console;
};
const ValidityCase validityCases[] = {
    {{"01", "11", "09"}, true, {}},
    {{"01", "02", "29"}, true, {}},
    {{"01", "02", "30"}, false, {"Invalid Date"}},
    {{"01", "04", "30"}, true, {}},
    {{"01", "04", "31"}, false, {"Invalid Date"}},
    {{"01", "01", "31"}, true, {}},
    {{"01", "01", "32"}, false, {"Invalid Date"}},
    {{"01", "12", "31"}, true, {}},
    {{"01", "01", "00"}, false, {"Invalid Date"}},
    {{"01", "00", "09"}, false, {"Invalid Date"}},
    {{"01", "13", "09"}, false, {"Invalid Date"}},
    // The year alone.
    {{"61", "11", "09"}, false, {"Not Found"}},
    {{"03", "11", "09"}, false, {"Not Found"}},
    {{"62", "11", "09"}, true, {}},
    {{"99", "11", "09"}, true, {}},
    {{"00", "11", "09"}, true, {}},
    {{"02", "11", "09"}, true, {}},
    {{"2", "11", "9"}, true, {}},
    {{"100", "11", "09"}, true, {}},
    {{"1962", "11", "09"}, true, {}},
    {{"2147483647", "12", "31"}, true, {}},
    // A four-digit year from 1962 to 2061 is that year; any other keeps its value.
    {{"2002", "11", "09"}, true, {}},
    {{"2003", "11", "09"}, false, {"Not Found"}},
    {{"2061", "11", "09"}, false, {"Not Found"}},
    {{"0018", "11", "09"}, false, {"Not Found"}},
    {{"1961", "11", "09"}, true, {}},
    {{"2062", "11", "09"}, true, {}},
    {{"0000000001", "011", "009"}, true, {}},
    // An empty text is found before anything is converted.
    {{"", "11", "09"}, false, {"Invalid Date"}},
    {{"01", "", "09"}, false, {"Invalid Date"}},
    {{"01", "11", ""}, false, {"Invalid Date"}},
    {{"", "13", "40"}, false, {"Invalid Date"}},
    {{"", "x", "2147483648"}, false, {"Invalid Date"}},
    // The year is tested first; later texts are then never converted.
    {{"05", "13", "40"}, false, {"Not Found"}},
    {{"05", "2147483648", "x"}, false, {"Not Found"}},
    {{"01", "13", "2147483648"}, false, {"Invalid Date"}},
};

// The validators give their answer and write nothing; the caller shows the
// reason (DateAccepted in the data set's reading).
TEST(IsValid, HoldsWhenRefusalGivesNoReasonAndWritesNothing) {
  for (const ValidityCase& c : validityCases) {
    SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2]);
    ConsoleCapture console;
    EXPECT_EQ(dates.IsValid(c.texts, h15LastDay), c.valid);
    EXPECT_EQ(console.Lines(), Lines{});
  }
}

TEST(Refusal, IsTheConsoleLineOfTheRefusalWithoutWritingIt) {
  for (const ValidityCase& c : validityCases) {
    SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2]);
    ConsoleCapture console;
    const std::string_view refusal = dates.Refusal(c.texts, h15LastDay);
    EXPECT_EQ(refusal.empty(), c.valid);
    EXPECT_EQ(c.valid ? Lines{} : Lines{std::string(refusal)}, c.console);
    EXPECT_EQ(console.Lines(), Lines{});
  }
}

TEST(IsValid, TextTooLargeForAnIntegerEndsTheConversions) {
  const struct {
    DateTexts texts;
    std::string message;
  } cases[] = {
      {{"2147483648", "11", "09"}, "\"2147483648\" is not a valid 32-bit integer"},
      {{"01", "2147483648", "09"}, "\"2147483648\" is not a valid 32-bit integer"},
      {{"01", "11", "99999999999"}, "\"99999999999\" is not a valid 32-bit integer"},
      {{"01", "1a", "09"}, "\"1a\" is not a valid 32-bit integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2]);
    ConsoleCapture console;
    const auto fault = testing::ThrowsMessage<ConversionError>(c.message);
    EXPECT_THAT([&] { dates.IsValid(c.texts, h15LastDay); }, fault);
    EXPECT_THAT([&] { dates.Refusal(c.texts, h15LastDay); }, fault);
    EXPECT_THAT([&] { dates.ToNumbers(c.texts, h15LastDay); }, fault);
    EXPECT_THAT([&] { dates.DayNumberOfTexts(c.texts[0], c.texts[1], c.texts[2], h15LastDay); }, fault);
    EXPECT_EQ(console.Lines(), Lines{});
  }
}

TEST(ToNumbers, TheTextsAsIntegersOrNoDate) {
  const struct {
    DateTexts texts;
    DateNumbers numbers;
    std::string_view refusal;  // the reason the caller shows, "" for none
  } cases[] = {
      {{"01", "11", "09"}, {1, 11, 9}, ""},         {{"2", "11", "9"}, {2, 11, 9}, ""},
      {{"2001", "11", "09"}, {1, 11, 9}, ""},       {{"1995", "11", "09"}, {95, 11, 9}, ""},
      {{"2062", "11", "09"}, {2062, 11, 9}, ""},    {{"2018", "11", "09"}, {0, 0, 0}, "Not Found"},
      {{"100", "11", "09"}, {100, 11, 9}, ""},      {{"2147483647", "12", "31"}, {int32Max, 12, 31}, ""},
      {{"05", "11", "09"}, {0, 0, 0}, "Not Found"}, {{"01", "13", "09"}, {0, 0, 0}, "Invalid Date"},
      {{"", "", ""}, {0, 0, 0}, "Invalid Date"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2]);
    ConsoleCapture console;
    EXPECT_EQ(dates.ToNumbers(c.texts, h15LastDay), c.numbers);
    EXPECT_EQ(console.Lines(), Lines{});
    EXPECT_EQ(dates.Refusal(c.texts, h15LastDay), c.refusal);
  }
}

TEST(ToTexts, TwoDigitsOfEachNumber) {
  const struct {
    DateNumbers numbers;
    DateTexts texts;
  } cases[] = {
      {{0, 0, 0}, {"00", "00", "00"}},
      {{1, 11, 9}, {"01", "11", "09"}},
      {{100, 13, -1}, {"", "13", ""}},
      {{int32Max, int32Min, 5}, {"", "", "05"}},
  };
  for (const auto& c : cases) EXPECT_EQ(dates.ToTexts(c.numbers), c.texts);
}

TEST(MakeTexts, KeepsTheTextsInOrder) { EXPECT_EQ(dates.MakeTexts("1962", "", "x"), (DateTexts{"1962", "", "x"})); }

TEST(FullYear, CenturyOfTwoDigitYearsAndTheFullValueOfOthers) {
  const struct {
    std::int64_t y;
    std::int64_t full;
  } cases[] = {
      {62, 1962},
      {99, 1999},
      {0, 2000},
      {2, 2002},
      {61, 2061},
      {100, 2000},
      {1962, 3862},
      {-1, 1999},
      {int32Max, 2147485547},
      {int32Min, -2147481648},
      {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(FullYear(c.y), c.full) << "y = " << c.y;
}

TEST(KeyText, KeysOfTypedDates) {
  const struct {
    DateTexts texts;
    std::string key;
  } cases[] = {
      {{"01", "11", "09"}, "200111.09"},   {{"2", "11", "9"}, "200211.09"},
      {{"100", "11", "09"}, "200011.09"},  {{"00", "11", "09"}, "200011.09"},
      {{"1962", "11", "09"}, "196211.09"}, {{"99", "01", "31"}, "199901.31"},
      {{"2001", "11", "09"}, "200111.09"}, {{"1961", "11", "09"}, "386111.09"},
      {{"2062", "11", "09"}, "396211.09"}, {{"0001", "11", "09"}, "200111.09"},
      {{"62", "01", "01"}, "196201.01"},   {{"2147483647", "12", "31"}, "214748554712.31"},
  };
  for (const auto& c : cases) EXPECT_EQ(dates.KeyText(dates.ToNumbers(c.texts, h15LastDay)), c.key) << c.key;
}

TEST(KeyText, NumbersOutsideTheCalendar) {
  const struct {
    DateNumbers numbers;
    std::string key;
  } cases[] = {
      {{0, 0, 0}, "200000.00"},
      {{int32Min, 100, -1}, "-2147481648."},
      {{int32Max, int32Max, int32Min}, "2147485547."},
  };
  for (const auto& c : cases) EXPECT_EQ(dates.KeyText(c.numbers), c.key) << c.key;
}

TEST(DayNumber, DaysSinceTheFirstOfJanuary1962) {
  const struct {
    DateNumbers numbers;
    std::int32_t n;
  } cases[] = {
      {{62, 1, 1}, 0},
      {{62, 1, 2}, 1},
      {{62, 12, 31}, 365},
      {{63, 1, 1}, 366},
      {{1, 11, 9}, 14587},
      {{2, 11, 22}, 14966},
      {{2, 11, 23}, 14967},
      {{1, 2, 28}, 14332},
      {{1, 2, 29}, 14333},
      {{1, 3, 1}, 14334},
      {{61, 12, 31}, 36599},
      {{0, 0, 0}, 13907},
      {{99, 12, 31}, 13907},
      // No validation: a month above 12 counts the whole year, below 1 none.
      {{62, 13, 1}, 366},
      {{62, -5, 1}, 0},
      // The last days that fit in 32 bits; later days give INT32_MAX,
      // days before INT32_MIN give INT32_MIN.
      {{5867503, 1, 1}, 2147483406},
      {{5867503, 8, 29}, 2147483647},
      {{5867503, 8, 30}, int32Max},
      {{5867504, 1, 1}, int32Max},
      {{int32Max, 12, 31}, int32Max},
      {{int32Max, int32Max, int32Max}, int32Max},
      {{int32Min, 1, 1}, int32Min},
      {{int32Min, int32Min, int32Min}, int32Min},
      {{62, 1, int32Min}, int32Min},
      {{0, int32Min, int32Min}, 13908 + int32Min - 1},
      {{0, 1, int32Max}, int32Max},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dates.DayNumber(c.numbers), c.n) << c.numbers[0] << "-" << c.numbers[1] << "-" << c.numbers[2];
  }
}

TEST(FromDayNumber, DateOfADayNumber) {
  const struct {
    std::int32_t n;
    DateNumbers numbers;
  } cases[] = {
      {-1, {0, 0, 0}},      {int32Min, {0, 0, 0}}, {0, {62, 1, 1}},       {1, {62, 1, 2}},     {365, {62, 12, 31}},
      {366, {63, 1, 1}},    {14332, {1, 2, 28}},   {14333, {1, 2, 29}},   {14334, {1, 3, 1}},  {14587, {1, 11, 9}},
      {14967, {2, 11, 23}}, {15006, {3, 1, 1}},    {36599, {61, 12, 31}}, {36600, {62, 1, 1}}, {int32Max, {3, 8, 29}},
  };
  for (const auto& c : cases) EXPECT_EQ(dates.FromDayNumber(c.n), c.numbers) << "n = " << c.n;
}

// The fields' numbers stand for a Date of their full year, and the day
// numbers of the 366-day calendar are those of that Date.
TEST(DateOfNumbers, TheFullYearAndTheDayNumbersOfIt) {
  const struct {
    DateNumbers numbers;
    Date date;
    std::int32_t n;
  } cases[] = {
      {{62, 1, 1}, {1962, 1, 1}, 0},
      {{1, 11, 9}, {2001, 11, 9}, 14587},
      {{1, 2, 29}, {2001, 2, 29}, 14333},
      {{61, 12, 31}, {2061, 12, 31}, lastCalendarDay},
      {{0, 0, 0}, {2000, 0, 0}, 13907},
      {{100, 11, 9}, {2000, 11, 9}, 14221},
      {{int32Max, 12, 31}, {2147485547, 12, 31}, int32Max},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.numbers[0]) + "-" + std::to_string(c.numbers[1]) + "-" +
                 std::to_string(c.numbers[2]));
    EXPECT_EQ(DateOfNumbers(c.numbers), c.date);
    EXPECT_EQ(CalendarDayNumber(c.date), c.n);
    EXPECT_EQ(dates.DayNumber(c.numbers), c.n);
    if (c.date.year <= lastCalendarYear && c.date.month >= 1) {
      EXPECT_EQ(DateOfCalendarDay(c.n), c.date);
      EXPECT_EQ(NumbersOfDate(c.date),
                (DateNumbers{static_cast<std::int32_t>(c.date.year % 100), c.date.month, c.date.day}));
    }
  }
  // Past the calendar's last day the year goes on; the fields' two digits wrap round.
  EXPECT_EQ(DateOfCalendarDay(lastCalendarDay + 1), (Date{2062, 1, 1}));
  EXPECT_EQ(NumbersOfDate(DateOfCalendarDay(lastCalendarDay + 1)), (DateNumbers{62, 1, 1}));
}

TEST(DayNumberOfTexts, DayNumberOfTheTypedDate) {
  const struct {
    DateTexts texts;
    std::int32_t n;
    std::string_view refusal;  // the reason the caller shows, "" for none
  } cases[] = {
      {{"62", "01", "02"}, 1, ""},
      {{"02", "11", "22"}, 14966, ""},
      {{"01", "11", "09"}, 14587, ""},
      {{"2147483647", "12", "31"}, int32Max, ""},
      {{"01", "13", "09"}, 13907, "Invalid Date"},
      {{"05", "11", "09"}, 13907, "Not Found"},
      {{"", "", ""}, 13907, "Invalid Date"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2]);
    ConsoleCapture console;
    EXPECT_EQ(dates.DayNumberOfTexts(c.texts[0], c.texts[1], c.texts[2], h15LastDay), c.n);
    EXPECT_EQ(console.Lines(), Lines{});
    EXPECT_EQ(dates.Refusal(c.texts, h15LastDay), c.refusal);
  }
}

TEST(SpanEnd, TheFileLastDayOnceItLiesAfter2002) {
  const struct {
    std::int32_t fileLastDay;
    std::int32_t end;
  } cases[] = {
      {noFileDay, fixedSpanEnd},
      {int32Min, fixedSpanEnd},
      {0, fixedSpanEnd},
      {fixedSpanEnd - 1, fixedSpanEnd},
      {fixedSpanEnd + 1, fixedSpanEnd},  // 23 November 2002
      {lastDayOf2002, fixedSpanEnd},
      {lastDayOf2002 + 1, lastDayOf2002 + 1},  // 1 January 2003
      {dates.DayNumber({18, 7, 25}), dates.DayNumber({18, 7, 25})},
      {lastCalendarDay, lastCalendarDay},
      {lastCalendarDay + 1, lastCalendarDay},
      {int32Max, lastCalendarDay},
  };
  for (const auto& c : cases) EXPECT_EQ(SpanEnd(c.fileLastDay), c.end) << "last day " << c.fileLastDay;
  EXPECT_EQ(dates.FromDayNumber(fixedSpanEnd), (DateNumbers{2, 11, 22}));
  EXPECT_EQ(dates.FromDayNumber(lastDayOf2002), (DateNumbers{2, 12, 31}));
  EXPECT_EQ(dates.FromDayNumber(lastCalendarDay), (DateNumbers{61, 12, 31}));
}

// The years refused with "Not Found" follow the file's last day: 03 to 61
// while it lies in 2002 or before, then only those after its year.
TEST(IsValid, TheYearsRefusedFollowTheFileLastDay) {
  const std::int32_t day20030101 = dates.DayNumber({3, 1, 1});
  const std::int32_t day20180725 = dates.DayNumber({18, 7, 25});
  const struct {
    std::int32_t fileLastDay;
    std::vector<std::string> open, refused;
  } cases[] = {
      {noFileDay, {"02", "62", "00", "2002", "100"}, {"03", "18", "61", "2003", "2018"}},
      {fixedSpanEnd, {"02", "62"}, {"03", "61"}},
      {lastDayOf2002, {"02", "62"}, {"03", "61"}},
      {day20030101, {"02", "03", "2003", "62"}, {"04", "61", "2004"}},
      {day20180725, {"03", "18", "2018", "1962", "62", "100"}, {"19", "61", "2019", "2061", "0019"}},
      {lastCalendarDay, {"03", "60", "61", "2061", "62"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("last day " + std::to_string(c.fileLastDay));
    for (const std::string& year : c.open) EXPECT_EQ(dates.Refusal({year, "07", "25"}, c.fileLastDay), "") << year;
    for (const std::string& year : c.refused)
      EXPECT_EQ(dates.Refusal({year, "07", "25"}, c.fileLastDay), "Not Found") << year;
  }
}

// The file's last day is found only for a year from 3 to 61 and for a day
// after 22 November 2002, and then once.
TEST(FileLastDay, IsFoundOnlyWhenARuleNeedsItAndOnce) {
  int finds = 0;
  const FileLastDay lastDay([&] {
    ++finds;
    return dates.DayNumber({18, 7, 25});
  });
  for (const char* year : {"01", "2001", "62", "1995", "100", "2062"})
    EXPECT_EQ(dates.Refusal({year, "11", "09"}, lastDay), "") << year;
  EXPECT_EQ(dates.Refusal({"", "11", "09"}, lastDay), "Invalid Date");
  EXPECT_TRUE(InSpan(fixedSpanEnd, lastDay));
  EXPECT_FALSE(InSpan(0, lastDay));
  EXPECT_EQ(finds, 0);
  EXPECT_EQ(dates.Refusal({"19", "11", "09"}, lastDay), "Not Found");
  EXPECT_EQ(dates.Refusal({"18", "11", "09"}, lastDay), "");
  EXPECT_TRUE(InSpan(fixedSpanEnd + 1, lastDay));
  EXPECT_FALSE(InSpan(dates.DayNumber({18, 7, 26}), lastDay));
  EXPECT_EQ(finds, 1);
}

TEST(InSpan, FromTheSecondOfJanuary1962ToTheSpanEnd) {
  const struct {
    std::int32_t fileLastDay;
    std::vector<std::int32_t> in, out;
  } cases[] = {
      {noFileDay, {1, 14587, fixedSpanEnd}, {0, -1, fixedSpanEnd + 1, lastDayOf2002, int32Max}},
      {lastDayOf2002, {1, fixedSpanEnd}, {0, fixedSpanEnd + 1, lastDayOf2002}},
      {lastDayOf2002 + 1, {1, fixedSpanEnd + 1, lastDayOf2002 + 1}, {0, lastDayOf2002 + 2}},
      {lastCalendarDay, {1, lastCalendarDay}, {0, lastCalendarDay + 1}},
  };
  for (const auto& c : cases) {
    for (const std::int32_t day : c.in) EXPECT_TRUE(InSpan(day, c.fileLastDay)) << day << " in " << c.fileLastDay;
    for (const std::int32_t day : c.out) EXPECT_FALSE(InSpan(day, c.fileLastDay)) << day << " in " << c.fileLastDay;
  }
}

TEST(YearOfText, FourDigitYearsOfTheCalendarAreTheirTwoDigits) {
  const struct {
    std::string text;
    std::int32_t year;
  } cases[] = {
      {"18", 18},
      {"2018", 18},
      {"1962", 62},
      {"2061", 61},
      {"1995", 95},
      {"2001", 1},
      {"1961", 1961},
      {"2062", 2062},
      {"0018", 18},
      {"100", 100},
      {"02018", 2018},
      {"9", 9},
      {"0000", 0},
      {"9999", 9999},
      {"1999", 99},
      {"2000", 0},
      {"2147483647", int32Max},
  };
  for (const auto& c : cases) EXPECT_EQ(YearOfText(c.text), c.year) << c.text;
  EXPECT_THAT([] { YearOfText("20a8"); },
              testing::ThrowsMessage<ConversionError>("\"20a8\" is not a valid 32-bit integer"));
}

TEST(DayNumberOfKey, TheWayBackFromKeyText) {
  const struct {
    std::string key;
    std::optional<std::int32_t> day;
  } cases[] = {
      {"200111.09", 14587},
      {"196201.01", 0},
      {"206112.31", lastCalendarDay},
      {"200102.29", 14333},
      {"200211.22", fixedSpanEnd},
      {"196112.31", std::nullopt},
      {"206201.01", std::nullopt},
      {"200113.09", std::nullopt},
      {"200100.09", std::nullopt},
      {"200104.31", std::nullopt},
      {"200111.00", std::nullopt},
      {"200111-09", std::nullopt},
      {"200111.9", std::nullopt},
      {"200111.09 ", std::nullopt},
      {"2001 1.09", std::nullopt},
      {"+20011.09", std::nullopt},
      {"", std::nullopt},
      {"header li", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(dates.DayNumberOfKey(c.key), c.day) << '"' << c.key << '"';
}

// Every day of the calendar comes back from its key.
TEST(RoundTrip, DayNumberOfKeyOfEveryDay) {
  for (std::int32_t n = 0; n <= lastCalendarDay; ++n)
    ASSERT_EQ(dates.DayNumberOfKey(dates.KeyText(dates.FromDayNumber(n))), n) << "n = " << n;
}

// From 36600 on the two-digit year wraps round, so every day number comes
// back modulo 36600.
TEST(RoundTrip, DayNumberOfFromDayNumber) {
  std::vector<std::int32_t> numbers;
  for (std::int32_t n = 0; n < 2 * 36600; ++n) numbers.push_back(n);
  numbers.push_back(int32Max);
  for (const std::int32_t n : numbers) {
    const DateNumbers d = dates.FromDayNumber(n);
    ASSERT_TRUE(d[1] >= 1 && d[1] <= 12 && d[2] >= 1 && d[2] <= monthDays[static_cast<std::size_t>(d[1] - 1)])
        << "n = " << n << " gives " << d[0] << "-" << d[1] << "-" << d[2];
    ASSERT_EQ(dates.DayNumber(d), n % 36600) << "n = " << n;
  }
}

// Every date of the calendar with a year from 0 to 99, 29 February included,
// comes back from its day number and from its texts; the texts of years 3 to
// 61 are refused, with nothing written.
TEST(RoundTrip, EveryTwoDigitDate) {
  ConsoleCapture console;
  for (std::int32_t y = 0; y <= 99; ++y) {
    for (std::int32_t m = 1; m <= 12; ++m) {
      for (std::int32_t d = 1; d <= monthDays[static_cast<std::size_t>(m - 1)]; ++d) {
        const DateNumbers date = {y, m, d};
        ASSERT_EQ(dates.FromDayNumber(dates.DayNumber(date)), date);
        const bool refusedYear = y >= 3 && y <= 61;
        const DateNumbers back = refusedYear ? DateNumbers{0, 0, 0} : date;
        ASSERT_EQ(dates.ToNumbers(dates.ToTexts(date), h15LastDay), back);
      }
    }
  }
  EXPECT_EQ(console.Lines(), Lines{});
}

// Every row key of the real data file is the key of its own date, and the
// rows follow each other in ascending day numbers from 2 January 1962.
TEST(RealData, KeysOfTheRowsAreTheirDatesKeys) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::string line;
  for (std::size_t i = 0; i < headerLines; ++i) std::getline(in, line);
  ConsoleCapture console;
  std::int32_t previous = 0;
  int rows = 0;
  while (std::getline(in, line)) {
    ASSERT_GE(line.size(), keyLength) << line;
    const std::string key = line.substr(0, keyLength);
    const DateTexts texts = {key.substr(2, 2), key.substr(4, 2), key.substr(7, 2)};
    ASSERT_EQ(dates.KeyText(dates.ToNumbers(texts, h15LastDay)), key);
    const std::int32_t n = dates.DayNumber(dates.ToNumbers(texts, h15LastDay));
    if (rows == 0) {
      EXPECT_EQ(n, 1) << key;
    }
    ASSERT_GT(n, previous) << key;
    ASSERT_LE(n, dates.DayNumberOfTexts("02", "12", "31", h15LastDay)) << key;
    previous = n;
    ++rows;
  }
  EXPECT_GT(rows, 0);
  EXPECT_EQ(console.Lines(), Lines{});
}

}  // namespace
