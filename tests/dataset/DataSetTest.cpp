// The data set of a date: its console listing, loading and scaling the row,
// the empty results and their messages, and stepping the date.
#include "dataset/DataSet.h"

#include <gtest/gtest.h>

#include <clocale>

#include "TestSupport.h"
#include "platform/Errors.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TextFile.h"

namespace {

using Lines = std::vector<std::string>;
using testing::ThrowsMessage;

class DataSetTest : public testing::Test {
 protected:
  TempWorkDir dir_;
};

struct ListingCase {
  double term, rate;
  const char* line;
};
const ListingCase listingCases[] = {
    {3, 1.9, "    3 1.90"}, {360, 5.25, "  360 5.25"}, {120, 10.5, "  12010.50"},
    {240, 0, "  240 0.00"}, {36, -1.5, "   36-1.50"},  {12, 123456.789, "   12123456.79"},
};

TEST(ListingLineTest, RightAlignsTermAndRate) {
  for (const ListingCase& c : listingCases) EXPECT_EQ(ListingLine(c.term, c.rate), c.line) << c.term << " " << c.rate;
}

// Makes the C library's numbers follow a locale whose decimal mark is a
// comma, as Qt's application object does for a user whose environment names
// one, and puts the previous locale back at the end.
class CommaLocale {
 public:
  CommaLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",") {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, previous_.c_str());
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

TEST(ListingLineTest, KeepsTheDecimalPointUnderACommaLocale) {
  const CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed (such as de_DE.UTF-8)";
  for (const ListingCase& c : listingCases) EXPECT_EQ(ListingLine(c.term, c.rate), c.line) << c.term << " " << c.rate;
}

TEST_F(DataSetTest, SuccessfulReadListsRawPointsAndScalesThem) {
  dir_.Write("termdata.txt", TermFile({"200111.08   1 2 3 4 5 6 7 8 9 ND 10 11", line20011109}));
  ConsoleCapture console;
  const DataPoints points = ReadDataSet({"01", "11", "09"});
  EXPECT_EQ(console.Lines(), listing20011109);
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[0], (DataPoint{false, 0, 0}));
  EXPECT_FALSE(points[9].valid);
  EXPECT_EQ(points[1].x, 3.0 / 360);
  EXPECT_EQ(points[11].x, 1.0);
  EXPECT_EQ(points[2].y, 0.0);   // 1.82 is the lowest rate
  EXPECT_EQ(points[10].y, 1.0);  // 5.05 the highest
  EXPECT_EQ(points[5].y, (2.86 - 1.82) / (5.05 - 1.82));
}

TEST_F(DataSetTest, TermRangeIsFixedAndTwoPointsSpanTheUnitRange) {
  dir_.Write("termdata.txt", TermFile({"199001.02   ND ND ND 2.00 ND ND ND ND 6.00 ND ND ND"}));
  ConsoleCapture console;
  const DataPoints points = ReadDataSet({"90", "01", "02"});
  EXPECT_EQ(console.Lines(), (Lines{"199001.02", " Term Rate", "   12 2.00", "  120 6.00"}));
  EXPECT_EQ(points[3], (DataPoint{true, 12.0 / 360, 0.0}));
  EXPECT_EQ(points[8], (DataPoint{true, 120.0 / 360, 1.0}));
}

TEST_F(DataSetTest, EmptyResultsWriteOnlyTheirMessages) {
  dir_.Write("termdata.txt", TermFile({line20011109, "200111.12   ND ND ND ND ND ND ND ND ND ND ND ND"}));
  struct Case {
    DateTexts texts;
    Lines console;
  } cases[] = {
      {{"01", "11", "10"}, {"200111.10", "Not Found"}},
      {{"01", "11", "12"}, {"200111.12", "No Data"}},
      {{"05", "11", "09"}, {"Not Found"}},
      {{"01", "13", "09"}, {"Invalid Date"}},
      {{"01", "", "09"}, {"Invalid Date"}},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    EXPECT_TRUE(ReadDataSet(c.texts).empty()) << c.texts[0] << c.texts[1] << c.texts[2];
    EXPECT_EQ(console.Lines(), c.console) << c.texts[0] << c.texts[1] << c.texts[2];
  }
}

// A key serves for any year, also one the date fields refuse ("Not
// Found"), with the console record and the scaling of ReadDataSet.
TEST_F(DataSetTest, ReadDataSetOfKeyReachesYearsTheFieldsRefuse) {
  dir_.Write("termdata.txt", TermFile({line20011109, "201506.01" + line20011109.substr(9)}));
  ConsoleCapture console;
  const DataPoints window = ReadDataSet({"01", "11", "09"});
  const Lines record = console.Lines();
  ASSERT_EQ(record.size(), 12u);  // the key, " Term Rate" and ten points
  EXPECT_EQ(ReadDataSetOfKey("201506.01"), window);
  // The fields refuse the years after the file's last day.
  EXPECT_TRUE(ReadDataSet({"16", "06", "01"}).empty());
  EXPECT_TRUE(ReadDataSetOfKey("201606.01").empty());
  Lines expected = record;
  expected.push_back("201506.01");
  expected.insert(expected.end(), record.begin() + 1, record.end());
  expected.insert(expected.end(), {"Not Found", "201606.01", "Not Found"});
  EXPECT_EQ(console.Lines(), expected);
}

