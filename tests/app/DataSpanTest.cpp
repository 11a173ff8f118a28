// The window on every day its data file holds: the years its date fields
// take and the span "Previous" and "Next" walk follow the file's last day,
// four-digit years, and a file replaced while the window is open.
#include <filesystem>

#include "ImportCommand.h"
#include "WindowFixture.h"

namespace {

using Lines = std::vector<std::string>;

// A day with two points, whose listing is short.
std::string TwoPoints(const std::string& key) { return key + "   ND ND ND 2.00 ND ND ND ND 6.00 ND ND ND"; }
Lines TwoPointRecord(const std::string& key) { return {key, " Term Rate", "   12 2.00", "  120 6.00"}; }

// Lines "Not Found" after the keys of the days `keys`.
Lines NotFound(const std::vector<std::string>& keys) {
  Lines lines;
  for (const std::string& key : keys) lines.insert(lines.end(), {key, "Not Found"});
  return lines;
}

Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A file whose days reach past 2002, to 25 July 2018, and one whose days
// end on 31 December 2002.
const std::string laterFile = TermFile({
    TwoPoints("196201.02"),
    TwoPoints("196201.03"),
    line20011109,
    TwoPoints("200211.22"),
    TwoPoints("200211.25"),
    TwoPoints("200212.17"),
    TwoPoints("201807.24"),
    TwoPoints("201807.25"),
});
const std::string decemberFile = TermFile({
    line20011109,
    TwoPoints("200211.22"),
    TwoPoints("200212.17"),
    TwoPoints("200212.31"),
});

enum class Press { ReadData, Previous, Next };

struct SpanCase {
  const char* name;
  const std::string* file;
  DateTexts from;
  Press press;
  DateTexts to;
  Lines console;
  bool plotted;
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class DataSpanTest : public WindowFixture, public testing::WithParamInterface<SpanCase> {
 protected:
  QPushButton* Button(Press press) const {
    switch (press) {
      case Press::ReadData:
        return form_->readDataButton;
      case Press::Previous:
        return form_->previousButton;
      case Press::Next:
        return form_->nextButton;
    }
    return nullptr;
  }
};

TEST_P(DataSpanTest, FollowsTheFileLastDay) {
  const SpanCase& c = GetParam();
  Open(*c.file);
  Console();
  SetDateTexts(c.from);
  Button(c.press)->click();
  EXPECT_EQ(Fields(), c.to);
  EXPECT_EQ(Console(), c.console);
  EXPECT_EQ(!PlainWhite(), c.plotted);
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(messages_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Days, DataSpanTest,
    testing::Values(
        SpanCase{"ADayAfter2002",
                 &laterFile,
                 {"18", "07", "25"},
                 Press::ReadData,
                 {"18", "07", "25"},
                 TwoPointRecord("201807.25"),
                 true},
        SpanCase{"ADayAfter2002WithFourDigits",
                 &laterFile,
                 {"2018", "07", "25"},
                 Press::ReadData,
                 {"2018", "07", "25"},
                 TwoPointRecord("201807.25"),
                 true},
        SpanCase{"ADayBefore2002WithFourDigits",
                 &laterFile,
                 {"2001", "11", "09"},
                 Press::ReadData,
                 {"2001", "11", "09"},
                 listing20011109,
                 true},
        SpanCase{"AYearAfterTheFileEnd",
                 &laterFile,
                 {"19", "01", "02"},
                 Press::ReadData,
                 {"19", "01", "02"},
                 {"Not Found"},
                 false},
        SpanCase{"AYearAfterTheFileEndWithFourDigits",
                 &laterFile,
                 {"2019", "01", "02"},
                 Press::ReadData,
                 {"2019", "01", "02"},
                 {"Not Found"},
                 false},
        SpanCase{"NextAcross22November2002",
                 &laterFile,
                 {"02", "11", "22"},
                 Press::Next,
                 {"02", "11", "25"},
                 Join(NotFound({"200211.23", "200211.24"}), TwoPointRecord("200211.25")),
                 true},
        SpanCase{"NextIntoDecember2002",
                 &laterFile,
                 {"02", "12", "16"},
                 Press::Next,
                 {"02", "12", "17"},
                 TwoPointRecord("200212.17"),
                 true},
        SpanCase{"NextFromTheFileLastDay", &laterFile, {"18", "07", "25"}, Press::Next, {"18", "07", "26"}, {}, false},
        SpanCase{
            "NextFromAfterTheFileLastDay", &laterFile, {"18", "07", "26"}, Press::Next, {"18", "07", "27"}, {}, false},
        SpanCase{"PreviousFromTheFileLastDay",
                 &laterFile,
                 {"18", "07", "25"},
                 Press::Previous,
                 {"18", "07", "24"},
                 TwoPointRecord("201807.24"),
                 true},
        SpanCase{"PreviousFromAfterTheFileLastDay",
                 &laterFile,
                 {"18", "07", "26"},
                 Press::Previous,
                 {"18", "07", "25"},
                 TwoPointRecord("201807.25"),
                 true},
        SpanCase{"PreviousFromTwoDaysAfterTheFileLastDay",
                 &laterFile,
                 {"18", "07", "27"},
                 Press::Previous,
                 {"18", "07", "26"},
                 {},
                 false},
        SpanCase{"NextFromTheFileFirstDay",
                 &laterFile,
                 {"62", "01", "02"},
                 Press::Next,
                 {"62", "01", "03"},
                 TwoPointRecord("196201.03"),
                 true},
        SpanCase{"PreviousFromTheFileFirstDay",
                 &laterFile,
                 {"62", "01", "02"},
                 Press::Previous,
                 {"62", "01", "01"},
                 {},
                 false},
        SpanCase{"FourDigitYearsStepAsTwo",
                 &laterFile,
                 {"2018", "07", "24"},
                 Press::Next,
                 {"18", "07", "25"},
                 TwoPointRecord("201807.25"),
                 true},
        // A file whose days end in December 2002 keeps the span to 22 November.
        SpanCase{"DecemberFileNextFrom22November",
                 &decemberFile,
                 {"02", "11", "22"},
                 Press::Next,
                 {"02", "11", "23"},
                 {},
                 false},
        SpanCase{"DecemberFileNextFrom16December",
                 &decemberFile,
                 {"02", "12", "16"},
                 Press::Next,
                 {"02", "12", "17"},
                 {},
                 false},
        SpanCase{"DecemberFileReadsADecemberDay",
                 &decemberFile,
                 {"02", "12", "17"},
                 Press::ReadData,
                 {"02", "12", "17"},
                 TwoPointRecord("200212.17"),
                 true},
        SpanCase{"DecemberFileRefusesTheYear03",
                 &decemberFile,
                 {"02", "12", "31"},
                 Press::Next,
                 {"03", "01", "01"},
                 {"Not Found"},
                 false},
        SpanCase{"DecemberFileRefusesAFourDigitYearAfter2002",
                 &decemberFile,
                 {"2018", "07", "25"},
                 Press::ReadData,
                 {"2018", "07", "25"},
                 {"Not Found"},
                 false}),
    [](const testing::TestParamInfo<SpanCase>& caseInfo) { return std::string(caseInfo.param.name); });

class DataSpanWindowTest : public WindowFixture {};

// The file's last day is found afresh by each command that reads a date.
TEST_F(DataSpanWindowTest, AFileReplacedByALongerOneIsSeenAtTheNextCommand) {
  Open(decemberFile);
  Console();
  SetDateTexts({"18", "07", "25"});
  form_->readDataButton->click();
  EXPECT_EQ(Console(), Lines{"Not Found"});
  dir_.Write("termdata.txt", laterFile);
  form_->readDataButton->click();
  EXPECT_EQ(Console(), TwoPointRecord("201807.25"));
  form_->nextButton->click();
  EXPECT_EQ(Fields(), (DateTexts{"18", "07", "26"}));
  EXPECT_TRUE(Console().empty());
  form_->previousButton->click();
  EXPECT_EQ(Fields(), (DateTexts{"18", "07", "25"}));
  EXPECT_EQ(Console(), TwoPointRecord("201807.25"));
  // Back to a file that ends in 2002: the next command refuses the year again.
  dir_.Write("termdata.txt", decemberFile);
  form_->nextButton->click();
  EXPECT_EQ(Console(), Lines{"Not Found"});
  EXPECT_EQ(Fields(), (DateTexts{"18", "07", "25"}));
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(messages_.empty());
}

// The FRED table imported whole, to 25 July 2018, as a user would use it.
TEST_F(DataSpanWindowTest, TheWholeFredTableImported) {
  SKIP_WITHOUT_SHARED(table, "fred-treasury-daily.tsv");
  const CommandOutcome imported = RunCommand(importCommand, {"--out", "termdata.txt", table.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  Open(nullptr);
  Console();
  for (const DateTexts& date : {DateTexts{"18", "07", "25"}, DateTexts{"2018", "07", "25"}}) {
    SetDateTexts(date);
    form_->readDataButton->click();
    const Lines console = Console();
    ASSERT_GE(console.size(), 3u);
    EXPECT_EQ(Lines(console.begin(), console.begin() + 2), (Lines{"201807.25", " Term Rate"}));
    EXPECT_FALSE(PlainWhite());
  }
  SetDateTexts({"02", "12", "16"});
  form_->nextButton->click();
  EXPECT_EQ(Fields(), (DateTexts{"02", "12", "17"}));
  EXPECT_EQ(Console().front(), "200212.17");
  EXPECT_FALSE(PlainWhite());
  SetDateTexts({"18", "07", "25"});
  form_->nextButton->click();
  EXPECT_EQ(Fields(), (DateTexts{"18", "07", "26"}));
  EXPECT_TRUE(Console().empty());
  EXPECT_TRUE(PlainWhite());
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
