// The one date and its forms: the ISO text, the key of a data line, and the
// days since 1970-01-01.
#include "calendar/Date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(ParseIsoDate, AcceptsOnlyRealCalendarDays) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"2002-12-31", true},  {"2000-02-29", true},  {"2004-02-29", true},   {"0001-01-01", true},
      {"9999-12-31", true},  {"2001-02-29", false}, {"1900-02-29", false},  {"2002-04-31", false},
      {"2002-00-10", false}, {"2002-01-00", false}, {"0000-06-15", false},  {"2002-12-1", false},
      {"2002/12/31", false}, {"20021231", false},   {"2002-12-31 ", false}, {"+002-12-31", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIsoDate(c.text).has_value(), c.valid) << c.text;
  EXPECT_EQ(ParseIsoDate("2001-11-09"), (Date{2001, 11, 9}));
}

// The writers of the ISO text and of the key, with the years of four digits
// and fewer that an import may meet.
TEST(IsoTextAndKeyText, WriteTheDateInTheirForms) {
  const struct {
    Date date;
    std::string iso;
    std::string key;
  } cases[] = {
      {{2001, 11, 9}, "2001-11-09", "200111.09"},  {{1962, 1, 2}, "1962-01-02", "196201.02"},
      {{2061, 12, 31}, "2061-12-31", "206112.31"}, {{1, 1, 1}, "0001-01-01", "000101.01"},
      {{987, 6, 5}, "0987-06-05", "098706.05"},    {{9999, 12, 31}, "9999-12-31", "999912.31"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsoText(c.date), c.iso);
    EXPECT_EQ(KeyText(c.date), c.key);
    EXPECT_EQ(ParseIsoDate(c.iso), c.date) << c.iso;
  }
}

// Fields beyond four digits of year and two of month and day, which the
// window's fields can hold: written in full, as the formatting functions
// write them.
TEST(IsoTextAndKeyText, WriteLongAndNegativeFieldsInFull) {
  const struct {
    Date date;
    std::string iso;
    std::string key;
  } cases[] = {
      {{10000, 1, 1}, "10000-01-01", "1000001.01"}, {{2147483647, 12, 31}, "2147483647-12-31", "214748364712.31"},
      {{0, 0, 0}, "0000-00-00", "000000.00"},       {{-5, 1, 1}, "-005-01-01", "-501.01"},
      {{2001, 100, 5}, "2001-100-05", "2001.05"},   {{2001, 1, -1}, "2001-01--1", "200101."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsoText(c.date), c.iso) << c.iso;
    EXPECT_EQ(KeyText(c.date), c.key) << c.key;
  }
}

TEST(DateOfKey, KeysOfTheCalendarYearsOnly) {
  const struct {
    std::string key;
    std::optional<Date> date;
  } cases[] = {
      {"200111.09", Date{2001, 11, 9}},
      {"196201.01", Date{1962, 1, 1}},
      {"206112.31", Date{2061, 12, 31}},
      // Any day up to 31: the length of the month is the caller's calendar.
      {"200102.29", Date{2001, 2, 29}},
      {"200104.31", Date{2001, 4, 31}},
      {"196112.31", std::nullopt},
      {"206201.01", std::nullopt},
      {"200113.09", std::nullopt},
      {"200100.09", std::nullopt},
      {"200111.00", std::nullopt},
      {"200111.32", std::nullopt},
      // Texts of another shape: those of the test of DayNumberOfKey, which reads keys through DateOfKey.
      {"200111-09", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DateOfKey(c.key), c.date) << '"' << c.key << '"';
}

// Every key of the calendar's days comes back from its date.
TEST(DateOfKey, TheWayBackFromKeyText) {
  for (int days = DaysSinceEpoch({firstCalendarYear, 1, 1}); days <= DaysSinceEpoch({lastCalendarYear, 12, 31});
       ++days) {
    const Date date = DateOfDaysSinceEpoch(days);
    ASSERT_EQ(DateOfKey(KeyText(date)), date) << IsoText(date);
  }
}

TEST(DaysSinceEpoch, CountsFromTheFirstOfJanuary1970) {
  const struct {
    Date date;
    int days;
  } cases[] = {
      {{1970, 1, 1}, 0},      {{1970, 1, 5}, 4},     {{1969, 12, 31}, -1},    {{1962, 1, 1}, -2922},
      {{2001, 11, 9}, 11635}, {{2000, 3, 1}, 11017}, {{2061, 12, 31}, 33602},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysSinceEpoch(c.date), c.days) << IsoText(c.date);
    EXPECT_EQ(DateOfDaysSinceEpoch(c.days), c.date) << c.days;
  }
}

TEST(Date, OrdersAsTheDays) {
  EXPECT_LT((Date{2001, 11, 9}), (Date{2001, 11, 10}));
  EXPECT_LT((Date{2001, 11, 30}), (Date{2001, 12, 1}));
  EXPECT_LT((Date{2001, 12, 31}), (Date{2002, 1, 1}));
  EXPECT_EQ((Date{2001, 11, 9}), (Date{2001, 11, 9}));
}

}  // namespace