// The calendar gives the reason of a refusal; the reading writes it, one
// line, and nothing for a date it accepts.
TEST(DateAccepted, WritesTheReasonOfARefusal) {
  ConsoleCapture console;
  EXPECT_TRUE(DateAccepted({"01", "11", "09"}, noFileDay));
  EXPECT_FALSE(DateAccepted({"01", "", "09"}, noFileDay));
  EXPECT_FALSE(DateAccepted({"30", "13", "40"}, noFileDay));
  EXPECT_FALSE(DateAccepted({"01", "02", "30"}, noFileDay));
  EXPECT_EQ(console.Lines(), (Lines{"Invalid Date", "Not Found", "Invalid Date"}));
}

TEST_F(DataSetTest, InvalidDateDoesNotReadTheFile) {
  // No termdata.txt at all: a refused date must not try to open it.
  ConsoleCapture console;
  EXPECT_TRUE(ReadDataSet({"01", "02", "30"}).empty());
  EXPECT_EQ(console.Lines(), Lines{"Invalid Date"});
}

TEST_F(DataSetTest, EqualRatesFailAfterTheFirstListingLine) {
  dir_.Write("termdata.txt", TermFile({"200111.09   ND 4.25 ND ND ND ND ND ND ND ND ND ND",
                                       "200111.13   ND 4.25 4.25 ND ND ND ND ND ND ND ND ND"}));
  for (const char* day : {"09", "13"}) {
    ConsoleCapture console;
    EXPECT_THAT(
        [day] {
          ReadDataSet({"01", "11", day});
        },
        ThrowsMessage<InvalidOperation>("invalid floating-point operation: scaling the rates of 200111." +
                                        std::string(day) + " in \"termdata.txt\", whose valid rates are all equal"))
        << "day " << day;
    EXPECT_EQ(console.Lines(), (Lines{"200111." + std::string(day), " Term Rate", "    3 4.25"}));
  }
}

TEST_F(DataSetTest, MissingFileRaisesTheIoErrorAfterTheKey) {
  ConsoleCapture console;
  EXPECT_THAT(
      [] {
        ReadDataSet({"01", "11", "09"});
      },
      ThrowsMessage<IoError>("cannot open \"termdata.txt\": No such file or directory"));
  EXPECT_EQ(console.Lines(), Lines{"200111.09"});
}

TEST_F(DataSetTest, SteppedDate) {
  struct Case {
    DateTexts from;
    int days;
    std::optional<DateTexts> to;
  } cases[] = {
      {{"01", "02", "28"}, 1, DateTexts{"01", "02", "29"}},
      {{"01", "02", "29"}, 1, DateTexts{"01", "03", "01"}},
      {{"02", "11", "22"}, 1, DateTexts{"02", "11", "23"}},
      {{"02", "12", "31"}, 1, DateTexts{"03", "01", "01"}},
      {{"62", "01", "02"}, -1, DateTexts{"62", "01", "01"}},
      {{"62", "01", "01"}, -1, std::nullopt},
      {{"62", "01", "01"}, 1, std::nullopt},
      {{"2", "11", "9"}, 1, DateTexts{"02", "11", "10"}},
      {{"2001", "11", "09"}, 1, DateTexts{"01", "11", "10"}},
  };
  for (const Case& c : cases) {
    ConsoleCapture console;
    EXPECT_EQ(SteppedDate(c.from, c.days, noFileDay), c.to) << c.from[0] << "-" << c.from[1] << "-" << c.from[2];
    EXPECT_TRUE(console.Lines().empty());
  }
}

TEST_F(DataSetTest, SteppedDateRefusesInvalidDatesWithTheirMessage) {
  ConsoleCapture console;
  EXPECT_EQ(SteppedDate({"01", "13", "09"}, 1, noFileDay), std::nullopt);
  EXPECT_EQ(SteppedDate({"30", "01", "01"}, -1, noFileDay), std::nullopt);
  EXPECT_EQ(SteppedDate({"2018", "07", "25"}, 1, Calendar().DayNumber({17, 12, 31})), std::nullopt);
  EXPECT_EQ(console.Lines(), (Lines{"Invalid Date", "Not Found", "Not Found"}));
  // A file to 2018 opens the year 18, typed with two digits or four.
  const std::int32_t day20180725 = Calendar().DayNumber({18, 7, 25});
  EXPECT_EQ(SteppedDate({"2018", "07", "25"}, 1, day20180725), (DateTexts{"18", "07", "26"}));
  EXPECT_EQ(SteppedDate({"18", "07", "25"}, -1, day20180725), (DateTexts{"18", "07", "24"}));
}

TEST_F(DataSetTest, SteppedDateOfTheLargestYearIsDefined) {
  // The day number of such a year is held at the top of the int range, and
  // the step from there stays defined.
  ConsoleCapture console;
  EXPECT_TRUE(SteppedDate({"2147483647", "12", "31"}, 1, noFileDay).has_value());
  EXPECT_TRUE(SteppedDate({"2147483647", "12", "31"}, -1, noFileDay).has_value());
}

