// termfit chart: known fits land on known pixels of the chart, the legend
// shows the kinds present, the span follows --from and --to, any column of
// either CSV is drawn by its header, periods draw means and ranges, rates
// and spreads of the data file leave gaps and have a zero line, and input
// that is not the CSV of termfit fit is refused with the line named.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QXmlStreamReader>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AxisTicks.h"
#include "ChartCommand.h"
#include "ChartImages.h"
#include "ChartPicture.h"
#include "FitCommand.h"
#include "FitsTable.h"
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// chartCommand with `input` as its standard input: a pipe that a thread of its
// own fills, as a shell's pipe does.
CommandOutcome Chart(const Lines& args, const std::string& input = "") {
  std::signal(SIGPIPE, SIG_IGN);  // the chart may stop reading before the end
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the chart's input");
  std::thread writer([&] {
    std::string_view rest = input;
    while (!rest.empty()) {
      const ssize_t written = ::write(ends[1], rest.data(), rest.size());
      if (written <= 0) break;  // the chart stopped reading
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(ends[1]);
  });
  std::ostringstream out;
  std::ostringstream err;
  const int status = chartCommand.Run(args, {ends[0], out, err});
  ::close(ends[0]);
  writer.join();
  return {status, out.str(), err.str()};
}

// The colours of the kinds, in the order of the " LifeTimes " group.
constexpr QRgb calibrateColour = 0xE69F00;
constexpr QRgb singleColour = 0x0072B2;
constexpr QRgb uniformColour = 0x009E73;
constexpr QRgb linearColour = 0xCC79A7;
constexpr QRgb quarterCircleColour = 0xD55E00;

// Three single fits at 50 % across eight days, a calibrate fit at a bound on
// the third day and a linear fit at a bound on the seventh.
const std::string fits =
    "date,kind,mtbf_percent,tau,objective,points,at_bound\n"
    "2000-01-01,single,50,0.5,0.125,10,0\n"
    "2000-01-03,calibrate,99,0.98964076265642986,0.5,10,1\n"
    "2000-01-05,single,50,0.5,0.125,10,0\n"
    "2000-01-07,linear,1,0.010472135954999584,0.25,3,1\n"
    "2000-01-09,single,50,0.5,0.125,10,0\n";

class ChartTest : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("fits.csv", fits); }
  QImage Read(const std::string& name) const { return ReadRgb(dir_.Path() / name); }
  TempWorkDir dir_;
};

