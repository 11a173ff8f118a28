// The window's commands: start-up, redraw, reading, stepping, the date guard,
// reset and Best Fit, with their failures.
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "WindowFixture.h"

namespace {

using Lines = std::vector<std::string>;

// A day with two points, whose listing is short.
std::string TwoPoints(const std::string& key) { return key + "   ND ND ND 2.00 ND ND ND ND 6.00 ND ND ND"; }
Lines TwoPointRecord(const std::string& key) { return {key, " Term Rate", "   12 2.00", "  120 6.00"}; }

const std::string walkFile = TermFile({
    TwoPoints("196201.02"),
    TwoPoints("200102.28"),
    TwoPoints("200103.01"),
    line20011109,
    "200111.12   ND ND ND ND ND ND ND ND ND ND ND ND",
    TwoPoints("200111.13"),
    TwoPoints("200211.20"),
    "200211.22   ND ND ND ND ND ND ND ND ND ND ND ND",
    TwoPoints("200212.31"),
});

class WindowCommandsTest : public WindowFixture {};

// The message of a termdata.txt missing from `folder`.
std::string MissingFileMessage(const std::filesystem::path& folder) {
  return "cannot open \"termdata.txt\": No such file or directory" + DataFileHint(folder);
}

// A black pixel on the term axis means the axes were drawn.
bool AxesDrawn(Color pixel) { return pixel == clBlack; }

TEST_F(WindowCommandsTest, StartUpReadsAndDrawsTheDefaultDate) {
  Open(walkFile);
  EXPECT_EQ(Console(), listing20011109);
  EXPECT_EQ(form_->Frame(), (PlotFrame{393, 505, 43, 379, 25, 438}));
  EXPECT_EQ(form_->Shade().Width(), 393);
  EXPECT_EQ(form_->Shade().Height(), 505);
  EXPECT_EQ(form_->DataSet().size(), 12u);
  EXPECT_EQ(form_->DrawnKind(), Single);
  EXPECT_EQ(form_->DrawnMtbf(), 0.3);
  EXPECT_TRUE(AxesDrawn(PixelAt(200, 438)));
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(form_->plotImage->parentWidget(), form_.get());
  EXPECT_EQ(form_->plotImage->geometry(), QRect(0, 0, 393, 505));
}

TEST_F(WindowCommandsTest, StartUpWithoutTheDataFileShowsTheErrorAndOpens) {
  Open(nullptr);
  EXPECT_EQ(messages_, (std::vector<Message>{{caption, MissingFileMessage(dir_.Path())}}));
  EXPECT_EQ(Console(), Lines{"200111.09"});
  EXPECT_TRUE(form_->DataSet().empty());
  EXPECT_TRUE(PlainWhite());
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, StartUpWithoutARowLeavesAPlainWhitePlot) {
  Open(TermFile({TwoPoints("200111.13")}));
  EXPECT_EQ(Console(), (Lines{"200111.09", "Not Found"}));
  EXPECT_TRUE(form_->DataSet().empty());
  EXPECT_TRUE(PlainWhite());
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, RedrawDoesNotRereadTheFile) {
  Open(walkFile);
  Console();
  const DataPoints before = form_->DataSet();
  dir_.Write("termdata.txt", TermFile({}));
  form_->redrawButton->click();
  EXPECT_TRUE(Console().empty());
  EXPECT_EQ(form_->DataSet(), before);
  EXPECT_TRUE(AxesDrawn(PixelAt(200, 438)));
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, ReadDataReadsTheDateInTheFields) {
  Open(walkFile);
  Console();
  SetDateTexts({"01", "11", "13"});
  form_->readDataButton->click();
  EXPECT_EQ(Console(), TwoPointRecord("200111.13"));
  EXPECT_EQ(form_->DataSet()[3], (DataPoint{true, 12.0 / 360, 0.0}));
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, ReadDataOfAMissingOrInvalidDateEmptiesThePlot) {
  Open(walkFile);
  struct Case {
    DateTexts date;
    Lines console;
  } cases[] = {
      {{"01", "11", "10"}, {"200111.10", "Not Found"}},
      {{"01", "11", "12"}, {"200111.12", "No Data"}},
      {{"01", "13", "09"}, {"Invalid Date"}},
  };
  for (const Case& c : cases) {
    SetDateTexts({"01", "11", "09"});
    form_->readDataButton->click();
    Console();
    SetDateTexts(c.date);
    form_->readDataButton->click();
    EXPECT_EQ(Console(), c.console);
    EXPECT_TRUE(form_->DataSet().empty());
    EXPECT_TRUE(PlainWhite());
    EXPECT_TRUE(Idle());
  }
}

TEST_F(WindowCommandsTest, ReadDataOfADayWithEqualRatesKeepsTheDataSet) {
  Open(TermFile({line20011109, "200111.13   ND 4.25 ND ND ND ND ND ND ND ND ND ND"}));
  Console();
  const DataPoints before = form_->DataSet();
  SetDateTexts({"01", "11", "13"});
  form_->readDataButton->click();
  EXPECT_EQ(Console(), (Lines{"200111.13", " Term Rate", "    3 4.25"}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, caption);
  EXPECT_EQ(messages_[0].text,
            "invalid floating-point operation: scaling the rates of 200111.13 in \"termdata.txt\", whose valid rates "
            "are all equal");
  EXPECT_EQ(form_->DataSet(), before);
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, RadioGroupClickRedrawsWithTheNewKind) {
  Open(walkFile);
  Console();
  form_->lifeTimesGroup->Item(0)->click();
  EXPECT_EQ(form_->DrawnKind(), Calibrate);
  // Calibrate's curve is the diagonal: the middle column lies on row 232.
  EXPECT_EQ(PixelAt(211, 232), clRed);
  EXPECT_TRUE(Console().empty());
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, MtbfChangeWaitsForTheNextRedraw) {
  Open(walkFile);
  form_->mtbfSpin->setValue(50);
  EXPECT_EQ(form_->DrawnMtbf(), 0.3);
  form_->redrawButton->click();
  EXPECT_EQ(form_->DrawnMtbf(), 0.5);
}

struct Walk {
  const char* name;
  DateTexts from;
  bool next;
  DateTexts to;
  Lines console;
  bool plotted;
};

// Names the walk in test listings instead of dumping its bytes.
void PrintTo(const Walk& walk, std::ostream* os) { *os << walk.name; }

class WalkTest : public WindowFixture, public testing::WithParamInterface<Walk> {};

TEST_P(WalkTest, StepsToTheNearestDayWithData) {
  const Walk& w = GetParam();
  Open(walkFile);
  Console();
  const DataPoints before = form_->DataSet();
  SetDateTexts(w.from);
  (w.next ? form_->nextButton : form_->previousButton)->click();
  EXPECT_EQ(Fields(), w.to);
  EXPECT_EQ(Console(), w.console);
  EXPECT_EQ(!PlainWhite(), w.plotted);
  if (w.console.empty()) {
    EXPECT_EQ(form_->DataSet(), before);
  }
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(messages_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Walks, WalkTest,
    testing::Values(Walk{"AcrossDaysWithoutRows",
                         {"01", "11", "09"},
                         true,
                         {"01", "11", "13"},
                         {"200111.10", "Not Found", "200111.11", "Not Found", "200111.12", "No Data", "200111.13",
                          " Term Rate", "   12 2.00", "  120 6.00"},
                         true},
                    Walk{"ThroughLeapDay",
                         {"01", "02", "28"},
                         true,
                         {"01", "03", "01"},
                         {"200102.29", "Not Found", "200103.01", " Term Rate", "   12 2.00", "  120 6.00"},
                         true},
                    Walk{"OverDaysWithoutDataOutOfTheSpan",
                         {"02", "11", "20"},
                         true,
                         {"02", "11", "23"},
                         {"200211.21", "Not Found", "200211.22", "No Data"},
                         false},
                    Walk{"FromTheLastDayOfTheSpan", {"02", "11", "22"}, true, {"02", "11", "23"}, {}, false},
                    Walk{"ForwardBeyondTheSpan", {"02", "12", "15"}, true, {"02", "12", "16"}, {}, false},
                    Walk{"BackIntoTheSpanAndOn",
                         {"02", "11", "23"},
                         false,
                         {"02", "11", "20"},
                         {"200211.22", "No Data", "200211.21", "Not Found", "200211.20", " Term Rate", "   12 2.00",
                          "  120 6.00"},
                         true},
                    Walk{"BackFromTheFirstDayOfTheSpan", {"62", "01", "02"}, false, {"62", "01", "01"}, {}, false},
                    Walk{"FromDayZeroBack", {"62", "01", "01"}, false, {"62", "01", "01"}, {}, false},
                    Walk{"FromDayZeroForward", {"62", "01", "01"}, true, {"62", "01", "01"}, {}, false},
                    Walk{"IntoARefusedYear", {"02", "12", "31"}, true, {"03", "01", "01"}, {"Not Found"}, false}),
    [](const testing::TestParamInfo<Walk>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(WindowCommandsTest, PreviousFromBeyondTheSpanMovesADayPerClickUntilItIsBack) {
  Open(walkFile);
  SetDateTexts({"02", "12", "16"});
  Console();
  // Each click takes one step, lands outside the span and reads nothing.
  for (int day = 15; day >= 1; --day) {
    form_->previousButton->click();
    EXPECT_EQ(Fields(), (DateTexts{"02", "12", TwoDigits(day)}));
  }
  for (int day = 30; day >= 23; --day) {
    form_->previousButton->click();
    EXPECT_EQ(Fields(), (DateTexts{"02", "11", TwoDigits(day)}));
  }
  EXPECT_TRUE(Console().empty());
  EXPECT_TRUE(PlainWhite());
  // The next step lands on the last day of the span: read, and on from there.
  form_->previousButton->click();
  EXPECT_EQ(Fields(), (DateTexts{"02", "11", "20"}));
  EXPECT_EQ(Console(), (Lines{"200211.22", "No Data", "200211.21", "Not Found", "200211.20", " Term Rate", "   12 2.00",
                              "  120 6.00"}));
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, NextOnTheRealFileSkipsTheWeekendAndTheHoliday) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  std::filesystem::copy_file(path, dir_.Path() / "termdata.txt");
  Open(nullptr);
  Console();
  form_->nextButton->click();
  EXPECT_EQ(Fields(), (DateTexts{"01", "11", "13"}));
  const Lines console = Console();
  ASSERT_GE(console.size(), 8u);
  EXPECT_EQ(Lines(console.begin(), console.begin() + 7),
            (Lines{"200111.10", "Not Found", "200111.11", "Not Found", "200111.12", "No Data", "200111.13"}));
  EXPECT_EQ(console[7], " Term Rate");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(WindowCommandsTest, WalkFromAnInvalidDateTouchesNothing) {
  Open(walkFile);
  Console();
  const DataPoints before = form_->DataSet();
  SetDateTexts({"01", "13", "09"});
  form_->previousButton->click();
  EXPECT_EQ(Console(), Lines{"Invalid Date"});
  EXPECT_EQ(Fields(), (DateTexts{"01", "13", "09"}));
  EXPECT_EQ(form_->DataSet(), before);
  EXPECT_TRUE(AxesDrawn(PixelAt(200, 438)));
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, WalkEndsWithTheErrorWhenTheFileDisappears) {
  Open(walkFile);
  Console();
  std::filesystem::remove(dir_.Path() / "termdata.txt");
  form_->nextButton->click();
  EXPECT_EQ(messages_, (std::vector<Message>{{caption, MissingFileMessage(dir_.Path())}}));
  EXPECT_EQ(Console(), Lines{"200111.10"});
  EXPECT_EQ(Fields(), (DateTexts{"01", "11", "10"}));
  EXPECT_EQ(form_->DataSet().size(), 12u);
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, GuardResetsAllFieldsOnANonDigit) {
  Open(walkFile);
  SetDateTexts({"95", "03", "07"});
  Console();
  const DataPoints before = form_->DataSet();
  form_->dayEdit->setFocus();
  form_->dayEdit->end(false);
  QTest::keyClicks(form_->dayEdit, "a");
  EXPECT_EQ(Fields(), (DateTexts{"01", "11", "09"}));
  EXPECT_TRUE(Console().empty());
  EXPECT_EQ(form_->DataSet(), before);
}

TEST_F(WindowCommandsTest, GuardLetsDigitsAndEmptyFieldsPass) {
  Open(walkFile);
  form_->yearEdit->setText("1962");
  EXPECT_EQ(Fields(), (DateTexts{"1962", "11", "09"}));
  form_->monthEdit->clear();
  EXPECT_EQ(Fields(), (DateTexts{"1962", "", "09"}));
}

TEST_F(WindowCommandsTest, ResetAlwaysReadsAndRedraws) {
  Open(walkFile);
  Console();
  form_->resetButton->click();
  EXPECT_EQ(Console(), listing20011109);
  SetDateTexts({"01", "11", "13"});
  form_->resetButton->click();
  EXPECT_EQ(Fields(), (DateTexts{"01", "11", "09"}));
  EXPECT_EQ(Console(), listing20011109);
  EXPECT_TRUE(AxesDrawn(PixelAt(200, 438)));
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, BestFitWritesThePercentageAndRedraws) {
  Open(walkFile);
  form_->bestFitButton->click();
  const int percent = form_->mtbfSpin->value();
  EXPECT_GE(percent, 1);
  EXPECT_LE(percent, 99);
  EXPECT_GT(form_->Precision(), 0.0);
  EXPECT_EQ(form_->DrawnMtbf(), percent / 100.0);
  EXPECT_TRUE(AxesDrawn(PixelAt(200, 438)));
  EXPECT_EQ(PixelAt(100, 100), clWhite);
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(WindowCommandsTest, BestFitWithBleedingShadesThePlot) {
  Open(walkFile);
  form_->bleedingCheck->setChecked(true);
  form_->bestFitButton->click();
  // Bottom-left inside the plot lies near the curve's start: a shaded pixel.
  const Color c = PixelAt(45, 436);
  EXPECT_EQ(c.red, 255);
  EXPECT_LT(c.green, 255);
  EXPECT_EQ(c.green, c.blue);
  EXPECT_EQ(PixelAt(5, 5), clWhite);
  EXPECT_TRUE(AxesDrawn(PixelAt(200, 438)));
  // The markers and the curve are drawn on the image, not into the shade bitmap.
  EXPECT_EQ(form_->Shade().Pixel(200, 438).red, 255);
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, BestFitWithoutBleedingLeavesTheShadeBitmap) {
  Open(walkFile);
  form_->bestFitButton->click();
  for (int y = 0; y < 505; y += 7)
    for (int x = 0; x < 393; x += 7) ASSERT_EQ(form_->Shade().Pixel(x, y), clWhite) << x << "," << y;
}

TEST_F(WindowCommandsTest, BestFitOnAnEmptySetChangesNothing) {
  Open(TermFile({}));
  form_->bestFitButton->click();
  EXPECT_EQ(form_->mtbfSpin->value(), 30);
  EXPECT_EQ(form_->Precision(), 0.0);
  EXPECT_TRUE(PlainWhite());
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Idle());
}

TEST_F(WindowCommandsTest, BestFitFaultsLeaveControlAndPlotUnchanged) {
  struct Case {
    DataPoints points;
    const char* prefix;
  } cases[] = {
      {DataPoints(12), "invalid floating-point operation"},
      {[] {
         DataPoints p(12);
         p[4] = {true, 24.0 / 360, 0.5};
         return p;
       }(),
       "floating-point division by zero"},
  };
  for (const Case& c : cases) {
    Open(walkFile);
    messages_.clear();
    const QImage before = form_->plotImage->Picture()->Image();
    form_->SetDataSet(c.points);
    form_->bestFitButton->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, caption);
    EXPECT_EQ(messages_[0].text.rfind(c.prefix, 0), 0u) << messages_[0].text;
    EXPECT_EQ(form_->mtbfSpin->value(), 30);
    EXPECT_EQ(form_->Precision(), 0.0);
    EXPECT_EQ(form_->plotImage->Picture()->Image(), before);
    EXPECT_TRUE(Idle());
  }
}

}  // namespace

// A data file without a data line: the console names the reason once, at
// the first read of the file as it stands, and every read after it says
// "Not Found" as for any day missing; the file as changed is looked at
// afresh. A huge one is searched once, not at every command.
struct BrokenFileCase {
  const char* name;
  std::function<void(const std::filesystem::path& file)> make;
  std::string reason;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.name; }

class BrokenDataFileTest : public WindowFixture, public testing::WithParamInterface<BrokenFileCase> {};

const std::string noDataLine =
    "\"termdata.txt\" holds no data line (no line after its 41 header lines begins with the key YYYYMM.DD of a day)";

TEST_P(BrokenDataFileTest, NamesTheReasonOnceAndSaysNotFoundForEachDate) {
  const BrokenFileCase& c = GetParam();
  c.make(dir_.Path() / "termdata.txt");
  Open(nullptr);
  EXPECT_EQ(Console(), (Lines{c.reason, "200111.09", "Not Found"}));
  for (int click = 0; click < 20; ++click) form_->readDataButton->click();
  Lines again;
  for (int click = 0; click < 20; ++click) again.insert(again.end(), {"200111.09", "Not Found"});
  EXPECT_EQ(Console(), again);
  // "Next" walks on to the end of the span, each day not found; "Reset"
  // comes back.
  form_->nextButton->click();
  const Lines walked = Console();
  ASSERT_FALSE(walked.empty());
  EXPECT_EQ(std::count(walked.begin(), walked.end(), "Not Found"), static_cast<long>(walked.size() / 2));
  EXPECT_EQ(std::count(walked.begin(), walked.end(), c.reason), 0);
  form_->resetButton->click();
  EXPECT_EQ(Console(), (Lines{"200111.09", "Not Found"}));
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Idle());
  // The file mended is read; broken again, it is named again.
  dir_.Write("termdata.txt", TermFile({line20011109}));
  form_->readDataButton->click();
  EXPECT_EQ(Console().size(), listing20011109.size());
  c.make(dir_.Path() / "termdata.txt");
  form_->readDataButton->click();
  EXPECT_EQ(Console(), (Lines{c.reason, "200111.09", "Not Found"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDataFileTest,
    testing::Values(BrokenFileCase{"Empty",
                                   [](const std::filesystem::path& file) {
                                     std::ofstream{file, std::ios::trunc};
                                   },
                                   noDataLine},
                    BrokenFileCase{"Garbage",
                                   [](const std::filesystem::path& file) {
                                     std::ofstream out(file, std::ios::binary | std::ios::trunc);
                                     for (int i = 0; i < 3000; ++i) out.put(static_cast<char>((i * 7919 + 13) % 256));
                                   },
                                   "\"termdata.txt\": the data ends at a character 26 in line 1, before any data line"},
                    BrokenFileCase{"HeaderOnly",
                                   [](const std::filesystem::path& file) { std::ofstream{file} << TermFile({}); },
                                   noDataLine},
                    // 2 GB of NUL bytes, a sparse file: one line without an end.
                    BrokenFileCase{"HugeNul",
                                   [](const std::filesystem::path& file) {
                                     std::filesystem::remove(file);
                                     std::ofstream{file};
                                     std::filesystem::resize_file(file, std::uintmax_t{2} << 30);
                                   },
                                   noDataLine}),
    [](const testing::TestParamInfo<BrokenFileCase>& caseInfo) { return std::string(caseInfo.param.name); });