// The file's last day is the latest key of a data line that is a day, in
// whatever order the lines stand, read as the lookup reads the file.
TEST_F(DataSetTest, LastDayOfTheFile) {
  const auto day = [](std::int32_t y, std::int32_t m, std::int32_t d) { return Calendar().DayNumber({y, m, d}); };
  const std::string longHeaderLine(3 * 256 * 1024, 'h');
  const std::string longLine = "200111.09   " + std::string(maxLineLength + 10, '1');
  struct Case {
    const char* name;
    std::string content;
    std::int32_t last;
  } cases[] = {
      {"CrlfLines", TermFile({"200111.09   1", "201807.25   2"}), day(18, 7, 25)},
      {"LfLines", TermFile({"200111.09   1", "201807.25   2"}, "\n"), day(18, 7, 25)},
      {"CrAloneEndsNoLine", TermFile({"200111.09   1\r201807.25   2"}, "\n"), day(1, 11, 9)},
      {"LinesOutOfOrder", TermFile({"201807.25   2", "200111.09   1", "196201.02   3"}), day(18, 7, 25)},
      {"LastLineWithoutLineEnd", TermFile({"200111.09   1"}) + "201807.25", day(18, 7, 25)},
      {"KeyWithCrlfAndNoData", TermFile({"200111.09   1", "201807.25"}), day(18, 7, 25)},
      {"Char26EndsTheData",
       TermFile({"200111.09   1",
                 "\x1A"
                 "201807.25   2"}),
       day(1, 11, 9)},
      {"Char26InALine", TermFile({"200111.09   1\x1A", "201807.25   2"}), day(1, 11, 9)},
      {"Char26InAKey",
       TermFile({"200111.09   1",
                 "2018\x1A"
                 "07.25   2"}),
       day(1, 11, 9)},
      {"LongLineIsPassedOver", TermFile({longLine, "201807.25   2"}), day(18, 7, 25)},
      {"KeysOfNoDayArePassedOver",
       TermFile({"200111.09   1", "206201.01   2", "201813.01   2", "201802.30   2", "2018-07-25  2", "386211.09   2"}),
       day(1, 11, 9)},
      {"HeaderKeysDoNotCount", std::string(40, '\n') + "201807.25   1\n200111.09   1\n", day(1, 11, 9)},
      {"LongHeaderLine", longHeaderLine + std::string(headerLines, '\n') + "200111.09   1\n", day(1, 11, 9)},
      {"NoDataLines", TermFile({}), noFileDay},
      {"EmptyFile", "", noFileDay},
      {"TheCalendarsLastDay", TermFile({"206112.31   1"}), lastCalendarDay},
  };
  for (const Case& c : cases) {
    dir_.Write("termdata.txt", c.content);
    EXPECT_EQ(LastDayOf(), c.last) << c.name;
  }
}

TEST_F(DataSetTest, AFileThatCannotBeReadHasNoLastDayAndTheReadSaysWhy) {
  EXPECT_EQ(LastDayOf("missing.txt"), noFileDay);
  EXPECT_EQ(LastDayOf(dir_.Path().string()), noFileDay);
  ConsoleCapture console;
  EXPECT_THAT(
      [] {
        ReadDataSet({"01", "11", "09"}, "missing.txt");
      },
      ThrowsMessage<IoError>("cannot open \"missing.txt\": No such file or directory"));
  // A date refused before the file is read stays without an error.
  EXPECT_TRUE(ReadDataSet({"01", "13", "09"}, "missing.txt").empty());
  EXPECT_EQ(console.Lines(), (Lines{"200111.09", "Invalid Date"}));
}

// A read by one command opens the years up to the file's last day.
TEST_F(DataSetTest, ReadDataSetFollowsTheFileLastDay) {
  dir_.Write("termdata.txt", TermFile({line20011109, "201807.25   ND 2.00 ND ND ND ND ND ND 3.00 ND ND ND"}));
  ConsoleCapture console;
  EXPECT_EQ(ReadDataSet({"2018", "07", "25"}).size(), 12u);
  EXPECT_EQ(ReadDataSet({"18", "07", "25"}).size(), 12u);
  EXPECT_TRUE(ReadDataSet({"19", "07", "25"}).empty());
  EXPECT_TRUE(ReadDataSet({"18", "07", "25"}, noFileDay).empty());
  EXPECT_EQ(console.Lines(), (Lines{"201807.25", " Term Rate", "    3 2.00", "  120 3.00", "201807.25", " Term Rate",
                                    "    3 2.00", "  120 3.00", "Not Found", "Not Found"}));
}

TEST_F(DataSetTest, RealFileRecordOf20011109) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  ConsoleCapture console;
  const DataPoints points = ReadDataSet({"01", "11", "09"}, path.string());
  EXPECT_EQ(console.Lines(), listing20011109);
  EXPECT_EQ(points.size(), 12u);
  EXPECT_EQ(LastDayOf(path.string()), lastDayOf2002);
}

}  // namespace
