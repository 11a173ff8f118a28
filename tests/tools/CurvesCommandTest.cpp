// termfit curves: two fixture days' points on known pixels of one term
// axis of 0 to 30 years and a rate axis that holds both, a legend of the
// dates, days without data, a line cut by a character 26 and a fault of a
// day's numbers said on standard error, and the dates refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QXmlStreamReader>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ChartImages.h"
#include "ChartPicture.h"
#include "CurvesCommand.h"
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// 9 November 2001 (1.83 % at 3 months to 5.05 % at 20 years), a day with
// three rates (2 % at a year, 3 % at three years, 6 % at 30 years), and a
// holiday without any.
const std::string data = TermFile({
    line20011109,
    "200111.12   ND ND ND ND ND ND ND ND ND ND ND ND",
    "200111.13   ND ND ND 2.00 ND 3.00 ND ND ND ND ND 6.00",
    // The Nelson-Siegel curve 5 - 3 L(m/2) + 2 (L(m/2) - e^(-m/2)), to two decimals.
    "200111.15   ND 2.29 2.56 3.00 3.63 4.04 4.47 4.66 4.79 ND 4.90 4.93",
});

class CurvesTest : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("termdata.txt", data); }
  QImage Read(const std::string& name) const { return ReadRgb(dir_.Path() / name); }
  TempWorkDir dir_;
};

TEST_F(CurvesTest, TwoDaysOnOneTermAxis) {
  const CommandOutcome curves =
      RunCommand(curvesCommand, {"--date", "2001-11-09", "--date", "2001-11-13", "--out", "curves.png"});
  ASSERT_EQ(curves.status, 0) << curves.err;
  EXPECT_EQ(curves.err, "");
  const QImage image = Read("curves.png");
  ASSERT_EQ(image.size(), QSize(1200, 600));
  EXPECT_EQ(image.text("Title").toStdString(), "Yield curves");
  EXPECT_EQ(image.text("Dates").toStdString(), "2001-11-09,2001-11-13");
  // The term axis runs from 0 to 30 years, the rate axis from 1.5 to 6 %
  // (1.83 to 6 in steps of 0.5).
  const Frame frame = PlotFrameOf(image);
  const auto at = [&](double years, double rate) { return QPoint(frame.X(years / 30), frame.Y((rate - 1.5) / 4.5)); };
  const QRgb first = SeriesColour(0);
  const QRgb second = SeriesColour(1);
  struct Case {
    const char* what;
    QPoint pixel;
    QRgb colour;
  };
  const Case cases[] = {
      {"3 months at 1.83 %", at(0.25, 1.83), first}, {"10 years at 4.34 %", at(10, 4.34), first},
      {"20 years at 5.05 %", at(20, 5.05), first},   {"one year at 2 %", at(1, 2), second},
      {"three years at 3 %", at(3, 3), second},      {"on the line from 3 to 30 years", at(16.5, 4.5), second},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Near(image.pixel(c.pixel), c.colour)) << std::hex << image.pixel(c.pixel);
  }
  // A marker has its size: a circle of 3 pixels' radius about 5 years at 3.62 %.
  EXPECT_GE(
      CountTinted(image, first, at(5, 3.62).x() - 4, at(5, 3.62).y() - 4, at(5, 3.62).x() + 4, at(5, 3.62).y() + 4),
      20);
  // The legend between the title and the frame holds both dates' colours.
  for (const QRgb colour : {first, second}) EXPECT_GT(CountTinted(image, colour, 0, 28, 600, frame.box.top() - 12), 10);
}

