// termfit chart: known fits land on known pixels of the chart, the legend
// shows the kinds present, the span follows --from and --to, and input that
// is not the CSV of termfit fit is refused with the line named.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ChartCommand.h"
#include "FitCommand.h"
#include "TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// RunChart with `input` as its standard input: a pipe that a thread of its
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
  const int status = RunChart(args, ends[0], out, err);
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

// True when `pixel` is within 24 of `colour` in each channel: an
// antialiased edge may blend a little of the white around it in.
bool Near(QRgb pixel, QRgb colour) {
  return std::abs(qRed(pixel) - qRed(colour)) <= 24 && std::abs(qGreen(pixel) - qGreen(colour)) <= 24 &&
         std::abs(qBlue(pixel) - qBlue(colour)) <= 24;
}

// The pixels of exactly `colour` in the rows `top` to `bottom`.
int CountColour(const QImage& image, QRgb colour, int top, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
  return count;
}

class ChartTest : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("fits.csv", fits); }
  QImage Read(const std::string& name) const {
    const QImage image(QString::fromStdString((dir_.Path() / name).string()));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
  }
  TempWorkDir dir_;
};

// A chart of 456 x 356 pixels has its plot area from x 64 to 432 (368
// pixels for the span) and from y 64 to 316 (252 pixels for 0 to 100 %).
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
      {"single at 50 % (y 316 - 126), on the line between days 0 and 4", 156, 190, singleColour},
      {"single on day 4 of 8 (x 64 + 184)", 248, 190, singleColour},
      {"single on the last day", 431, 190, singleColour},
      {"the lone calibrate fit of day 2 at 99 % (x 64 + 92, y 316 - 249)", 156, 67, calibrateColour},
      {"the lone linear fit of day 6 at 1 % (x 64 + 276, y 316 - 3)", 340, 313, linearColour},
      {"the ring of the linear fit at a bound, 3 pixels above it", 340, 310, linearColour},
      {"nothing 3 pixels above a fit inside the bracket", 248, 187, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Near(image.pixel(c.x, c.y), c.colour)) << std::hex << (image.pixel(c.x, c.y) & 0xFFFFFF);
  }
  // The legend, in the rows between the title and the plot area, shows the
  // kinds present and no other; no pixel anywhere has an absent kind's colour.
  for (const QRgb present : {calibrateColour, singleColour, linearColour})
    EXPECT_GT(CountColour(image, present, 40, 47), 20) << std::hex << present;
  for (const QRgb absent : {uniformColour, quarterCircleColour})
    EXPECT_EQ(CountColour(image, absent, 0, image.height() - 1), 0) << std::hex << absent;
  EXPECT_EQ(image.text("Title").toStdString(), "Fitted MTBF in % of 360 months, 2000-01-01 to 2000-01-09");
  EXPECT_EQ(image.text("Source").toStdString(), "\"fits.csv\"");
}