// A chart of 456 x 356 pixels has its frame from x 27 to 448 and from y 46
// to 321, and its axes 5 pixels inside it (411 pixels for the span, 265 for
// 0 to 100 %): a day d of the span first .. last at
// x = 32 + R((d - first) / (last - first) * 411), p % at
// y = 316 - R(p / 100 * 265). No marker touches the frame.
TEST_F(ChartTest, KnownFitsLandOnKnownPixels) {
  const CommandOutcome chart = Chart({"fits.csv", "--out", "chart.png", "--size", "456x356"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(chart.out, "");
  EXPECT_EQ(chart.err, "");
  const QImage image = Read("chart.png");
  ASSERT_EQ(image.size(), QSize(456, 356));
  struct Case {
    const char* what;
    int x;
    int y;
    QRgb colour;
  };
  const Case cases[] = {
      {"the frame's top side by its left corner", 28, 46, 0x000000},
      {"the frame's left side", 27, 250, 0x000000},
      {"the frame's right side", 448, 250, 0x000000},
      {"the frame's top side", 300, 46, 0x000000},
      {"the frame's bottom side", 300, 321, 0x000000},
      {"single at 50 % (y 316 - 132), on the line between days 0 and 4", 132, 184, singleColour},
      {"single on the first day", 33, 184, singleColour},
      {"single on day 4 of 8 (x 32 + 206)", 238, 184, singleColour},
      {"single on the last day", 442, 184, singleColour},
      {"the lone calibrate fit of day 2 at 99 % (x 32 + 103, y 316 - 262)", 135, 54, calibrateColour},
      {"the lone linear fit of day 6 at 1 % (x 32 + 308, y 316 - 3)", 340, 313, linearColour},
      {"nothing 3 pixels above a fit inside the bracket", 238, 181, 0xFFFFFF},
      {"the frame left of the first day's marker", 27, 184, 0x000000},
      {"the frame right of the last day's marker", 448, 184, 0x000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Near(image.pixel(c.x, c.y), c.colour)) << std::hex << (image.pixel(c.x, c.y) & 0xFFFFFF);
  }
  // The ring of the linear fit at a bound, some 3 pixels round it.
  EXPECT_GT(CountTinted(image, linearColour, 336, 308, 344, 310), 0);
  EXPECT_EQ(CountTinted(image, singleColour, 234, 178, 242, 181), 0);
  // The legend, in the rows between the title and the plot area, shows the
  // kinds present and no other; no pixel anywhere has an absent kind's colour.
  for (const QRgb present : {calibrateColour, singleColour, linearColour})
    EXPECT_GT(CountTinted(image, present, 0, 14, 455, 30), 10) << std::hex << present;
  for (const QRgb absent : {uniformColour, quarterCircleColour})
    EXPECT_EQ(CountColour(image, absent, 0, image.height() - 1), 0) << std::hex << absent;
  EXPECT_EQ(image.text("Title").toStdString(), "Fitted MTBF in % of 360 months, 2000-01-01 to 2000-01-09");
  EXPECT_EQ(image.text("Source").toStdString(), "\"fits.csv\"");
}

// The axis spans the days drawn within --from and --to, not the days the
// options name, and the title gives that span.
TEST_F(ChartTest, TheSpanFollowsFromAndToAndTheKindsChosen) {
  // The days drawn are 2000-01-01 to 2000-01-07: 2000-01-05 stands at x 32 + R(4 / 6 * 411).
  const CommandOutcome chart = Chart({"fits.csv", "--out", "chart.png", "--size", "456x356", "--from", "1999-12-24",
                                      "--to", "2000-01-07", "--kinds", "single,linear"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("chart.png");
  EXPECT_TRUE(Near(image.pixel(33, 184), singleColour)) << "2000-01-01 at the axis's start";
  EXPECT_TRUE(Near(image.pixel(306, 184), singleColour)) << "2000-01-05, day 4 of 6";
  EXPECT_TRUE(Near(image.pixel(443, 313), linearColour)) << "2000-01-07 at the axis's end";
  EXPECT_EQ(CountColour(image, calibrateColour, 0, image.height() - 1), 0);
  EXPECT_EQ(image.text("Title").toStdString(), "Fitted MTBF in % of 360 months, 2000-01-01 to 2000-01-07");

  // A span that leaves out the first single fit moves the others.
  ASSERT_EQ(Chart({"fits.csv", "--out", "later.png", "--size", "456x356", "--from", "2000-01-05"}).status, 0);
  const QImage later = Read("later.png");
  EXPECT_TRUE(Near(later.pixel(33, 184), singleColour)) << "2000-01-05 is the first day";
  EXPECT_TRUE(Near(later.pixel(32 + 206, 313), linearColour)) << "2000-01-07, day 2 of 4";
}

TEST_F(ChartTest, StandardInputServesAsWellAsAFile) {
  ASSERT_EQ(Chart({"fits.csv", "--out", "file.png"}).status, 0);
  const CommandOutcome piped = Chart({"--out", "piped.png"}, fits);
  ASSERT_EQ(piped.status, 0) << piped.err;
  ASSERT_EQ(Chart({"-", "--out", "dash.png"}, fits).status, 0);
  const QImage file = Read("file.png");
  EXPECT_EQ(file.size(), QSize(1200, 600));
  EXPECT_TRUE(Read("piped.png") == file);
  EXPECT_TRUE(Read("dash.png") == file);
  EXPECT_EQ(Read("piped.png").text("Source").toStdString(), "standard input");
}

TEST_F(ChartTest, InputOtherThanFitsCsvIsRefusedNamingTheLine) {
  const std::string header = std::string(lifetimeCsvColumns) + "\n";
  const std::string good = "2000-01-01,single,50,0.5,0.125,10,0\n";
  struct Case {
    std::string input;
    std::string problem;
  };
  const Case cases[] = {
      {"", "standard input is empty, not the CSV of termfit fit"},
      {"date,kind,mtbf_percent,tau,objective,points\n" + good,
       "standard input, line 1: not the header of termfit fit's CSV, " + std::string(lifetimeCsvColumns) +
           "... or date,model,..."},
      {header + good + "2000-01-02,single,50,0.5,0.125,10\n",
       "standard input, line 3: 6 fields where its header has 7"},
      {header + "2000-02-30,single,50,0.5,0.125,10,0\n",
       "standard input, line 2: date: \"2000-02-30\" is not a calendar day"},
      {header + "1961-12-29,single,50,0.5,0.125,10,0\n",
       "standard input, line 2: date: date outside 1962 to 2061: 1961-12-29"},
      {header + "2000-01-03,cubic,50,0.5,0.125,10,0\n", "standard input, line 2: kind \"cubic\" is no lifetime kind"},
      {header + "2000-01-03,single,101,0.5,0.125,10,0\n",
       "standard input, line 2: mtbf_percent \"101\" is no whole percentage from 0 to 100"},
      {header + "2000-01-03,single,50,half,0.125,10,0\n", "standard input, line 2: tau \"half\" is no number"},
      {header + "2000-01-03,single,50,0.5,,10,0\n", "standard input, line 2: objective \"\" is no number"},
      {header + "2000-01-03,single,50,0.5,0.125,12,0\n",
       "standard input, line 2: points \"12\" is no count of points from 1 to 11"},
      {header + "2000-01-03,single,50,0.5,0.125,10,2\n", "standard input, line 2: at_bound \"2\" is neither 0 nor 1"},
      {header + good + "\n", "standard input, line 3: 1 field where its header has 7"},
      {header, "standard input holds no fit of the kinds and days chosen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const CommandOutcome chart = Chart({"--out", "chart.png"}, c.input);
    EXPECT_EQ(chart.status, 1);
    EXPECT_EQ(chart.err, "termfit chart: " + c.problem + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "chart.png"));
  }
  const CommandOutcome missing = Chart({"absent.csv", "--out", "chart.png"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "termfit chart: cannot open \"absent.csv\": No such file or directory\n");
  std::filesystem::create_directory(dir_.Path() / "folder.csv");
  const CommandOutcome folder = Chart({"folder.csv", "--out", "chart.png"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "termfit chart: \"folder.csv\" is a directory, not a regular file\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "chart.png"));
}

TEST_F(ChartTest, BadArgumentsGiveTheUsage) {
  const std::string usage =
      "usage: termfit chart --out FILE [--force] [--size WxH] [--dpi N]\n"
      "                     [--column NAME] [--kinds KIND,...] [--data FILE]\n"
      "                     [--terms M,M...] [--spread L-S,...] [--inversions]\n"
      "                     [--surface] [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
      "                     [--every PERIOD] [--title TEXT] [--y-range LOW,HIGH]\n"
      "                     [FITS.csv | -]\n";
  struct Case {
    Lines args;
    std::string problem;
  };
  const Case cases[] = {
      {{"fits.csv"}, "missing --out FILE"},
      {{"fits.csv", "more.csv", "--out", "chart.png"}, "unexpected \"more.csv\""},
      {{"fits.csv", "--out", "chart.png", "--size", "199x300"},
       "--size: \"199x300\" is not WIDTHxHEIGHT with each side from 200 to 10000"},
      {{"fits.csv", "--out", "chart.png", "--size", "800"},
       "--size: \"800\" is not WIDTHxHEIGHT with each side from 200 to 10000"},
      {{"fits.csv", "--out", "chart.png", "--size", "800x10001"},
       "--size: \"800x10001\" is not WIDTHxHEIGHT with each side from 200 to 10000"},
      {{"fits.csv", "--out", "chart.png", "--kinds", "single,cubic"}, "--kinds: unknown kind \"cubic\""},
      {{"fits.csv", "--out", "chart.png", "--from", "2000-02-30"}, "--from: \"2000-02-30\" is not a calendar day"},
      {{"fits.csv", "--out", "chart.png", "--from", "2000-01-09", "--to", "2000-01-01"},
       "--from 2000-01-09 is after --to 2000-01-01"},
      {{"fits.csv", "--out", "chart"}, "--out \"chart\" has no suffix naming an image format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome chart = Chart(c.args);
    EXPECT_EQ(chart.status, 2);
    // The first line; that of a refused --out goes on with the formats Qt writes.
    const std::string first = FirstLine(chart.err);
    const std::string expected = "termfit chart: " + c.problem;
    EXPECT_TRUE(first == expected || first.starts_with(expected + " (")) << first;
    EXPECT_EQ(chart.err.substr(chart.err.size() - usage.size()), usage);
  }
  const CommandOutcome unknown = Chart({"fits.csv", "--out", "chart.xyz"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--out \"chart.xyz\" has the suffix \"xyz\", no image format Qt writes (svg, pdf, bmp, "),
            std::string::npos)
      << unknown.err;
  const CommandOutcome help = Chart({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, usage.size()), usage);
}

TEST_F(ChartTest, AnExistingOutputIsReplacedOnlyWithForce) {
  dir_.Write("chart.png", "old chart");
  const CommandOutcome refused = Chart({"fits.csv", "--out", "chart.png"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "termfit chart: \"chart.png\" exists already; give --force to replace it\n");
  EXPECT_EQ(ReadFile(dir_.Path() / "chart.png"), "old chart");
  EXPECT_EQ(Chart({"fits.csv", "--out", "chart.png", "--force"}).status, 0);
  EXPECT_FALSE(Read("chart.png").isNull());
}

// True when the line of `colour` passes the pixel (x, y) or one next to it.
bool Passes(const QImage& image, int x, int y, QRgb colour) {
  return CountTinted(image, colour, x - 1, y - 1, x + 1, y + 1) > 0;
}

TEST_F(ChartTest, AnyColumnOfEitherCsvByItsHeader) {
  // Lifetime rows with the fit-quality columns, and model rows whose columns
  // stand elsewhere; b3 empty for nelson-siegel.
  dir_.Write("quality.csv",
             "date,kind,mtbf_percent,tau,objective,points,at_bound,rmse_bp,max_abs_bp\n"
             "2000-01-01,single,50,0.5,0.125,10,0,10,20\n"
             "2000-01-09,single,50,0.5,0.125,10,1,30,40\n");
  dir_.Write("models.csv",
             "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound\n"
             "2000-01-01,nelson-siegel,5,-2,1,,1.5,,4,8,10,0\n"
             "2000-01-01,svensson,5,-2,1,0.5,1.5,3,2,5,10,0\n"
             "2000-01-09,nelson-siegel,6,-2,1,,1.5,,4,8,10,1\n"
             "2000-01-09,svensson,7,-2,1,0.5,1.5,3,2,5,10,0\n");
  const CommandOutcome rmse = Chart({"quality.csv", "--column", "rmse_bp", "--out", "rmse.png"});
  ASSERT_EQ(rmse.status, 0) << rmse.err;
  const QImage quality = Read("rmse.png");
  EXPECT_EQ(quality.text("Title").toStdString(),
            "Fitted rmse_bp, root mean square error in basis points, 2000-01-01 to 2000-01-09");
  // The value axis of 10 to 30 basis points: the line rises corner to corner.
  const Frame frame = PlotFrameOf(quality);
  EXPECT_TRUE(Passes(quality, frame.X(0.5), frame.Y(0.5), singleColour));
  EXPECT_TRUE(Passes(quality, frame.X(0.25), frame.Y(0.25), singleColour));

  const CommandOutcome b0 = Chart({"models.csv", "--column", "b0", "--out", "b0.png"});
  ASSERT_EQ(b0.status, 0) << b0.err;
  const QImage betas = Read("b0.png");
  const Frame modelFrame = PlotFrameOf(betas);
  // b0 from 5 to 7 on an axis of 5 to 7: svensson (black) corner to corner,
  // nelson-siegel (sky blue) to the middle.
  EXPECT_TRUE(Passes(betas, modelFrame.X(0.5), modelFrame.Y(0.5), 0x000000));
  EXPECT_TRUE(Passes(betas, modelFrame.X(0.5), modelFrame.Y(0.25), 0x56B4E9));
  // (Every row of each model has the same decay times, as with fit --tau.)
  EXPECT_EQ(betas.text("Title").toStdString(),
            "Fitted b0, the level in %, nelson-siegel with its decay fixed at 1.5 years, svensson with its decays "
            "fixed at 1.5 and 3 years, 2000-01-01 to 2000-01-09");

  // b3 is empty for nelson-siegel: only svensson is drawn.
  ASSERT_EQ(Chart({"models.csv", "--column", "b3", "--out", "b3.png"}).status, 0);
  EXPECT_EQ(CountColour(Read("b3.png"), 0x56B4E9, 0, 599), 0);
  // Fits of nelson-siegel alone hold fits but no b3.
  dir_.Write("ns.csv",
             "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound\n"
             "2000-01-01,nelson-siegel,5,-2,1,,1.5,,4,8,10,0\n");
  const CommandOutcome noB3 = Chart({"ns.csv", "--column", "b3", "--out", "ns.png"});
  EXPECT_EQ(noB3.status, 1);
  EXPECT_EQ(noB3.err, "termfit chart: \"ns.csv\" holds no value of b3 in the fits of the kinds and days chosen\n");

  const CommandOutcome missing = Chart({"models.csv", "--column", "tau", "--out", "tau.png"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "termfit chart: \"models.csv\", line 1: no numeric column \"tau\" in its header\n");
  dir_.Write("bad.csv",
             "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound\n"
             "2000-01-01,cubic,5,-2,1,,1.5,,4,8,10,0\n"
             "2000-01-01,svensson,5,-2,1,,1.5,x,4,8,10,0\n");
  EXPECT_EQ(Chart({"bad.csv", "--column", "b0", "--out", "bad.png"}).err,
            "termfit chart: \"bad.csv\", line 2: model \"cubic\" is no curve model\n");
}

TEST_F(ChartTest, TheSeriesColumnsOfFitAreDrawnByTheirNames) {
  // The bootstrap without a model (none, in blue) and svensson's series, a
  // value empty where no discount factor priced the day's bonds.
  dir_.Write("none.csv",
             "date,model,points,zero_10y,discount_0.5y\n"
             "2000-01-01,none,11,3,0.98\n"
             "2000-01-05,none,11,,\n"
             "2000-01-09,none,11,5,0.97\n");
  const CommandOutcome zero = Chart({"none.csv", "--column", "zero_10y", "--out", "zero.png"});
  ASSERT_EQ(zero.status, 0) << zero.err;
  const QImage image = Read("zero.png");
  EXPECT_EQ(image.text("Title").toStdString(),
            "Fitted zero_10y, the zero-coupon yield at 10 years in %, 2000-01-01 to 2000-01-09");
  const Frame frame = PlotFrameOf(image);
  EXPECT_TRUE(Passes(image, frame.X(0.5), frame.Y(0.5), PaletteColour(Palette::blue)));
  const CommandOutcome discount = Chart({"none.csv", "--column", "discount_0.5y", "--out", "discount.png"});
  ASSERT_EQ(discount.status, 0) << discount.err;
  EXPECT_EQ(Read("discount.png").text("Title").toStdString(),
            "Fitted discount_0.5y, the discount factor at 0.5 years, 2000-01-01 to 2000-01-09");
  dir_.Write("svensson.csv",
             "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound,forward1y_1y\n"
             "2000-01-01,svensson,5,-2,1,0.5,1.5,3,2,5,10,0,4\n"
             "2000-01-09,svensson,7,-2,1,0.5,1.5,3,2,5,10,0,x\n");
  EXPECT_EQ(Chart({"svensson.csv", "--column", "forward1y_1y", "--out", "f.png"}).err,
            "termfit chart: \"svensson.csv\", line 3: forward1y_1y \"x\" is no number\n");
}

TEST_F(ChartTest, EveryPeriodDrawsItsMeanAndItsRange) {
  // Two months: January at 20 and 40 (mean 30), February at 60 and 80.
  dir_.Write("months.csv", std::string(lifetimeCsvColumns) +
                               "\n"
                               "2000-01-01,single,20,0.2,0.1,10,0\n"
                               "2000-01-31,single,40,0.4,0.1,10,0\n"
                               "2000-02-01,single,60,0.6,0.1,10,0\n"
                               "2000-02-29,single,80,0.8,0.1,10,0\n");
  const CommandOutcome chart = Chart({"months.csv", "--every", "month", "--out", "months.png"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("months.png");
  EXPECT_EQ(image.text("Title").toStdString(),
            "Fitted MTBF in % of 360 months, 2000-01-01 to 2000-02-29, monthly means");
  const Frame frame = PlotFrameOf(image);
  // January's mean at its middle (day 15 of 59), February's at day 45.
  EXPECT_TRUE(Passes(image, frame.X(15.0 / 59), frame.Y(0.30), singleColour));
  EXPECT_TRUE(Passes(image, frame.X(45.0 / 59), frame.Y(0.70), singleColour));
  // The band between them: halfway, from 40 to 60 % round the line's 50 %,
  // light blue at 43 % but not at 37 % (white, or the grey of a grid line).
  const QRgb band = image.pixel(frame.X(30.0 / 59), frame.Y(0.43));
  EXPECT_TRUE(qBlue(band) > qRed(band) + 20 && qRed(band) > 150) << std::hex << band;
  const QRgb outside = image.pixel(frame.X(30.0 / 59), frame.Y(0.37));
  EXPECT_TRUE(qBlue(outside) == qRed(outside) && qRed(outside) >= 0xDD) << std::hex << outside;

  const CommandOutcome bad = Chart({"months.csv", "--every", "fortnight", "--out", "x.png"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(FirstLine(bad.err), "termfit chart: --every takes day, week, month, quarter or year, not \"fortnight\"");
}

// Three days of the data file: 24 months 2.00, none, 6.00; 120 months 4.00,
// 4.50, 5.00. (The first column, the 1-month rate, is not read.)
const std::string rates = TermFile({
    "200111.05   ND ND ND ND 2.00 ND ND ND 4.00 ND ND ND",
    "200111.06   ND ND ND ND ND ND ND ND 4.50 ND ND ND",
    "200111.07   ND ND ND ND 6.00 ND ND ND 5.00 ND ND ND",
});

TEST_F(ChartTest, RatesOfTermsLeaveGapsForMissingDays) {
  dir_.Write("termdata.txt", rates);
  const CommandOutcome chart = Chart({"--terms", "24,120", "--out", "terms.png"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(chart.err, "");
  const QImage image = Read("terms.png");
  EXPECT_EQ(image.text("Title").toStdString(), "Yields at 2y and 10y, 2001-11-05 to 2001-11-07");
  // The value axis runs from 2 to 6 %: 120 months from 4 % through 4.5 % to 5 %.
  const Frame frame = PlotFrameOf(image);
  const QRgb first = SeriesColour(0);
  const QRgb second = SeriesColour(1);
  EXPECT_TRUE(Passes(image, frame.X(0.5), frame.Y(0.625), second));
  EXPECT_TRUE(Passes(image, frame.X(0.25), frame.Y(0.5625), second));
  // 24 months has no rate on the middle day: no line from 2 % to 6 %
  // through 4 % there, nor down to 0; its two days stand as dots.
  EXPECT_EQ(CountTinted(image, first, frame.X(0.1), frame.box.top() + 5, frame.X(0.9), frame.box.bottom() - 5), 0);
  EXPECT_TRUE(Passes(image, frame.X(0) + 1, frame.Y(0), first));
  EXPECT_TRUE(Passes(image, frame.X(1) - 1, frame.Y(1), first));
  EXPECT_EQ(image.text("Source").toStdString(), "\"termdata.txt\"");
}

TEST_F(ChartTest, TheOneMonthRateIsDrawnWhereTheFileHasIt) {
  dir_.Write("termdata.txt", TermFile({
                                 "200111.05   2.00 ND ND ND 2.00 ND ND ND 4.00 ND ND ND",
                                 "200111.06   ND ND ND ND ND ND ND ND 4.50 ND ND ND",
                                 "200111.07   6.00 ND ND ND 6.00 ND ND ND 5.00 ND ND ND",
                             }));
  const CommandOutcome chart = Chart({"--terms", "1,120", "--out", "terms.png"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("terms.png");
  EXPECT_EQ(image.text("Title").toStdString(), "Yields at 1m and 10y, 2001-11-05 to 2001-11-07");
  // The 1-month rate from 2 % to 6 %, a gap on the middle day; 120 months as before.
  const Frame frame = PlotFrameOf(image);
  EXPECT_TRUE(Passes(image, frame.X(0) + 1, frame.Y(0), SeriesColour(0)));
  EXPECT_TRUE(Passes(image, frame.X(1) - 1, frame.Y(1), SeriesColour(0)));
  EXPECT_TRUE(Passes(image, frame.X(0.5), frame.Y(0.625), SeriesColour(1)));
}

// A character 26 ends the data where it stands (the last day is left out),
// which a line says, naming the file as every message names one.
TEST_F(ChartTest, ACharacter26EndsTheRatesAndIsNoted) {
  std::string cut = rates;
  cut.insert(cut.find("200111.07"), "\x1A");
  dir_.Write("a\"b.txt", cut);
  const CommandOutcome chart = Chart({"--data", "a\"b.txt", "--terms", "120", "--out", "cut.png"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(chart.err, "termfit chart: \"a\\\"b.txt\": the data ends at a character 26 in line 44\n");
  EXPECT_EQ(Read("cut.png").text("Title").toStdString(), "Yields at 10y, 2001-11-05 to 2001-11-06");
}

// A line too long for the reader is the reason of its day, which stands as
// a gap in every line, and the reading goes on: the days around it are
// drawn. A long line of no day is passed over.
TEST_F(ChartTest, ALineTooLongIsTheReasonOfItsDay) {
  const std::string overLong(std::size_t{1} << 20, ' ');
  dir_.Write("termdata.txt", TermFile({
                                 "200111.05   ND ND ND ND 2.00 ND ND ND 4.00 ND ND ND",
                                 "200111.06   ND ND ND ND 3.00 ND ND ND 4.50 ND ND ND" + overLong,
                                 "garbage" + overLong,
                                 "200111.07   ND ND ND ND 6.00 ND ND ND 5.00 ND ND ND",
                             }));
  const CommandOutcome chart = Chart({"--terms", "24,120", "--out", "long.png"});
  EXPECT_EQ(chart.status, 0);
  EXPECT_EQ(chart.err, "termfit chart: 2001-11-06: \"termdata.txt\", line 43 is longer than 1048576 bytes\n");
  const QImage image = Read("long.png");
  EXPECT_EQ(image.text("Title").toStdString(), "Yields at 2y and 10y, 2001-11-05 to 2001-11-07");
  // On an axis of 2 to 6 %: 24 months at 2 and 6 %, 120 months at 4 and 5 %,
  // each day a dot with nothing between them.
  const Frame frame = PlotFrameOf(image);
  for (const QRgb colour : {SeriesColour(0), SeriesColour(1)})
    EXPECT_EQ(CountTinted(image, colour, frame.X(0.1), frame.box.top() + 5, frame.X(0.9), frame.box.bottom() - 5), 0);
  EXPECT_TRUE(Passes(image, frame.X(0) + 1, frame.Y(0), SeriesColour(0)));
  EXPECT_TRUE(Passes(image, frame.X(1) - 1, frame.Y(1), SeriesColour(0)));
  EXPECT_TRUE(Passes(image, frame.X(0) + 1, frame.Y(0.5), SeriesColour(1)));
  EXPECT_TRUE(Passes(image, frame.X(1) - 1, frame.Y(0.75), SeriesColour(1)));
}

// A data line whose numbers cannot be read is the reason of its day, named
// with its file and line as fit names it.
TEST_F(ChartTest, ADayThatCannotBeReadIsNamedAsFitNamesIt) {
  struct Case {
    std::string piece;
    std::string problem;
  };
  const Case cases[] = {
      {"1e999", "floating-point overflow: 10^999 for \"1e999\""},
      {"1e-320", "floating-point underflow: 10^-320 for \"1e-320\""},
      {"99999999999", "\"99999999999\" holds a digit run beyond the 32-bit range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    dir_.Write("termdata.txt", TermFile({
                                   "200111.05   ND ND ND ND 2.00 ND ND ND 4.00 ND ND ND",
                                   "200111.06   ND ND ND ND 3.00 ND ND ND " + c.piece + " ND ND ND",
                                   "200111.07   ND ND ND ND 6.00 ND ND ND 5.00 ND ND ND",
                               }));
    const std::string where = " (in \"termdata.txt\", line 200111.06)\n";
    const CommandOutcome chart = Chart({"--terms", "24,120", "--out", "day.png", "--force"});
    EXPECT_EQ(chart.status, 0);
    EXPECT_EQ(chart.err, "termfit chart: 2001-11-06: " + c.problem + where);
    const CommandOutcome fit = RunCommand(fitCommand, {"2001-11-06"});
    EXPECT_EQ(fit.err, "termfit fit: 2001-11-06: " + c.problem + where);
  }
}

TEST_F(ChartTest, SpreadsHaveAZeroLine) {
  dir_.Write("rates.txt", rates);
  const CommandOutcome chart =
      Chart({"--data", "rates.txt", "--spread", "120-24", "--out", "spread.png", "--from", "2001-11-01"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("spread.png");
  // The axis and the title begin on the spread's first day, not on --from.
  EXPECT_EQ(image.text("Title").toStdString(), "Spreads of 10y \u2212 2y, 2001-11-05 to 2001-11-07");
  // Spreads of 2 and -1 points on an axis of -1 to 2: the zero line, grey,
  // at a third of the height, across the frame.
  const Frame frame = PlotFrameOf(image);
  const int zero = frame.Y(1.0 / 3);
  for (const double share : {0.2, 0.5, 0.8}) EXPECT_EQ(image.pixel(frame.X(share), zero) & 0xFFFFFF, 0x808080u);
  EXPECT_TRUE(Passes(image, frame.X(0) + 1, frame.Y(1), SeriesColour(0)));
  EXPECT_TRUE(Passes(image, frame.X(1) - 1, frame.Y(0), SeriesColour(0)));

  struct Case {
    Lines args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--spread", "120-120", "--out", "x.png"},
       "--spread takes LONG-SHORT, two different terms in months (1, 3, 6, 12, 24, 36, 60, 84, 120, 240 or 360), not "
       "\"120-120\""},
      {{"--terms", "24,100", "--out", "x.png"},
       "--terms takes terms in months, 1, 3, 6, 12, 24, 36, 60, 84, 120, 240 or 360, not \"100\""},
      {{"--terms", "24", "--spread", "120-24", "--out", "x.png"},
       "--terms, --spread and --surface draw on axes of their own: give one of them"},
      {{"--data", "rates.txt", "--out", "x.png"}, "--data FILE needs --terms, --spread or --surface"},
      {{"fits.csv", "--terms", "24", "--out", "x.png"}, "--terms and --spread read the data file, not a CSV"},
      {{"fits.csv", "--surface", "--data", "rates.txt", "--out", "x.png"},
       "--surface draws FITS.csv or the data file of --data, not both"},
      {{"fits.csv", "--surface", "--column", "b0", "--out", "x.png"},
       "--surface draws the residual columns of FITS.csv, not --column or --kinds"},
      {{"--terms", "24", "--column", "b0", "--out", "x.png"},
       "--column and --kinds choose from fit's CSV, not from the data file"},
      {{"--terms", "24,120,24", "--out", "x.png"}, "--terms names \"24\" twice"},
      {{"--spread", "120-24,60-3,120-24", "--out", "x.png"}, "--spread names \"120-24\" twice"},
      {{"--terms", "24", "--y-range", "5", "--out", "x.png"},
       "--y-range takes LOW,HIGH, two numbers, the low under the high, not \"5\""},
      {{"--terms", "24", "--y-range", "5,1", "--out", "x.png"},
       "--y-range takes LOW,HIGH, two numbers, the low under the high, not \"5,1\""},
      {{"--terms", "24", "--y-range", "1,nan", "--out", "x.png"},
       "--y-range takes LOW,HIGH, two numbers, the low under the high, not \"1,nan\""},
      {{"--terms", "24", "--y-range", "-1e308,1e308", "--out", "x.png"},
       "--y-range \"-1e308,1e308\" lies beyond -1e300 to 1e300, the values a chart can draw"},
      {{"--surface", "--y-range", "1,5", "--out", "x.png"}, "--y-range goes with lines, not with --surface"},
      {{"--terms", "24", "--every", "fortnight", "--out", "x.png"},
       "--every takes day, week, month, quarter or year, not \"fortnight\""},
      {{"--terms", "24", "--dpi", "300", "--out", "x.svg"}, "--dpi is for raster images; svg is resolution-free"},
      {{"--terms", "24", "--dpi", "300", "--out", "x.pdf"}, "--dpi is for raster images; pdf is resolution-free"},
      {{"--terms", "24", "--dpi", "20", "--out", "x.png"}, "--dpi: \"20\" is not a whole number from 24 to 2400"},
      // Figures too big to draw: past the painter's reach a side, past 1 GiB in all.
      {{"--terms", "24", "--size", "10000x10000", "--dpi", "2400", "--out", "x.png"},
       "--size \"10000x10000\" at --dpi 2400 is 250000 x 250000 pixels; a raster figure has at most 32767 a side "
       "and 268435456 in all"},
      {{"--terms", "24", "--size", "100x50in", "--dpi", "400", "--out", "x.png"},
       "--size \"100x50in\" at --dpi 400 is 40000 x 20000 pixels; a raster figure has at most 32767 a side and "
       "268435456 in all"},
      {{"--terms", "24", "--size", "9000x8000", "--dpi", "192", "--out", "x.png"},
       "--size \"9000x8000\" at --dpi 192 is 18000 x 16000 pixels; a raster figure has at most 32767 a side and "
       "268435456 in all"},
      {{"--terms", "24", "--dpi", "2400", "--out", "x.png"},
       "the default size 1200x600 at --dpi 2400 is 30000 x 15000 pixels; a raster figure has at most 32767 a side "
       "and 268435456 in all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const CommandOutcome refused = Chart(c.args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(FirstLine(refused.err), "termfit chart: " + c.problem);
  }
  const CommandOutcome none = Chart({"--data", "rates.txt", "--terms", "3", "--out", "x.png"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "termfit chart: \"rates.txt\" holds no rate of 3m on the days chosen\n");
}

// --inversions shades each episode of the spread from half a day before
// its first day to half a day after its last, across the plot area, behind
// the line; anything but one spread is refused.
TEST_F(ChartTest, InversionsShadeTheEpisodes) {
  dir_.Write("termdata.txt", TermFile({
                                 "200111.05   ND ND ND ND 4.00 ND ND ND 5.00 ND ND ND",
                                 "200111.06   ND ND ND ND 5.00 ND ND ND 4.00 ND ND ND",
                                 "200111.07   ND ND ND ND 5.00 ND ND ND 4.00 ND ND ND",
                                 "200111.08   ND ND ND ND 4.00 ND ND ND 5.00 ND ND ND",
                                 "200111.09   ND ND ND ND 4.00 ND ND ND 5.00 ND ND ND",
                             }));
  const CommandOutcome chart = Chart({"--spread", "120-24", "--inversions", "--out", "shaded.png"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("shaded.png");
  const Frame frame = PlotFrameOf(image);
  // The days stand at shares 0, 0.25, ... 1 of the axis: the episode of the
  // 6th and the 7th spans 0.125 to 0.625.
  const auto shadedIn = [&](const QImage& picture, double share) {
    int count = 0;
    for (int y = frame.box.top() + 1; y < frame.box.bottom(); ++y)
      count += (picture.pixel(frame.X(share), y) & 0xFFFFFF) == (shadeColour & 0xFFFFFF);
    return count;
  };
  const auto shaded = [&](double share) { return shadedIn(image, share); };
  const int height = frame.box.bottom() - frame.box.top() - 1;
  for (const double inside : {0.15, 0.375, 0.6}) EXPECT_GT(shaded(inside), height * 8 / 10) << inside;
  for (const double outside : {0.05, 0.1, 0.65, 0.9}) EXPECT_EQ(shaded(outside), 0) << outside;
  EXPECT_TRUE(Passes(image, frame.X(0.375), frame.Y(0), SeriesColour(0)));

  const CommandOutcome plain = Chart({"--spread", "120-24", "--out", "plain.png"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(shadedIn(ReadRgb(dir_.Path() / "plain.png"), 0.375), 0);
  for (const Lines& args :
       {Lines{"--inversions", "--out", "x.png"}, Lines{"--terms", "24", "--inversions", "--out", "x.png"},
        Lines{"--spread", "120-24,60-24", "--inversions", "--out", "x.png"}}) {
    const CommandOutcome refused = Chart(args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(FirstLine(refused.err), "termfit chart: --inversions shades the episodes of one --spread");
  }
}

TEST_F(ChartTest, VectorPicturesHoldTheSameChart) {
  for (const char* name : {"chart.svg", "chart.pdf"}) {
    SCOPED_TRACE(name);
    const CommandOutcome chart = Chart({"fits.csv", "--out", name, "--size", "456x356"});
    ASSERT_EQ(chart.status, 0) << chart.err;
  }
  const std::string svg = ReadFile(dir_.Path() / "chart.svg");
  EXPECT_NE(svg.find("<title>Fitted MTBF in % of 360 months, 2000-01-01 to 2000-01-09</title>"), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 456 356\""), std::string::npos);
  EXPECT_TRUE(ReadFile(dir_.Path() / "chart.pdf").starts_with("%PDF-"));
}

// A first line past the bound on standard input ends the reading with its
// message at once, though the line never ends: the writer, whose input
// would last for 256 MiB, finds the pipe closed long before.
TEST_F(ChartTest, AnEndlessFirstLineOnStandardInputEndsTheRead) {
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  constexpr std::size_t endless = std::size_t{256} << 20;
  std::size_t written = 0;
  std::thread writer([&] {
    const std::string zeros(64 * 1024, '\0');
    while (written < endless) {
      const ssize_t got = ::write(ends[1], zeros.data(), zeros.size());
      if (got <= 0) break;  // the chart stopped reading
      written += static_cast<std::size_t>(got);
    }
    ::close(ends[1]);
  });
  std::ostringstream out;
  std::ostringstream err;
  const int status = chartCommand.Run({"--out", "zero.png"}, {ends[0], out, err});
  ::close(ends[0]);
  writer.join();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "termfit chart: standard input, line 1 is longer than 1048576 bytes\n");
  EXPECT_LT(written, endless / 4);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "zero.png"));
}

// Values a chart cannot draw, beyond the range its axis can take or below
// zero where a column cannot be, are refused with the column, the line and
// the value named, and at once: the axis is never looked for.
TEST_F(ChartTest, ValuesThatCannotBeDrawnAreRefusedNamingThem) {
  const std::string header = "date,kind,mtbf_percent,tau,objective,points,at_bound,rmse_bp,max_abs_bp\n";
  const std::string models = "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound\n";
  const std::string beyond = " lies beyond -1e300 to 1e300, the values a chart can draw";
  struct Case {
    std::string column;
    std::string input;
    std::string problem;
  };
  const Case cases[] = {
      {"rmse_bp", header + "2001-01-02,single,99,0.5,0.6,10,1,1e308,110\n",
       "standard input, line 2: rmse_bp \"1e308\"" + beyond},
      {"rmse_bp", header + "2001-01-02,single,99,0.5,0.6,10,1,-1e308,110\n2001-01-03,single,99,0.5,0.6,10,1,1e308,1\n",
       "standard input, line 2: rmse_bp \"-1e308\"" + beyond},
      {"objective", header + "2001-01-02,single,99,0.5,1.5e300,10,1,1,110\n",
       "standard input, line 2: objective \"1.5e300\"" + beyond},
      {"b0", models + "2001-01-02,nelson-siegel,-1.7976931348623157e308,1,1,,2,,1,1,10,0\n",
       "standard input, line 2: b0 \"-1.7976931348623157e308\"" + beyond},
      {"rmse_bp", header + "2001-01-02,single,99,0.5,0.6,10,1,-3,110\n",
       "standard input, line 2: rmse_bp \"-3\" cannot be negative"},
      {"mtbf_percent", header + "2001-01-02,single,99,-0.5,0.6,10,1,3,110\n",
       "standard input, line 2: tau \"-0.5\" cannot be negative"},
      {"b0", models + "2001-01-02,svensson,5,1,1,1,2,-4,1,1,10,0\n",
       "standard input, line 2: t2 \"-4\" cannot be negative"},
      {"b0", models + "2001-01-02,nelson-siegel,5,1,1,,2,,1,-1e-9,10,0\n",
       "standard input, line 2: max_abs_bp \"-1e-9\" cannot be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const CommandOutcome chart = Chart({"--column", c.column, "--out", "chart.png"}, c.input);
    EXPECT_EQ(chart.status, 1);
    EXPECT_EQ(chart.err, "termfit chart: " + c.problem + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "chart.png"));
  }
  // Negative values stand where a column may hold them.
  const CommandOutcome level =
      Chart({"--column", "b0", "--out", "level.png"}, models + "2001-01-02,nelson-siegel,-0.5,-1,-1,,2,,1,1,10,0\n");
  EXPECT_EQ(level.status, 0) << level.err;
}

// The form a spreadsheet saves, lines that end in CR LF and a UTF-8 byte
// order mark before the header, is read as import reads it: the chart is
// that of the plain CSV.
TEST_F(ChartTest, ASpreadsheetsCsvIsReadAsImportReadsIt) {
  const auto crlf = [](std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
    return text;
  };
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {{"crlf.png", crlf(fits)}, {"bom.png", bom + fits}, {"both.png", bom + crlf(fits)}};
  ASSERT_EQ(Chart({"fits.csv", "--out", "plain.png"}).status, 0);
  const QImage plain = Read("plain.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandOutcome chart = Chart({"--out", c.name}, c.input);
    ASSERT_EQ(chart.status, 0) << chart.err;
    EXPECT_TRUE(Read(c.name) == plain);
  }
}

// True when `text` holds a control character, C0, DEL or C1 (as UTF-8),
// besides the line feeds of `allowed`.
bool HoldsControl(std::string_view text, std::string_view allowed = "") {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (allowed.find(text[i]) != std::string_view::npos) continue;
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

// The problems of an SVG as an XML parser finds them; "" when it parses.
std::string XmlProblem(const std::string& svg) {
  QXmlStreamReader xml(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  while (!xml.atEnd()) xml.readNext();
  return xml.hasError() ? xml.errorString().toStdString() : "";
}

// Outside text (a column's name from the CSV's header, a file's name) that
// holds escape sequences, a C1 control or XML's own characters reaches
// neither the terminal nor a picture's texts as it stands: messages quote
// it, an SVG holds it escaped and parses, a PNG's text chunks hold no
// control character.
TEST_F(ChartTest, OutsideTextReachesNoTerminalOrPictureRaw) {
  const std::string hostile =
      "x\033]0;PWNED\007\033[2J\xC2\x9B"
      "2J\r<&>";
  const std::string header = std::string(lifetimeCsvColumns) + "," + hostile + "\n";
  const CommandOutcome refused = Chart({"--out", "x.png"}, header + "2000-01-01,single,50,0.5,0.125,10,0,abc\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "termfit chart: standard input, line 2: "
            "\"x\\x1B]0;PWNED\\x07\\x1B[2J\\xC2\\x9B2J\\x0D<&>\" \"abc\" is no number\n");
  EXPECT_FALSE(HoldsControl(refused.err, "\n"));

  const std::string column = "y\033[2J<&>";
  dir_.Write("hostile.csv", std::string(lifetimeCsvColumns) + "," + column +
                                "\n2000-01-01,single,50,0.5,0.125,10,0,1\n" +
                                "2000-01-02,single,50,0.5,0.125,10,0,2\n");
  for (const char* name : {"column.svg", "column.png", "column.pdf"}) {
    SCOPED_TRACE(name);
    const CommandOutcome chart = Chart({"hostile.csv", "--column", column, "--out", name});
    ASSERT_EQ(chart.status, 0) << chart.err;
  }
  const std::string svg = ReadFile(dir_.Path() / "column.svg");
  EXPECT_EQ(XmlProblem(svg), "");
  EXPECT_NE(svg.find("<title>Fitted y\\x1B[2J&lt;&amp;&gt;, 2000-01-01 to 2000-01-02</title>"), std::string::npos);
  const QImage png = Read("column.png");
  EXPECT_EQ(png.text("Title").toStdString(), "Fitted y\\x1B[2J<&>, 2000-01-01 to 2000-01-02");

  const std::string file = "a<b&c\033[2J.txt";
  dir_.Write(file, rates);
  for (const char* name : {"rates.svg", "rates.png"}) {
    SCOPED_TRACE(name);
    const CommandOutcome chart = Chart({"--data", file, "--terms", "24", "--out", name});
    ASSERT_EQ(chart.status, 0) << chart.err;
  }
  EXPECT_EQ(XmlProblem(ReadFile(dir_.Path() / "rates.svg")), "");
  const QImage rateImage = Read("rates.png");
  for (const QString& key : rateImage.textKeys()) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_FALSE(HoldsControl(rateImage.text(key).toStdString()));
  }
  EXPECT_EQ(rateImage.text("Source").toStdString(), "\"a<b&c\\x1B[2J.txt\"");
}

// Twenty years of weekdays whose 24-month rate alternates between 2 % and
// 4 % from one day to the next, and whose 120-month rate is 5 %.
std::string ZigzagYears() {
  std::vector<std::string> lines;
  int i = 0;
  for (int day = DaysSinceEpoch({1990, 1, 1}); day <= DaysSinceEpoch({2009, 12, 31}); ++day) {
    if ((day - mondayDay) % 7 >= 5) continue;
    const std::string iso = IsoText(DateOfDaysSinceEpoch(day));
    const std::string key = iso.substr(0, 4) + iso.substr(5, 2) + "." + iso.substr(8, 2);
    const char* rate = i++ % 2 == 0 ? "2.00" : "4.00";
    lines.push_back(key + "   ND ND ND ND " + rate + " ND ND ND 5.00 ND ND ND");
  }
  return TermFile(lines);
}

// Over twenty years a chart draws the means of periods unless --every day
// asks for every day: then the line reaches both 2 % and 4 % all along, one
// point a day, and an SVG holds one path per series.
TEST_F(ChartTest, EveryDayDrawsADailyLineAtAnySpan) {
  dir_.Write("termdata.txt", ZigzagYears());
  struct Case {
    Lines every;
    std::string titleEnd;
    bool daily;
  };
  const Case cases[] = {
      {{}, ", monthly means (chosen for the span)", false},
      {{"--every", "day"}, "2009-12-31", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titleEnd);
    Lines args = {"--terms", "24", "--out", "zigzag.png", "--force", "--y-range", "1,5"};
    args.insert(args.end(), c.every.begin(), c.every.end());
    const CommandOutcome chart = Chart(args);
    ASSERT_EQ(chart.status, 0) << chart.err;
    const QImage image = Read("zigzag.png");
    EXPECT_TRUE(image.text("Title").toStdString().ends_with(c.titleEnd)) << image.text("Title").toStdString();
    // The axis of 1 to 5 %: 2 % at a quarter, 4 % at three quarters, 3 % halfway.
    const Frame frame = PlotFrameOf(image);
    const QRgb line = PaletteColour(Palette::blue);
    int low = 0;
    int high = 0;
    int middle = 0;
    for (double share = 0.05; share < 0.95; share += 0.01) {
      low += Near(image.pixel(frame.X(share), frame.Y(0.25)), line) ? 1 : 0;
      high += Near(image.pixel(frame.X(share), frame.Y(0.75)), line) ? 1 : 0;
      middle += CountTinted(image, line, frame.X(share), frame.Y(0.625), frame.X(share), frame.Y(0.375)) > 0;
    }
    // Every day reaches 2 and 4 %; the means of months stay within 2.5 to 3.5 %.
    EXPECT_EQ(low > 80 && high > 80, c.daily) << low << " " << high;
    EXPECT_EQ(low + high, c.daily ? low + high : 0);
    EXPECT_GT(middle, 80);
  }
  ASSERT_EQ(Chart({"--terms", "24,120", "--every", "day", "--out", "daily.svg"}).status, 0);
  const std::string svg = ReadFile(dir_.Path() / "daily.svg");
  std::size_t paths = 0;
  for (std::size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) ++paths;
  EXPECT_EQ(paths, 2u) << "one path per series";
}

// A period alone, or the part of one that the data cover, still shows its
// range as a band: a box over its days.
TEST_F(ChartTest, APeriodAloneShowsItsBand) {
  dir_.Write("termdata.txt", rates);
  const CommandOutcome chart = Chart({"--terms", "120", "--every", "year", "--out", "year.png"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("year.png");
  const Frame frame = PlotFrameOf(image);
  // 4 to 5 %, mean 4.5 %: the band's light blue fills the plot between them
  // from end to end of the three days.
  const auto bluish = [&](int x, int y) {
    const QRgb p = image.pixel(x, y);
    return qBlue(p) > qRed(p) + 10;
  };
  for (const double share : {0.0, 0.1, 0.9, 1.0}) {
    SCOPED_TRACE(share);
    EXPECT_TRUE(bluish(frame.X(share), frame.Y(0.1)));
    EXPECT_TRUE(bluish(frame.X(share), frame.Y(0.9)));
  }
  EXPECT_EQ(image.text("Title").toStdString(), "Yields at 10y, 2001-11-05 to 2001-11-07, yearly means");
}

// A cell of a surface of eleven rows expected in a colour: `across` (0 to
// 1) the frame's width, at the middle of row `row` from the bottom.
struct SurfaceCell {
  const char* what;
  double across;
  int row;
  QRgb colour;
};

// Each of `cells` in its colour in `image`.
void ExpectCells(const QImage& image, std::initializer_list<SurfaceCell> cells) {
  const QRect box = FrameOf(image);
  for (const SurfaceCell& c : cells) {
    SCOPED_TRACE(c.what);
    const QRgb pixel = image.pixel(box.left() + static_cast<int>(c.across * box.width()),
                                   box.bottom() - static_cast<int>((c.row + 0.5) / 11 * box.height())) &
                       0xFFFFFF;
    EXPECT_EQ(pixel, c.colour & 0xFFFFFF) << std::hex << pixel;
  }
}

// A surface: a column a day, a row a term; each cell the colour of the
// viridis map for its rate over the colour bar's range (here 0 to 10 %), a
// day's missing rate a blank cell.
TEST_F(ChartTest, ASurfaceColoursEachDayAndTermByItsRate) {
  dir_.Write("termdata.txt", TermFile({
                                 "200111.05   0.00 1.00 1.00 1.00 2.00 3.00 4.00 5.00 6.00 ND 7.00 8.00",
                                 "200111.06   1.00 2.00 2.00 2.00 3.00 5.00 6.00 7.00 ND ND 9.00 10.00",
                                 "200111.07   1.00 2.00 2.00 2.00 3.00 4.00 6.00 7.00 8.00 ND 9.00 9.50",
                             }));
  const CommandOutcome chart = Chart({"--surface", "--out", "surface.png", "--size", "600x400"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("surface.png");
  EXPECT_EQ(image.text("Title").toStdString(), "Yield surface, 2001-11-05 to 2001-11-07");
  // Eleven rows, 1 month to 30 years; the middle day's 3 years (row 5) at
  // 5 %, its 10 years (row 8) missing; the first day's 1 month at 0 %.
  ExpectCells(image, {
                         {"3 years on the middle day, 5 %", 0.5, 5, SurfaceColour(0.5)},
                         {"10 years on the middle day, missing", 0.5, 8, 0xFFFFFF},
                         {"1 month on the first day, 0 %", 0.1, 0, SurfaceColour(0)},
                         {"30 years on the middle day, 10 %", 0.5, 10, SurfaceColour(1)},
                         {"7 years on the last day, 7 %", 0.9, 7, SurfaceColour(0.7)},
                     });
  const QRect box = FrameOf(image);
  // The colour bar right of the plot holds the map's ends.
  EXPECT_GT(CountColour(image, SurfaceColour(1) & 0xFFFFFF, box.top(), box.top() + 20), 0);
  EXPECT_EQ(SurfaceColour(0) & 0xFFFFFF, 0x440154u);
  EXPECT_EQ(SurfaceColour(1) & 0xFFFFFF, 0xFDE725u);
}

// The residuals of fit --residuals as a surface: a row a residual column,
// the colour bar from -m to m (m the largest size, here 8 bp) on the
// red-blue map, 0 at its middle, a day without a quote grey; a CSV without
// residual columns, or with the fits of two models, is refused.
TEST_F(ChartTest, TheResidualSurfaceIsCentredOnZero) {
  const std::string header =
      "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound,resid_1m,resid_3m,resid_6m,resid_1y,resid_2y,"
      "resid_3y,resid_5y,resid_7y,resid_10y,resid_20y,resid_30y\n";
  const std::string model = "nelson-siegel,5,-1,1,,2,,1,2,10,0,";
  dir_.Write("resid.csv", header + "2001-11-05," + model + ",0,0,0,0,0,0,0,0,-8,0\n" + "2001-11-06," + model +
                              "1,2,3,4,0,-4,-2,-1,0,8,4\n" + "2001-11-07," + model + "0,0,0,0,0,0,0,0,0,0,0\n");
  const CommandOutcome chart = Chart({"resid.csv", "--surface", "--out", "resid.png", "--size", "600x400"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("resid.png");
  EXPECT_EQ(image.text("Title").toStdString(),
            "Residuals of nelson-siegel, observed less fitted par yield, 2001-11-05 to 2001-11-07");
  ExpectCells(image, {
                         {"1 month on the first day, no quote", 0.1, 0, divergingBlank},
                         {"20 years on the first day, -8 bp", 0.1, 9, DivergingColour(0)},
                         {"20 years on the middle day, 8 bp", 0.5, 9, DivergingColour(1)},
                         {"3 years on the middle day, -4 bp", 0.5, 5, DivergingColour(0.25)},
                         {"2 years on the middle day, 0", 0.5, 4, DivergingColour(0.5)},
                         {"1 month on the middle day, 1 bp", 0.5, 0, DivergingColour(9.0 / 16)},
                     });
  EXPECT_EQ(DivergingColour(0) & 0xFFFFFF, 0x053061u);
  EXPECT_EQ(DivergingColour(0.5) & 0xFFFFFF, 0xF7F7F7u);
  EXPECT_EQ(DivergingColour(1) & 0xFFFFFF, 0x67001Fu);

  const CommandOutcome none = Chart({"fits.csv", "--surface", "--out", "none.png"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "termfit chart: \"fits.csv\", line 1: no residual column resid_1m ... resid_30y in its header (fit "
            "--residuals)\n");
  dir_.Write("two.csv", header + "2001-11-05," + model + ",0,0,0,0,0,0,0,0,-8,0\n" +
                            "2001-11-06,svensson,5,-1,1,0,2,3,1,2,10,0,,0,0,0,0,0,0,0,0,-8,0\n");
  const CommandOutcome two = Chart({"two.csv", "--surface", "--out", "two.png"});
  EXPECT_EQ(two.status, 1);
  EXPECT_EQ(two.err,
            "termfit chart: \"two.csv\" holds fits of nelson-siegel and of svensson; --surface draws the residuals "
            "of one model\n");
}

// A physical size: a PDF's page (to the whole point, as Qt writes it) and an
// SVG's size are what was asked.
TEST_F(ChartTest, APhysicalSizeSetsThePageOfVectorPictures) {
  struct Case {
    const char* size;
    const char* name;
    std::string expected;  // in the file
  };
  const Case cases[] = {
      {"6x4in", "inches.pdf", "/MediaBox [0 0 432.000000 288.000000]"},
      {"160x100mm", "mm.pdf", "/MediaBox [0 0 454.000000 283.000000]"},
      {"6x4in", "inches.svg", "<svg width=\"6in\" height=\"4in\""},
      {"160x100mm", "mm.svg", "<svg width=\"160mm\" height=\"100mm\""},
      {"1200x600", "pixels.pdf", "/MediaBox [0 0 1200.000000 600.000000]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandOutcome chart = Chart({"fits.csv", "--out", c.name, "--size", c.size});
    ASSERT_EQ(chart.status, 0) << chart.err;
    EXPECT_NE(ReadFile(dir_.Path() / c.name).find(c.expected), std::string::npos);
  }
}

// The title of a chart of models' fits says when their decay times were
// fixed: the same on every day.
TEST_F(ChartTest, TheTitleSaysWhenDecaysWereFixed) {
  const std::string header = "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound\n";
  struct Case {
    const char* what;
    std::string rows;
    std::string title;
  };
  const Case cases[] = {
      {"both fixed",
       "2010-01-04,svensson,4.5,-4.5,-4.2,2.4,1.5,8,2.8,6.0,11,0\n"
       "2010-01-05,svensson,4.6,-4.4,-4.4,2.3,1.5,8,2.9,6.2,11,0\n",
       "Fitted b0, the level in %, svensson with its decays fixed at 1.5 and 8 years, 2010-01-04 to 2010-01-05"},
      {"one, of nelson-siegel",
       "2010-01-04,nelson-siegel,4.5,-4.5,-4.2,,2,,2.8,6.0,11,0\n"
       "2010-01-05,nelson-siegel,4.6,-4.4,-4.4,,2,,2.9,6.2,11,0\n",
       "Fitted b0, the level in %, nelson-siegel with its decay fixed at 2 years, 2010-01-04 to 2010-01-05"},
      {"one of a year",
       "2010-01-04,nelson-siegel,4.5,-4.5,-4.2,,1,,2.8,6.0,11,0\n"
       "2010-01-05,nelson-siegel,4.6,-4.4,-4.4,,1,,2.9,6.2,11,0\n",
       "Fitted b0, the level in %, nelson-siegel with its decay fixed at 1 year, 2010-01-04 to 2010-01-05"},
      {"free",
       "2010-01-04,svensson,4.5,-4.5,-4.2,2.4,1.29,11.1,2.8,6.0,11,0\n"
       "2010-01-05,svensson,4.6,-4.4,-4.4,2.3,1.31,10.9,2.9,6.2,11,0\n",
       "Fitted b0, the level in %, 2010-01-04 to 2010-01-05"},
      {"one day tells nothing", "2010-01-04,svensson,4.5,-4.5,-4.2,2.4,1.5,8,2.8,6.0,11,0\n",
       "Fitted b0, the level in %, 2010-01-04 to 2010-01-04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("models.csv", header + c.rows);
    ASSERT_EQ(Chart({"models.csv", "--column", "b0", "--out", "models.png", "--force"}).status, 0);
    EXPECT_EQ(Read("models.png").text("Title").toStdString(), c.title);
  }
  // --title replaces the title made.
  ASSERT_EQ(Chart({"models.csv", "--column", "b0", "--out", "own.png", "--title", "Level"}).status, 0);
  EXPECT_EQ(Read("own.png").text("Title").toStdString(), "Level");
}

}  // namespace
