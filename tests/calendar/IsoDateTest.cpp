// Gregorian days as YYYY-MM-DD: what reads as a day, and the text a day is
// written as.
#include "calendar/Date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(IsoDate, ReadsOnlyRealDaysWrittenYyyyMmDd) {
  struct Case {
    const char* text;
    bool written;              // WrittenAsIsoDate
    std::optional<Date> date;  // ParseIsoDate
  };
  const Case cases[] = {
      {"2001-11-09", true, Date{2001, 11, 9}},
      {"2000-02-29", true, Date{2000, 2, 29}},  // a leap year by the 400-year rule
      {"1900-02-29", true, std::nullopt},       // no leap year by the 100-year rule
      {"2001-02-29", true, std::nullopt},
      {"2001-13-01", true, std::nullopt},
      {"2001-04-31", true, std::nullopt},
      {"0000-01-01", true, std::nullopt},  // before the year 1
      {"0001-01-01", true, Date{1, 1, 1}},
      {"9999-12-31", true, Date{9999, 12, 31}},
      {"2001-1-09", false, std::nullopt},
      {"20011109", false, std::nullopt},
      {"2001/11/09", false, std::nullopt},
      {"2001-11-0x", false, std::nullopt},
      {" 2001-11-09", false, std::nullopt},
      {"", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WrittenAsIsoDate(c.text), c.written);
    EXPECT_EQ(ParseIsoDate(c.text), c.date);
  }
}

TEST(IsoDate, IsWrittenAsItIsRead) {
  for (const char* text : {"2001-11-09", "0001-01-01", "0999-05-07", "9999-12-31"}) {
    SCOPED_TRACE(text);
    const std::optional<Date> date = ParseIsoDate(text);
    ASSERT_TRUE(date);
    EXPECT_EQ(IsoText(*date), text);
  }
  EXPECT_LT((Date{2001, 11, 9}), (Date{2001, 11, 10}));
  EXPECT_LT((Date{2001, 11, 30}), (Date{2001, 12, 1}));
}

}  // namespace