TEST_F(ChartTest, TheSpanFollowsFromAndToAndTheKindsChosen) {
  // 1999-12-24 to 2000-01-09: 16 days, so 2000-01-05 stands at x 64 + 276.
  const CommandOutcome chart = Chart({"fits.csv", "--out", "chart.png", "--size", "456x356", "--from", "1999-12-24",
                                      "--to", "2000-01-09", "--kinds", "single,linear"});
  ASSERT_EQ(chart.status, 0) << chart.err;
  const QImage image = Read("chart.png");
  EXPECT_TRUE(Near(image.pixel(340, 190), singleColour));
  EXPECT_FALSE(Near(image.pixel(200, 190), singleColour)) << "the line begins at 2000-01-01, x 64 + 184";
  EXPECT_TRUE(Near(image.pixel(64 + 322, 313), linearColour)) << "2000-01-07, day 14 of 16";
  EXPECT_EQ(CountColour(image, calibrateColour, 0, image.height() - 1), 0);
  EXPECT_EQ(image.text("Title").toStdString(), "Fitted MTBF in % of 360 months, 1999-12-24 to 2000-01-09");

  // A span that leaves out the first single fit moves the others.
  ASSERT_EQ(Chart({"fits.csv", "--out", "later.png", "--size", "456x356", "--from", "2000-01-05"}).status, 0);
  const QImage later = Read("later.png");
  EXPECT_TRUE(Near(later.pixel(64, 190), singleColour)) << "2000-01-05 is the first day";
  EXPECT_TRUE(Near(later.pixel(64 + 184, 313), linearColour)) << "2000-01-07, day 2 of 4";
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
  const std::string header = std::string(fitCsvHeader) + "\n";
  const std::string good = "2000-01-01,single,50,0.5,0.125,10,0,12.5,20.25\n";
  struct Case {
    std::string input;
    std::string problem;
  };
  const Case cases[] = {
      {"", "standard input is empty, not the CSV of termfit fit"},
      {"date,kind,mtbf_percent,tau,objective,points\n" + good,
       "standard input, line 1: not the header of termfit fit's CSV, " + std::string(fitCsvHeader)},
      {header + good + "2000-01-02,single,50,0.5,0.125,10,0,12.5\n",
       "standard input, line 3: 8 fields where termfit fit writes 9"},
      // The CSV written before rmse_bp and max_abs_bp: seven fields a row.
      {"date,kind,mtbf_percent,tau,objective,points,at_bound\n" + good,
       "standard input, line 2: 9 fields where termfit fit writes 7"},
      {header + "2000-02-30,single,50,0.5,0.125,10,0,12.5,20.25\n",
       "standard input, line 2: date: \"2000-02-30\" is not a calendar day"},
      {header + "1961-12-29,single,50,0.5,0.125,10,0,12.5,20.25\n",
       "standard input, line 2: date: date outside 1962 to 2061: 1961-12-29"},
      {header + "2000-01-03,cubic,50,0.5,0.125,10,0,12.5,20.25\n",
       "standard input, line 2: kind \"cubic\" is no lifetime kind"},
      {header + "2000-01-03,single,101,0.5,0.125,10,0,12.5,20.25\n",
       "standard input, line 2: mtbf_percent \"101\" is no whole percentage from 0 to 100"},
      {header + "2000-01-03,single,50,half,0.125,10,0,12.5,20.25\n",
       "standard input, line 2: tau \"half\" is no number"},
      {header + "2000-01-03,single,50,0.5,,10,0,12.5,20.25\n", "standard input, line 2: objective \"\" is no number"},
      {header + "2000-01-03,single,50,0.5,0.125,12,0,12.5,20.25\n",
       "standard input, line 2: points \"12\" is no count of points from 1 to 11"},
      {header + "2000-01-03,single,50,0.5,0.125,10,2,12.5,20.25\n",
       "standard input, line 2: at_bound \"2\" is neither 0 nor 1"},
      {header + "2000-01-03,single,50,0.5,0.125,10,0,-,20.25\n", "standard input, line 2: rmse_bp \"-\" is no number"},
      {header + "2000-01-03,single,50,0.5,0.125,10,0,12.5,20.25\r\n",
       "standard input, line 2: max_abs_bp \"20.25\\x0D\" is no number"},
      {header + good + "\n", "standard input, line 3: 1 fields where termfit fit writes 9"},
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
      "usage: termfit chart --out FILE [--force] [--size WxH] [--kinds KIND,...]\n"
      "                     [--from YYYY-MM-DD] [--to YYYY-MM-DD] [FITS.csv | -]\n";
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
    const std::string first = chart.err.substr(0, chart.err.find('\n'));
    const std::string expected = "termfit chart: " + c.problem;
    EXPECT_TRUE(first == expected || first.starts_with(expected + " (")) << first;
    EXPECT_EQ(chart.err.substr(chart.err.size() - usage.size()), usage);
  }
  const CommandOutcome unknown = Chart({"fits.csv", "--out", "chart.xyz"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--out \"chart.xyz\" has the suffix \"xyz\", no image format Qt writes (bmp, "),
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

}  // namespace