TEST_F(CurvesTest, ADayWithoutDataIsSaidAndTheOthersDrawn) {
  // As an editor may save it: a byte order mark, lines ending in CR LF.
  dir_.Write("dates.txt", "\xEF\xBB\xBF# the days\r\n2001-11-12\r\n\r\n  2001-11-13\r\n");
  const CommandOutcome curves =
      RunCommand(curvesCommand, {"--date", "2001-11-10", "--dates-from", "dates.txt", "--out", "c.svg"});
  EXPECT_EQ(curves.status, 0);
  EXPECT_EQ(curves.err,
            "termfit curves: 2001-11-10: not in \"termdata.txt\": it has no line 200111.10\n"
            "termfit curves: 2001-11-12: no data on that day: line 200111.12 of \"termdata.txt\" holds no rate\n");
  const std::string svg = ReadFile(dir_.Path() / "c.svg");
  EXPECT_NE(svg.find("<title>Yield curves</title>"), std::string::npos);
  EXPECT_NE(svg.find(">2001-11-13</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">2001-11-12</text>"), std::string::npos);

  const CommandOutcome none = RunCommand(curvesCommand, {"--date", "2001-11-12", "--out", "none.png"});
  EXPECT_EQ(none.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "none.png"));
}

TEST_F(CurvesTest, ACharacter26InADaysLineIsNoted) {
  // The character 26 in the line of 2001-11-09 (line 42) ends the data: the
  // day keeps the points before it, and the line of 2001-11-13 is not read.
  dir_.Write("termdata.txt", TermFile({"200111.09   1.92 1.83 1.82 2.02\x1A 2.45 2.86",
                                       "200111.13   ND ND ND 2.00 ND 3.00 ND ND ND ND ND 6.00"}));
  const CommandOutcome curves =
      RunCommand(curvesCommand, {"--date", "2001-11-09", "--date", "2001-11-13", "--out", "cut.png"});
  EXPECT_EQ(curves.status, 0);
  EXPECT_EQ(curves.err,
            "termfit curves: 2001-11-09: \"termdata.txt\": the data ends at a character 26 in line 42, within the "
            "line 200111.09\n"
            "termfit curves: 2001-11-13: not in \"termdata.txt\": the data ends at a character 26 in line 42, before "
            "any line 200111.13\n");
  EXPECT_EQ(Read("cut.png").text("Dates").toStdString(), "2001-11-09");
}

// A fault in a day's numbers is that day's reason and the others are
// drawn; a day's line too long to be read ends the run, as any fault of
// reading the file does.
TEST_F(CurvesTest, AFaultOfADaysNumbersIsItsReasonALineTooLongEndsTheRun) {
  dir_.Write(
      "termdata.txt",
      TermFile({line20011109, "200111.12   ND 99999999999999999999 ND 2.00 ND 3.00 ND ND ND ND ND 6.00",
                "200111.13   ND ND ND 2.00 ND 3.00 ND ND ND ND ND 6.00" + std::string(std::size_t{1} << 20, ' ')}));
  const CommandOutcome fault =
      RunCommand(curvesCommand, {"--date", "2001-11-09", "--date", "2001-11-12", "--out", "fault.png"});
  EXPECT_EQ(fault.status, 0);
  EXPECT_EQ(fault.err,
            "termfit curves: 2001-11-12: \"99999999999999999999\" holds a digit run beyond the 32-bit range (in "
            "\"termdata.txt\", line 200111.12)\n");
  EXPECT_EQ(Read("fault.png").text("Dates").toStdString(), "2001-11-09");

  const CommandOutcome tooLong =
      RunCommand(curvesCommand, {"--date", "2001-11-09", "--date", "2001-11-13", "--out", "long.png"});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_EQ(tooLong.err, "termfit curves: \"termdata.txt\", line 44 is longer than 1048576 bytes\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "long.png"));
}

TEST_F(CurvesTest, BadDatesGiveTheUsage) {
  dir_.Write("bad.txt", "2001-11-09\n2001-13-01\n");
  dir_.Write("comments.txt", "# no day yet\n\n");
  Lines thirteen;
  for (int day = 1; day <= 13; ++day)
    thirteen.insert(thirteen.end(), {"--date", "2001-10-" + std::string(day < 10 ? "0" : "") + std::to_string(day)});
  thirteen.insert(thirteen.end(), {"--out", "x.png"});
  struct Case {
    Lines args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--out", "x.png"}, "no day to draw (--date YYYY-MM-DD or --dates-from FILE)"},
      {{"--date", "2001-11-09"}, "missing --out FILE"},
      {{"--date", "20011109", "--out", "x.png"}, "--date: malformed date \"20011109\""},
      {{"--date", "2001-11-09", "--date", "2001-11-09", "--out", "x.png"}, "2001-11-09 named twice"},
      {thirteen, "13 days, more than the 12 one picture shows"},
      {{"--dates-from", "bad.txt", "--out", "x.png"}, "\"bad.txt\", line 2: \"2001-13-01\" is not a calendar day"},
      {{"--dates-from", "comments.txt", "--out", "x.png"},
       "\"comments.txt\" names no day to draw (one YYYY-MM-DD a line)"},
      {{"--date", "2001-11-09", "--out", "x.xyz"},
       "--out \"x.xyz\" has the suffix \"xyz\", no image format Qt writes (svg, pdf,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const CommandOutcome curves = RunCommand(curvesCommand, c.args);
    EXPECT_EQ(curves.status, 2);
    EXPECT_TRUE(curves.err.starts_with("termfit curves: " + c.problem)) << curves.err;
    EXPECT_NE(curves.err.find("\nusage: termfit curves [--date YYYY-MM-DD ...]"), std::string::npos);
  }
}

// A dates file that cannot be read is an input that fails, as every
// unreadable input is (exit 1), not a bad argument: no usage follows.
TEST_F(CurvesTest, AnUnreadableDatesFileFailsWithoutTheUsage) {
  std::filesystem::create_directory(dir_.Path() / "folder");
  const bool fifo = ::mkfifo((dir_.Path() / "fifo").c_str(), 0644) == 0;
  std::filesystem::create_symlink("/dev/zero", dir_.Path() / "device");
  struct Case {
    const char* file;
    std::string problem;
  };
  const Case cases[] = {
      {"absent.txt", "cannot open \"absent.txt\": No such file or directory"},
      {"folder", "\"folder\" is a directory, not a regular file"},
      {"fifo", "\"fifo\" is a FIFO, not a regular file"},
      {"device", "\"device\" is a character device, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (std::string_view(c.file) == "fifo" && !fifo) continue;
    const CommandOutcome curves = RunCommand(curvesCommand, {"--dates-from", c.file, "--out", "x.png"});
    EXPECT_EQ(curves.status, 1);
    EXPECT_EQ(curves.err, "termfit curves: " + c.problem + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "x.png"));
  }
}

// A data file's name that holds an escape sequence and XML's own
// characters: the SVG and the PDF's metadata parse and name it escaped, the
// PNG's text chunks hold no control character. The title names the curve,
// not the file.
TEST_F(CurvesTest, AHostileFileNameReachesNoPictureRaw) {
  const std::string name = "a<b&c\033]0;x\007.txt";
  dir_.Write(name, data);
  for (const char* out : {"hostile.svg", "hostile.png", "hostile.pdf"}) {
    SCOPED_TRACE(out);
    const CommandOutcome curves = RunCommand(curvesCommand, {"--data", name, "--date", "2001-11-09", "--out", out});
    ASSERT_EQ(curves.status, 0) << curves.err;
  }
  const std::string svg = ReadFile(dir_.Path() / "hostile.svg");
  QXmlStreamReader xml(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_NE(svg.find("<title>Yield curves</title>"), std::string::npos);
  EXPECT_NE(svg.find("Data file: a&lt;b&amp;c\\x1B]0;x\\x07.txt"), std::string::npos);
  const QImage image = Read("hostile.png");
  EXPECT_EQ(image.text("Data file").toStdString(), "a<b&c\\x1B]0;x\\x07.txt");
  EXPECT_EQ(image.text("Title").toStdString(), "Yield curves");
  // The PDF's metadata packet, an XML document of its own.
  const std::string pdf = ReadFile(dir_.Path() / "hostile.pdf");
  const std::size_t start = pdf.find("<x:xmpmeta");
  const std::size_t end = pdf.find("</x:xmpmeta>");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string packet = pdf.substr(start, end + 12 - start);
  QXmlStreamReader xmp(QByteArray(packet.data(), static_cast<qsizetype>(packet.size())));
  while (!xmp.atEnd()) xmp.readNext();
  EXPECT_FALSE(xmp.hasError()) << xmp.errorString().toStdString();
  EXPECT_NE(packet.find(">Yield curves</rdf:li>"), std::string::npos) << packet;
  EXPECT_NE(packet.find("Data file: a&lt;b&amp;c\\x1B]0;x\\x07.txt"), std::string::npos) << packet;
}

// --y-range sets the rate axis and --title the title: the same points on
// an axis of 0 to 10 %.
TEST_F(CurvesTest, TheRangeAndTheTitleCanBeGiven) {
  const CommandOutcome curves = RunCommand(
      curvesCommand, {"--date", "2001-11-09", "--y-range", "0,10", "--title", "Nov 9", "--out", "range.png"});
  ASSERT_EQ(curves.status, 0) << curves.err;
  const QImage image = Read("range.png");
  EXPECT_EQ(image.text("Title").toStdString(), "Nov 9");
  const Frame frame = PlotFrameOf(image);
  for (const auto& [years, rate] : {std::pair{0.25, 1.83}, std::pair{10.0, 4.34}, std::pair{20.0, 5.05}}) {
    SCOPED_TRACE(years);
    EXPECT_TRUE(Near(image.pixel(frame.X(years / 30), frame.Y(rate / 10)), SeriesColour(0)));
  }
  const CommandOutcome bad = RunCommand(curvesCommand, {"--date", "2001-11-09", "--y-range", "3,3", "--out", "x.png"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(
      bad.err.starts_with("termfit curves: --y-range takes LOW,HIGH, two numbers, the low under the high, not \"3,3\""))
      << bad.err;
}

TEST_F(CurvesTest, AModelDrawsEachDaysFittedCurve) {
  // A day with too few points keeps its lines: with the constraints (the
  // default) one point more than the betas is needed (the decay held where
  // it cannot be searched), without them as many as the parameters.
  for (const auto& [constraints, fewest] : {std::pair{"economic", "4"}, std::pair{"none", "4"}}) {
    SCOPED_TRACE(constraints);
    const CommandOutcome curves =
        RunCommand(curvesCommand, {"--date", "2001-11-15", "--date", "2001-11-13", "--model", "nelson-siegel",
                                   "--constraints", constraints, "--out", "model.png", "--force"});
    ASSERT_EQ(curves.status, 0) << curves.err;
    EXPECT_EQ(curves.err, std::string("termfit curves: 2001-11-13: 3 valid points, fewer than the ") + fewest +
                              " that nelson-siegel fits; its points are joined by lines\n");
  }
  const CommandOutcome curves = RunCommand(curvesCommand, {"--date", "2001-11-15", "--date", "2001-11-13", "--model",
                                                           "nelson-siegel", "--out", "model.png", "--force"});
  ASSERT_EQ(curves.status, 0) << curves.err;
  const QImage image = Read("model.png");
  // The title and the legend say which day was drawn as its points joined.
  EXPECT_EQ(image.text("Title").toStdString(), "Yield curves, Nelson-Siegel fits, the points joined for 1 day");
  EXPECT_EQ(image.text("Model").toStdString(), "nelson-siegel");
  // A day of enough points with a 3-month quote of 9999 % (a feed's mark
  // for none), which no curve within the economic constraints can follow.
  dir_.Write("broken.txt", TermFile({"200111.14   ND 9999 2.56 3.00 3.63 4.04 4.47 4.66 4.79 ND 4.90 4.93"}));
  const struct {
    Lines days;
    std::string title;
    std::string err;
  } drawn[] = {
      {{"--date", "2001-11-15"}, "Yield curves, Nelson-Siegel fits", ""},
      {{"--date", "2001-11-13"},
       "Yield curves, the points joined, too few for Nelson-Siegel fits",
       "termfit curves: 2001-11-13: 3 valid points, fewer than the 4 that nelson-siegel fits; its points are joined "
       "by lines\n"},
      {{"--date", "2001-11-13", "--show", "zero"},
       "Zero-coupon yield curves, bootstrapped from the observed yields, too few for Nelson-Siegel fits",
       "termfit curves: 2001-11-13: 3 valid points, fewer than the 4 that nelson-siegel fits; its curve comes from "
       "its observed yields\n"},
      {{"--date", "2001-11-14", "--data", "broken.txt"},
       "Yield curves, the points joined, no Nelson-Siegel fits within the economic constraints",
       "termfit curves: 2001-11-14: no fit of nelson-siegel within the economic constraints: its level, short rate "
       "and forward rates cannot all keep near the day's yields; its points are joined by lines\n"},
  };
  for (const auto& [days, title, err] : drawn) {
    Lines args = days;
    args.insert(args.end(), {"--model", "nelson-siegel", "--out", "drawn.png", "--force"});
    const CommandOutcome outcome = RunCommand(curvesCommand, args);
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, err);
    EXPECT_EQ(Read("drawn.png").text("Title").toStdString(), title);
  }
  // The axis of 2 to 6 %; the fitted curve passes 15 years, where the day
  // has no point, at the curve's own 4.8656 %, and 1.5 years at 3.3518 %.
  const Frame frame = PlotFrameOf(image);
  const auto at = [&](double years, double rate) { return QPoint(frame.X(years / 30), frame.Y((rate - 2) / 4)); };
  for (const QPoint& point : {at(15, 4.865634242509058), at(1.5, 3.3517556315059904)}) {
    SCOPED_TRACE(point.x());
    EXPECT_GT(CountTinted(image, SeriesColour(0), point.x(), point.y() - 1, point.x(), point.y() + 1), 0);
  }
  // The other day keeps its joining lines: halfway from 1 to 3 years at 2.5 %.
  EXPECT_GT(CountTinted(image, SeriesColour(1), at(2, 2.5).x(), at(2, 2.5).y() - 1, at(2, 2.5).x(), at(2, 2.5).y() + 1),
            0);

  const CommandOutcome bad = RunCommand(curvesCommand, {"--date", "2001-11-15", "--model", "cubic", "--out", "x.png"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(bad.err.starts_with("termfit curves: --model: unknown model \"cubic\"\n"));
}

// Frames of a span with a model: the days of too few points counted in one
// line, a day of enough points that the constraints cannot fit said on its
// own, as fit says it.
TEST_F(CurvesTest, FramesSayWhichDaysTheModelCannotFit) {
  dir_.Write("mixed.txt", TermFile({"200111.13   ND ND ND 2.00 ND 3.00 ND ND ND ND ND 6.00",
                                    "200111.14   ND 9999 2.56 3.00 3.63 4.04 4.47 4.66 4.79 ND 4.90 4.93",
                                    "200111.15   ND 2.29 2.56 3.00 3.63 4.04 4.47 4.66 4.79 ND 4.90 4.93"}));
  const CommandOutcome frames =
      RunCommand(curvesCommand, {"--data", "mixed.txt", "--from", "2001-11-13", "--model", "nelson-siegel", "--size",
                                 "400x300", "--out", "frames/%d.png"});
  ASSERT_EQ(frames.status, 0) << frames.err;
  EXPECT_EQ(frames.err,
            "termfit curves: 2001-11-14: no fit of nelson-siegel within the economic constraints: its level, short "
            "rate and forward rates cannot all keep near the day's yields; its points are joined by lines\n"
            "termfit curves: 1 day with fewer than 4 quotes drawn without the fit; --verbose names each\n");
  for (const char* frame : {"frames/13.png", "frames/14.png", "frames/15.png"})
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / frame)) << frame;
}

// The rows of `image` where the colour `colour` tints the column `x`, top
// to bottom, as their mean; -1 where it does not.
double RowOfColour(const QImage& image, QRgb colour, int x) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    if (Near(image.pixel(x, y), colour)) {
      sum += y;
      ++count;
    }
  return count == 0 ? -1 : sum / count;
}

// The rows of `image` in the column `x`, from `top` to `bottom`, near
// `colour`.
int RowsOfColour(const QImage& image, QRgb colour, int x, int top, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) count += Near(image.pixel(x, y), colour) ? 1 : 0;
  return count;
}

// A marker stands only where its value was observed: the quoted yields
// beside their fit and the changes of the quoted yields; a zero or forward
// curve is a line alone, though it passes the observed terms.
TEST_F(CurvesTest, MarkersStandOnlyWhereTheValueWasObserved) {
  // Flat days, the 10-year yield at 5 % and then at 3 %: every curve is
  // flat, its line at most 3 pixels thick at 10 years, a marker 5 or more.
  dir_.Write("flat.txt", TermFile({"200111.16   5.00 5.00 5.00 5.00 5.00 5.00 5.00 5.00 5.00 ND 5.00 5.00",
                                   "200111.19   ND 3.00 3.00 3.00 3.00 3.00 3.00 3.00 3.00 ND 3.00 3.00"}));
  struct Case {
    Lines args;
    bool marked;
  };
  const Case cases[] = {
      {{"--show", "par"}, true},
      {{"--show", "par", "--model", "nelson-siegel"}, true},
      {{"--show", "zero"}, false},
      {{"--show", "forward", "--model", "nelson-siegel"}, false},
      {{"--show", "change", "--model", "nelson-siegel"}, true},
  };
  for (const Case& c : cases) {
    Lines args = {"--data", "flat.txt", "--date", "2001-11-16", "--date", "2001-11-19", "--out", "m.png", "--force"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args[9] + " " + args[10]);
    const CommandOutcome curves = RunCommand(curvesCommand, args);
    ASSERT_EQ(curves.status, 0) << curves.err;
    const QImage image = Read("m.png");
    const Frame frame = PlotFrameOf(image);
    // The change view draws the second day alone, in its colour.
    const QRgb colour = SeriesColour(c.args[1] == "change" ? 1 : 0);
    const int rows = RowsOfColour(image, colour, frame.X(10.0 / 30), frame.box.top() + 1, frame.box.bottom() - 1);
    ASSERT_GT(rows, 0);
    if (c.marked) {
      EXPECT_GE(rows, 5);
    } else {
      EXPECT_LE(rows, 3);
    }
  }
}

TEST_F(CurvesTest, ShowDrawsTheZeroForwardOrDiscountCurveItNames) {
  // Two flat days, at 5 % and at 3 %: their zero and forward curves are flat
  // at 200 ln(1 + c/200), their discount functions fall.
  dir_.Write("flat.txt", TermFile({"200111.16   5.00 5.00 5.00 5.00 5.00 5.00 5.00 5.00 5.00 ND 5.00 5.00",
                                   "200111.19   ND 3.00 3.00 3.00 3.00 3.00 3.00 3.00 3.00 ND 3.00 3.00"}));
  struct Case {
    Lines model;
    std::string show;
    std::string title;
    std::string valueTitle;
    bool flat;
  };
  const Case cases[] = {
      {{},
       "zero",
       "Zero-coupon yield curves, bootstrapped from the observed yields",
       "Zero-coupon yield in %, continuously compounded",
       true},
      {{"--model", "nelson-siegel"},
       "forward",
       "Instantaneous forward rate curves, Nelson-Siegel fits",
       "Forward rate in %, continuously compounded",
       true},
      {{}, "discount", "Discount functions, bootstrapped from the observed yields", "Discount factor", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.show);
    Lines args = {"--data", "flat.txt", "--date", "2001-11-16", "--date", "2001-11-19", "--show", c.show};
    args.insert(args.end(), c.model.begin(), c.model.end());
    Lines png = args;
    png.insert(png.end(), {"--out", c.show + ".png"});
    const CommandOutcome curves = RunCommand(curvesCommand, png);
    ASSERT_EQ(curves.status, 0) << curves.err;
    EXPECT_EQ(curves.err, "");
    const QImage image = Read(c.show + ".png");
    EXPECT_EQ(image.text("Title").toStdString(), c.title);
    EXPECT_EQ(image.text("Curve").toStdString(), c.show);
    const Frame frame = PlotFrameOf(image);
    for (std::size_t day = 0; day < 2; ++day) {
      const double early = RowOfColour(image, SeriesColour(day), frame.X(5.0 / 30));
      const double late = RowOfColour(image, SeriesColour(day), frame.X(25.0 / 30));
      ASSERT_GT(early, 0);
      ASSERT_GT(late, 0);
      if (c.flat) {
        EXPECT_NEAR(early, late, 1.0) << day;
      } else {
        EXPECT_GT(late, early + 50) << day;  // lower on the picture
      }
    }
    // The higher rates above the lower, or their discount factors below.
    const double five = RowOfColour(image, SeriesColour(0), frame.X(15.0 / 30));
    const double three = RowOfColour(image, SeriesColour(1), frame.X(15.0 / 30));
    EXPECT_EQ(five < three, c.flat);
    // The value axis and the legend say which curve it is.
    args.insert(args.end(), {"--out", c.show + ".svg"});
    ASSERT_EQ(RunCommand(curvesCommand, args).status, 0);
    const std::string svg = ReadFile(dir_.Path() / (c.show + ".svg"));
    EXPECT_NE(svg.find(">" + c.valueTitle + "</text>"), std::string::npos);
    EXPECT_NE(svg.find(">2001-11-16 " + c.show + "</text>"), std::string::npos);
  }

  const CommandOutcome fewPoints = RunCommand(
      curvesCommand, {"--date", "2001-11-13", "--model", "nelson-siegel", "--show", "zero", "--out", "z.png"});
  ASSERT_EQ(fewPoints.status, 0);
  EXPECT_EQ(fewPoints.err,
            "termfit curves: 2001-11-13: 3 valid points, fewer than the 4 that nelson-siegel fits; its curve comes "
            "from its observed yields\n");
  const CommandOutcome bad =
      RunCommand(curvesCommand, {"--date", "2001-11-15", "--show", "forward1y", "--out", "x.png"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(
      bad.err.starts_with("termfit curves: --show takes par, zero, forward, discount or change, not \"forward1y\"\n"))
      << bad.err;
}

// --show change: each later day less the first, in basis points, drawn in
// the later day's colour; the first day's colour is not drawn. One day with
// data is not enough.
TEST_F(CurvesTest, ShowChangeDrawsTheLaterDaysLessTheFirst) {
  const CommandOutcome change = RunCommand(
      curvesCommand, {"--date", "2001-11-09", "--date", "2001-11-13", "--show", "change", "--out", "change.png"});
  ASSERT_EQ(change.status, 0) << change.err;
  EXPECT_EQ(change.err, "");
  const QImage image = Read("change.png");
  EXPECT_EQ(image.text("Title").toStdString(), "Yield curve changes from 2001-11-09");
  EXPECT_EQ(image.text("Curve").toStdString(), "change");
  const Frame frame = PlotFrameOf(image);
  const int top = frame.box.top(), bottom = frame.box.bottom();
  EXPECT_GT(CountTinted(image, SeriesColour(1), frame.box.left(), top, frame.box.right(), bottom), 50);
  EXPECT_EQ(CountTinted(image, SeriesColour(0), frame.box.left(), top, frame.box.right(), bottom), 0);

  const CommandOutcome one = RunCommand(
      curvesCommand, {"--date", "2001-11-09", "--date", "2001-11-12", "--show", "change", "--out", "one.png"});
  EXPECT_EQ(one.status, 1);
  EXPECT_NE(one.err.find("--show change needs a second day with data in \"termdata.txt\" to measure from 2001-11-09"),
            std::string::npos)
      << one.err;
}

}  // namespace

namespace {

// The PNG's resolution in its pHYs chunk: pixels a metre across and down,
// and the unit (1: the metre); nothing without the chunk.
std::optional<std::array<unsigned, 3>> PhysOf(const std::string& png) {
  const std::size_t at = png.find("pHYs");
  if (at == std::string::npos || at + 13 > png.size()) return std::nullopt;
  const auto word = [&](std::size_t from) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[from + i]);
    return value;
  };
  return std::array<unsigned, 3>{word(at + 4), word(at + 8), static_cast<unsigned char>(png[at + 12])};
}

// A raster figure at --dpi: laid out as at 96, drawn with twice the pixels
// each way at 192 (which, halved, is the 96-dpi figure within a little
// antialiasing), its resolution in the pHYs chunk; a size in inches at
// 300; refused for the resolution-free svg and pdf.
TEST_F(CurvesTest, ARasterFigureAtADpiIsTheFigureWithMorePixels) {
  const std::vector<std::string> days = {"--date", "2001-11-09", "--date", "2001-11-15", "--model", "nelson-siegel"};
  const auto curves = [&](std::vector<std::string> more) {
    std::vector<std::string> args = days;
    args.insert(args.end(), more.begin(), more.end());
    return RunCommand(curvesCommand, args);
  };
  ASSERT_EQ(curves({"--size", "480x300", "--out", "at96.png"}).status, 0);
  ASSERT_EQ(curves({"--size", "480x300", "--dpi", "192", "--out", "at192.png"}).status, 0);
  ASSERT_EQ(curves({"--size", "480x300", "--dpi", "48", "--out", "at48.png"}).status, 0);
  const QImage at96 = Read("at96.png");
  const QImage at192 = Read("at192.png");
  const QImage at48 = Read("at48.png");
  ASSERT_EQ(at192.size(), QSize(960, 600));
  ASSERT_EQ(at48.size(), QSize(240, 150));
  // Each 2 x 2 block of the finer figure averaged against the pixel of the
  // coarser: at 192 dpi against 96, at 96 against 48 (the whole figure
  // drawn smaller, not a corner of it).
  for (const auto& [fine, coarse] : {std::pair{&at192, &at96}, std::pair{&at96, &at48}}) {
    SCOPED_TRACE(coarse->width());
    int far = 0;
    long total = 0;
    for (int y = 0; y < coarse->height(); ++y)
      for (int x = 0; x < coarse->width(); ++x) {
        int most = 0;
        for (const int shift : {16, 8, 0}) {
          const auto channel = [shift](QRgb pixel) { return static_cast<int>(pixel >> shift & 0xFF); };
          const int sum = channel(fine->pixel(2 * x, 2 * y)) + channel(fine->pixel(2 * x + 1, 2 * y)) +
                          channel(fine->pixel(2 * x, 2 * y + 1)) + channel(fine->pixel(2 * x + 1, 2 * y + 1));
          const int difference = std::abs(sum / 4 - channel(coarse->pixel(x, y)));
          most = std::max(most, difference);
          total += difference;
        }
        far += most > 96 ? 1 : 0;
      }
    EXPECT_LT(far, coarse->width() * coarse->height() / 100) << "pixels far from the finer figure";
    EXPECT_LT(static_cast<double>(total) / (3.0 * coarse->width() * coarse->height()), 4.0);
  }
  EXPECT_EQ(PhysOf(ReadFile(dir_.Path() / "at96.png")), (std::array<unsigned, 3>{3780, 3780, 1}));
  EXPECT_EQ(PhysOf(ReadFile(dir_.Path() / "at192.png")), (std::array<unsigned, 3>{7559, 7559, 1}));

  ASSERT_EQ(curves({"--size", "6x4in", "--dpi", "300", "--out", "print.png"}).status, 0);
  EXPECT_EQ(Read("print.png").size(), QSize(1800, 1200));
  EXPECT_EQ(PhysOf(ReadFile(dir_.Path() / "print.png")), (std::array<unsigned, 3>{11811, 11811, 1}));

  for (const char* vector : {"svg", "pdf"}) {
    const CommandOutcome refused = curves({"--dpi", "192", "--out", std::string("figure.") + vector});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(FirstLine(refused.err),
              std::string("termfit curves: --dpi is for raster images; ") + vector + " is resolution-free");
  }
}

}  // namespace
