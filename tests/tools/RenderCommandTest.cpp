// termfit render: the PNG it writes equals, pixel for pixel, the window's
// plot image after the same clicks on the same data; days without data,
// faults and bad arguments write no file.
#include <unistd.h>

#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DayJobs.h"
#include "FileOutput.h"
#include "FitCommand.h"
#include "RenderCommand.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kUsage =
    "usage: termfit render [--date YYYY-MM-DD ...] [--from YYYY-MM-DD]\n"
    "                      [--to YYYY-MM-DD] --out FILE [--force] [--data FILE]\n"
    "                      [--kind KIND] [--mtbf N] [--fit [--bleeding]]\n"
    "                      [--overlay MODEL [--constraints WHICH]] [--jobs N]\n"
    "                      [--verbose]\n";

const std::string kFile = TermFile({
    line20011109,
    "200111.12   ND ND ND ND ND ND ND ND ND ND ND ND",
    "200111.13   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND",
    "200111.14   ND ND ND 2.00 ND ND ND ND ND ND ND ND",
    "196201.02   ND ND ND 3.22 ND 3.70 3.88 ND 4.06 ND ND ND",
});

CommandOutcome Render(const Lines& args) { return RunCommand(renderCommand, args); }

std::string Describe(QRgb pixel) {
  return "(" + std::to_string(qRed(pixel)) + ", " + std::to_string(qGreen(pixel)) + ", " +
         std::to_string(qBlue(pixel)) + ")";
}

// The number of pixels that differ, with the first of them described.
testing::AssertionResult SameImage(const QImage& written, const QImage& shown) {
  if (written.size() != shown.size())
    return testing::AssertionFailure() << "sizes " << written.width() << "x" << written.height() << " and "
                                       << shown.width() << "x" << shown.height();
  int differing = 0;
  std::string first;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb a = written.pixel(x, y) & 0xFFFFFF;
      const QRgb b = shown.pixel(x, y) & 0xFFFFFF;
      if (a == b) continue;
      if (differing++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + Describe(a) + " in the file, " +
                Describe(b) + " in the window";
    }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " pixels differ, the first at " << first;
}

// The number of pixels for which `match` holds.
template <class Match>
int CountPixels(const QImage& image, Match match) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += match(image.pixel(x, y)) ? 1 : 0;
  return count;
}

struct RenderCase {
  const char* name;
  std::string date;
  Lines options;
  int kind;  // the item of the " LifeTimes " group clicked in the window
  int mtbf;  // the value set in the MTBF control
  bool fit;  // "Best Fit" clicked after "Read Data : "
  bool bleeding;
};

// The PNG file `path` as RGB32; a null image when it cannot be read.
QImage ReadPng(const std::filesystem::path& path) {
  const QImage image(QString::fromStdString(path.string()), "png");
  return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class RenderTest : public WindowFixture, public testing::WithParamInterface<RenderCase> {
 protected:
  // The window's plot image after the clicks of `c` on termdata.txt.
  QImage WindowImage(const RenderCase& c) {
    Open(kFile);
    SetDateTexts(FieldsOf(c.date));
    form_->lifeTimesGroup->Item(c.kind)->click();
    form_->mtbfSpin->setValue(c.mtbf);
    form_->bleedingCheck->setChecked(c.bleeding);
    form_->readDataButton->click();
    if (c.fit) form_->bestFitButton->click();
    EXPECT_TRUE(messages_.empty());
    const Bitmap* picture = form_->plotImage->Picture();
    return picture == nullptr ? QImage() : picture->Image().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_P(RenderTest, PngEqualsTheWindowsImageAfterTheSameClicks) {
  const RenderCase& c = GetParam();
  dir_.Write("termdata.txt", kFile);
  Lines args = {"--date", c.date, "--out", "plot.png"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const CommandOutcome render = Render(args);
  ASSERT_EQ(render.status, 0) << render.err;
  EXPECT_EQ(render.out, "");
  EXPECT_EQ(render.err, "");
  const QImage written = ReadPng(dir_.Path() / "plot.png");
  ASSERT_EQ(written.size(), QSize(393, 505));
  EXPECT_TRUE(SameImage(written, WindowImage(c)));

  // The comparison means something: markers are drawn, and shading only with --bleeding.
  EXPECT_GT(CountPixels(written, [](QRgb p) { return (p & 0xFFFFFF) == 0x0000FF; }), 0);
  const int shaded = CountPixels(
      written, [](QRgb p) { return qRed(p) == 255 && qGreen(p) == qBlue(p) && qGreen(p) >= 128 && qGreen(p) < 255; });
  EXPECT_EQ(shaded > 1000, c.bleeding);
}

// The program itself, started without a display and without a Qt application
// of the caller's: it starts and ends Qt on its own, exits cleanly and writes
// the window's image.
TEST_F(RenderTest, TheProgramWithoutADisplayWritesTheWindowsImageAndExitsCleanly) {
  dir_.Write("termdata.txt", kFile);
  // A private runtime folder keeps Qt from warning about a missing one.
  std::filesystem::create_directory(dir_.Path() / "run");
  std::filesystem::permissions(dir_.Path() / "run", std::filesystem::perms::owner_all);
  const std::string runtime = (dir_.Path() / "run").string();
  const auto run = [&runtime](const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=\"" + runtime +
                                "\" \"" + TS_TERMFIT + "\" render " + arguments + " 2> err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const auto err = [this] { return ReadFile(dir_.Path() / "err.txt"); };

  EXPECT_EQ(run("--date 2001-11-13 --out plot.png --kind uniform --fit --bleeding"), 0);
  EXPECT_EQ(err(), "");
  const QImage written = ReadPng(dir_.Path() / "plot.png");
  ASSERT_FALSE(written.isNull());
  EXPECT_TRUE(SameImage(written, WindowImage({"", "2001-11-13", {}, 2, 30, true, true})));

  EXPECT_EQ(run("--date 2001-11-12 --out none.png"), 1);
  EXPECT_EQ(err(),
            "termfit render: 2001-11-12: no data on that day: line 200111.12 of \"termdata.txt\" holds no rate\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "none.png"));
}

INSTANTIATE_TEST_SUITE_P(
    KindsMtbfAndFit, RenderTest,
    testing::Values(
        RenderCase{"SingleAt30ByDefault", "2001-11-09", {}, 1, 30, false, false},
        RenderCase{"CalibrateAt50", "2001-11-09", {"--kind", "calibrate", "--mtbf", "50"}, 0, 50, false, false},
        RenderCase{"UniformAt1", "2001-11-09", {"--kind", "uniform", "--mtbf", "1"}, 2, 1, false, false},
        RenderCase{"LinearAt100", "2001-11-09", {"--kind=linear", "--mtbf=100"}, 3, 100, false, false},
        RenderCase{"QuarterCircleAt75", "1962-01-02", {"--kind", "quartercircle", "--mtbf", "75"}, 4, 75, false, false},
        RenderCase{"FitSingle", "2001-11-09", {"--fit"}, 1, 30, true, false},
        RenderCase{
            "FitLinearOfThreePoints", "2001-11-13", {"--kind", "linear", "--mtbf", "80", "--fit"}, 3, 80, true, false},
        RenderCase{"FitSingleBleeding", "2001-11-09", {"--fit", "--bleeding"}, 1, 30, true, true},
        RenderCase{"FitUniformBleeding", "2001-11-13", {"--kind", "uniform", "--fit", "--bleeding"}, 2, 30, true, true},
        RenderCase{"FitQuarterCircleBleeding",
                   "1962-01-02",
                   {"--kind", "quartercircle", "--mtbf", "5", "--bleeding", "--fit"},
                   4,
                   5,
                   true,
                   true},
        RenderCase{
            "FitCalibrateBleeding", "2001-11-09", {"--kind", "calibrate", "--fit", "--bleeding"}, 0, 30, true, true}),
    [](const testing::TestParamInfo<RenderCase>& caseInfo) { return std::string(caseInfo.param.name); });

class RenderFailureTest : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("termdata.txt", kFile); }
  bool Written() const { return std::filesystem::exists(dir_.Path() / "plot.png"); }
  TempWorkDir dir_;
};

TEST_F(RenderFailureTest, DaysWithoutDataOrWithAFaultWriteNoFile) {
  struct Case {
    Lines args;
    std::string err;
  };
  const Case cases[] = {
      {{"--date", "2001-11-12"},
       "termfit render: 2001-11-12: no data on that day: line 200111.12 of \"termdata.txt\" holds no rate\n"},
      {{"--date", "2001-11-10", "--fit"},
       "termfit render: 2001-11-10: not in \"termdata.txt\": it has no line 200111.10\n"},
      {{"--date", "2010-01-04"}, "termfit render: 2010-01-04: not in \"termdata.txt\": it has no line 201001.04\n"},
      {{"--date", "2001-11-14", "--fit", "--bleeding"},
       "termfit render: 2001-11-14: invalid floating-point operation: scaling the rates of 200111.14 in "
       "\"termdata.txt\", whose valid rates are all equal\n"},
      {{"--date", "2001-11-09", "--data", "absent.txt"},
       "termfit render: 2001-11-09: cannot open \"absent.txt\": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Lines args = {"--out", "plot.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutcome render = Render(args);
    EXPECT_EQ(render.status, 1);
    EXPECT_EQ(render.out, "");
    EXPECT_EQ(render.err, c.err);
    EXPECT_FALSE(Written());
  }
}

TEST_F(RenderFailureTest, AnOutputThatCannotBeWrittenGivesTheIoError) {
  const CommandOutcome render = Render({"--date", "2001-11-09", "--out", "absent/plot.png"});
  EXPECT_EQ(render.status, 1);
  EXPECT_EQ(render.err, "termfit render: 2001-11-09: cannot create \"absent/plot.png\": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "absent"));
}

TEST_F(RenderFailureTest, AWriteFailingHalfWayLeavesTheOldImage) {
  dir_.Write("plot.png", "old image");
  // The file size limit makes write() fail with EFBIG after 2000 bytes, a
  // part of the shaded plot's PNG.
  const CommandOutcome render = [&] {
    const FileSizeLimit limit(2000);
    return Render({"--date", "2001-11-09", "--out", "plot.png", "--fit", "--bleeding", "--force"});
  }();

  EXPECT_EQ(render.status, 1);
  EXPECT_EQ(render.err, "termfit render: 2001-11-09: cannot write \"plot.png\": File too large\n");
  EXPECT_EQ(ReadFile(dir_.Path() / "plot.png"), "old image");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"plot.png", "termdata.txt"}));
}

TEST_F(RenderFailureTest, DataOptionReadsAnotherFile) {
  dir_.Write("other.txt", TermFile({"200111.20   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND"}));
  EXPECT_EQ(Render({"--date", "2001-11-20", "--out", "plot.png"}).status, 1);
  const CommandOutcome render = Render({"--date", "2001-11-20", "--out", "plot.png", "--data", "other.txt"});
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_TRUE(Written());
}

TEST_F(RenderFailureTest, AnExistingOutputIsReplacedOnlyWithForceAsByImport) {
  dir_.Write("plot.png", "old image");
  const CommandOutcome refused = Render({"--date", "2001-11-09", "--out", "plot.png"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "termfit render: \"plot.png\" exists already; give --force to replace it\n");
  EXPECT_EQ(ReadFile(dir_.Path() / "plot.png"), "old image");
  const CommandOutcome forced = Render({"--date", "2001-11-09", "--out", "plot.png", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_FALSE(ReadPng(dir_.Path() / "plot.png").isNull());

  // A link to a file is a file to replace; a stream replaces nothing.
  std::filesystem::create_symlink("plot.png", dir_.Path() / "link.png");
  const CommandOutcome link = Render({"--date", "2001-11-09", "--out", "link.png"});
  EXPECT_EQ(link.status, 1);
  EXPECT_EQ(link.err, "termfit render: \"link.png\" exists already; give --force to replace it\n");
  const CommandOutcome device = Render({"--date", "2001-11-09", "--out", "/dev/null"});
  EXPECT_EQ(device.status, 0) << device.err;
  EXPECT_EQ(device.err, "");
}

// The suffix of --out chooses the format; every format holds the same pixels
// (JPEG, being lossy, nearly the same).
TEST_F(RenderFailureTest, TheSuffixOfOutChoosesTheImageFormat) {
  ASSERT_EQ(Render({"--date", "2001-11-09", "--out", "plot.png"}).status, 0);
  const QImage png = ReadPng(dir_.Path() / "plot.png");
  struct Case {
    const char* file;
    std::string magic;  // the first bytes of the format
    bool lossless;
  };
  const Case cases[] = {
      {"plot.bmp", "BM", true},
      {"plot.PPM", "P6", true},
      {"plot.jpg", "\xFF\xD8\xFF", false},
      {"dotted.name.jpeg", "\xFF\xD8\xFF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CommandOutcome render = Render({"--date", "2001-11-09", "--out", c.file});
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(ReadFile(dir_.Path() / c.file).substr(0, c.magic.size()), c.magic);
    const QImage image =
        QImage(QString::fromStdString((dir_.Path() / c.file).string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), png.size());
    if (c.lossless) {
      EXPECT_TRUE(SameImage(image, png));
    }
  }
  for (const char* file : {"plot.xyz", "plot", "folder.png/plot"}) {
    SCOPED_TRACE(file);
    const CommandOutcome render = Render({"--date", "2001-11-09", "--out", file});
    EXPECT_EQ(render.status, 2);
    EXPECT_EQ(render.err.substr(0, std::string("termfit render: --out").size()), "termfit render: --out");
    EXPECT_NE(render.err.find("png"), std::string::npos) << "names the formats Qt writes: " << render.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / file));
  }
}

// A PNG says what it shows in its text chunks; for a fit, the numbers are
// those of the row that termfit fit writes for the day.
TEST_F(RenderFailureTest, APngCarriesTextsSayingWhatItShows) {
  ASSERT_EQ(Render({"--date", "2001-11-09", "--out", "plain.png", "--kind", "linear", "--mtbf", "45"}).status, 0);
  const QImage plain(QString::fromStdString((dir_.Path() / "plain.png").string()));
  EXPECT_EQ(plain.text("Date").toStdString(), "2001-11-09");
  EXPECT_EQ(plain.text("Kind").toStdString(), "linear");
  EXPECT_EQ(plain.text("MTBF").toStdString(), "45%");
  EXPECT_EQ(plain.text("Data file").toStdString(), "termdata.txt");
  EXPECT_EQ(plain.text("Tau").toStdString(), "") << "no fit, no tau";
  EXPECT_EQ(plain.text("Objective").toStdString(), "");

  ASSERT_EQ(Render({"--date", "2001-11-09", "--out", "fit.png", "--fit"}).status, 0);
  const QImage fitted(QString::fromStdString((dir_.Path() / "fit.png").string()));
  std::ostringstream csv;
  std::ostringstream err;
  ASSERT_EQ(fitCommand.Run({"2001-11-09"}, {STDIN_FILENO, csv, err}), 0);
  const std::string row = csv.str().substr(csv.str().find('\n') + 1);
  const std::string firstSeven = "2001-11-09,single," + fitted.text("MTBF").chopped(1).toStdString() + "," +
                                 fitted.text("Tau").toStdString() + "," + fitted.text("Objective").toStdString() +
                                 ",10,0,";
  EXPECT_EQ(row.substr(0, firstSeven.size()), firstSeven);
  EXPECT_NE(fitted.text("MTBF").toStdString(), "30%") << "the fitted percentage, not --mtbf's default";
}

// termfit draws days of years that the window's year field refuses, with
// the window's drawing: a day of 2015 holding the numbers of 2001-11-09
// gives the image of 2001-11-09 and, in fit, its row.
TEST_F(RenderFailureTest, DaysTheWindowCannotShowAreDrawnAndFittedAsTheWindowWould) {
  const std::string numbers = "   1.92 1.83 1.82 2.02 2.45 2.86 3.62 4.09 4.34 ND 5.05 4.88";
  dir_.Write("termdata.txt", TermFile({"200111.09" + numbers, "201506.01" + numbers, "206112.31" + numbers}));
  for (const char* date : {"2001-11-09", "2015-06-01", "2061-12-31"}) {
    SCOPED_TRACE(date);
    const CommandOutcome render = Render({"--date", date, "--out", std::string(date) + ".png", "--fit", "--bleeding"});
    ASSERT_EQ(render.status, 0) << render.err;
  }
  const QImage window = ReadPng(dir_.Path() / "2001-11-09.png");
  EXPECT_TRUE(SameImage(ReadPng(dir_.Path() / "2015-06-01.png"), window));
  EXPECT_TRUE(SameImage(ReadPng(dir_.Path() / "2061-12-31.png"), window));

  std::ostringstream csv;
  std::ostringstream err;
  ASSERT_EQ(fitCommand.Run({"--kind", "all"}, {STDIN_FILENO, csv, err}), 0);
  EXPECT_EQ(err.str(), "");
  std::istringstream lines(csv.str());
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 16u);
  for (std::size_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_EQ(rows[i + 5], "2015-06-01" + rows[i].substr(10));
    EXPECT_EQ(rows[i + 10], "2061-12-31" + rows[i].substr(10));
  }
}

// Many days in one run: each file is byte for byte the one a run of its day
// alone writes, whatever the drawing (a fit with its shading, too).
TEST_F(RenderFailureTest, ManyDaysInOneRunWriteTheFilesOfSingleRuns) {
  std::filesystem::create_directory(dir_.Path() / "plots");
  const std::vector<std::string> days = {"2001-11-09", "2001-11-13", "1962-01-02"};
  for (const Lines& options : {Lines{}, Lines{"--kind", "uniform", "--fit", "--bleeding"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    Lines batch = {"--out", "plots/%Y-%m-%d.png", "--force"};
    for (const std::string& day : days) batch.insert(batch.end(), {"--date", day});
    batch.insert(batch.end(), options.begin(), options.end());
    const CommandOutcome many = Render(batch);
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.err, "");
    for (const std::string& day : days) {
      SCOPED_TRACE(day);
      Lines single = {"--date", day, "--out", "single.png", "--force"};
      single.insert(single.end(), options.begin(), options.end());
      ASSERT_EQ(Render(single).status, 0);
      const std::string alone = ReadFile(dir_.Path() / "single.png");
      ASSERT_FALSE(alone.empty());
      EXPECT_TRUE(ReadFile(dir_.Path() / "plots" / (day + ".png")) == alone);
    }
  }
  // --from and --to: the days with data of the span, in file order; the
  // holiday without data is passed over as fit passes it over, and the day
  // whose one rate cannot be scaled is said.
  std::filesystem::remove_all(dir_.Path() / "plots");
  std::filesystem::create_directory(dir_.Path() / "plots");
  const CommandOutcome span = Render({"--from", "2001-11-01", "--to", "2001-11-30", "--out", "plots/%d.%m.%Y.png"});
  ASSERT_EQ(span.status, 0) << span.err;
  EXPECT_EQ(span.err,
            "termfit render: 2001-11-14: invalid floating-point operation: scaling the rates of 200111.14 in "
            "\"termdata.txt\", whose valid rates are all equal\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() / "plots"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"09.11.2001.png", "13.11.2001.png"}));
  // A pattern is taken when it gives each day a file of its own: %d alone
  // for days of one month, %m-%d for days of one year.
  const std::pair<std::string, Lines> patterns[] = {
      {"two/%d.png", {"09.png", "13.png"}},
      {"%m-%d/plot.png", {"11-09", "11-13"}},
  };
  for (const auto& [pattern, files] : patterns) {
    SCOPED_TRACE(pattern);
    const CommandOutcome taken = Render({"--from", "2001-11-01", "--to", "2001-11-13", "--out", pattern});
    ASSERT_EQ(taken.status, 0) << taken.err;
    for (const std::string& file : files) {
      const std::filesystem::path written =
          pattern.starts_with("two/") ? dir_.Path() / "two" / file : dir_.Path() / file / "plot.png";
      EXPECT_TRUE(std::filesystem::exists(written)) << written;
    }
  }
}

// Many days on several jobs, their drawing finished in or out of their
// order: the same files, byte for byte, and the same lines as on one job;
// when a day's folder cannot be made no day is drawn.
TEST_F(RenderFailureTest, ManyDaysOnSeveralJobsWriteWhatOneJobWrites) {
  struct Run {
    const char* jobs;
    bool reversed;  // each worker begins the last day in flight (ReversedDayStart)
  };
  const Run runs[] = {{"1", false}, {"4", false}, {"4", true}, {"1", true}, {"2", true}};
  struct Case {
    const char* what;
    Lines args;
    Lines folders;                   // made before the run: the files go to out%Y/%m-%d.png
    std::vector<std::string> files;  // written
    Lines blockers = {};             // regular files made before the run where a folder goes
  };
  const Case cases[] = {
      {"a span with a day that cannot be drawn",
       {"--from", "2001-11-01", "--to", "2001-11-30", "--fit", "--bleeding"},
       {"out2001"},
       {"out2001/11-09.png", "out2001/11-13.png"}},
      {"named days, a fault on the second and a day without data",
       {"--date", "2001-11-09", "--date", "2001-11-14", "--date", "1962-01-02", "--date", "2001-11-12", "--verbose"},
       {"out2001", "out1962"},
       {"out1962/01-02.png", "out2001/11-09.png"}},
      {"named days, the folder of the second one missing",
       {"--date", "2001-11-09", "--date", "1962-01-02", "--date", "2001-11-13"},
       {"out2001"},
       {"out1962/01-02.png", "out2001/11-09.png", "out2001/11-13.png"}},
      {"the folder of the second day blocked by a file",
       {"--date", "2001-11-09", "--date", "1962-01-02", "--date", "2001-11-13"},
       {"out2001"},
       {},
       {"out1962"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CommandOutcome> outcomes;
    std::vector<std::vector<std::string>> images;
    for (const Run& run : runs) {
      SCOPED_TRACE(std::string(run.jobs) + (run.reversed ? " jobs, reversed" : " jobs"));
      for (const char* folder : {"out2001", "out1962"}) std::filesystem::remove_all(dir_.Path() / folder);
      for (const std::string& folder : c.folders) std::filesystem::create_directory(dir_.Path() / folder);
      for (const std::string& file : c.blockers) dir_.Write(file, "");
      Lines args = c.args;
      args.insert(args.end(), {"--out", "out%Y/%m-%d.png", "--jobs", run.jobs});
      std::optional<ReversedDayStart> reversed;
      if (run.reversed) reversed.emplace();
      outcomes.push_back(Render(args));
      std::vector<std::string> names;
      std::vector<std::string> bytes;
      for (const std::string folder : {"out2001", "out1962"})
        if (std::filesystem::is_directory(dir_.Path() / folder))
          for (const auto& entry : std::filesystem::directory_iterator(dir_.Path() / folder))
            names.push_back(folder + "/" + entry.path().filename().string());
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, c.files);
      for (const std::string& name : names) bytes.push_back(ReadFile(dir_.Path() / name));
      images.push_back(bytes);
    }
    for (std::size_t r = 1; r < outcomes.size(); ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(outcomes[r].status, outcomes[0].status);
      EXPECT_EQ(outcomes[r].err, outcomes[0].err);
      EXPECT_TRUE(images[r] == images[0]) << "the files differ";
    }
  }
}

// A write that fails half way through a batch (another writer puts a file
// where the second day's goes, after the outputs were checked): the run
// ends with that day's message, on one job or on several whose later days
// are drawn already, and no file of a later day is written.
TEST_F(RenderFailureTest, AWriteFailingHalfWayEndsTheRunBeforeTheLaterDaysFiles) {
  for (const char* jobs : {"1", "4"}) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(jobs) + (reversed ? " jobs, the days begun from the last" : " jobs"));
      for (const char* name : {"20011109.png", "19620102.png", "20011113.png"})
        std::filesystem::remove(dir_.Path() / name);
      int writes = 0;
      SetBeforePutInPlace([&] {
        if (++writes == 2) dir_.Write("19620102.png", "the other writer's");
      });
      std::optional<ReversedDayStart> reversedStart;
      if (reversed) reversedStart.emplace();
      const CommandOutcome render = Render({"--date", "2001-11-09", "--date", "1962-01-02", "--date", "2001-11-13",
                                            "--out", "%Y%m%d.png", "--jobs", jobs});
      SetBeforePutInPlace({});
      EXPECT_EQ(render.status, 1);
      EXPECT_EQ(render.err.rfind("termfit render: 1962-01-02: ", 0), 0u) << render.err;
      EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "20011109.png"));
      EXPECT_EQ(ReadFile(dir_.Path() / "19620102.png"), "the other writer's");
      EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "20011113.png"));
    }
  }
}

TEST_F(RenderFailureTest, ManyDaysSayWhichFailedAndCheckEveryOutputFirst) {
  // A named day without data is said, the others written, and the run fails.
  const CommandOutcome holiday = Render({"--date", "2001-11-09", "--date", "2001-11-12", "--out", "%Y%m%d.png"});
  EXPECT_EQ(holiday.status, 1);
  EXPECT_EQ(holiday.err,
            "termfit render: 2001-11-12: no data on that day: line 200111.12 of \"termdata.txt\" holds no rate\n");
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "20011109.png"));
  // An existing output ends the run before anything is drawn.
  dir_.Write("20011114.png", "old");
  const CommandOutcome exists = Render({"--date", "2001-11-13", "--date", "2001-11-14", "--out", "%Y%m%d.png"});
  EXPECT_EQ(exists.status, 1);
  EXPECT_EQ(exists.err, "termfit render: \"20011114.png\" exists already; give --force to replace it\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "20011113.png"));
  // A span without a day of data, named by its dates.
  struct Span {
    Lines args;
    std::string named;
  };
  for (const Span& span :
       {Span{{"--from", "2001-12-01"}, "from 2001-12-01"}, Span{{"--to", "1962-01-01"}, "to 1962-01-01"},
        Span{{"--from", "2001-11-10", "--to", "2001-11-11"}, "from 2001-11-10 to 2001-11-11"}}) {
    SCOPED_TRACE(span.named);
    Lines args = span.args;
    args.insert(args.end(), {"--out", "%Y%m%d.png"});
    const CommandOutcome none = Render(args);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "termfit render: no day " + span.named + " in \"termdata.txt\"\n");
  }
}

TEST_F(RenderFailureTest, BadArgumentsGiveTheUsageAndWriteNoFile) {
  struct Case {
    Lines args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--out", "plot.png"}, "missing --date YYYY-MM-DD (or --from and --to)"},
      {{"--date", "2001-11-09", "--from", "2001-11-01", "--out", "plot.png"},
       "give --date, or --from and --to, not both"},
      {{"--date", "2001-11-09", "--date", "2001-11-09", "--out", "%Y-%m-%d.png"}, "2001-11-09 named twice"},
      {{"--date", "2001-11-09", "--date", "2001-11-13", "--out", "plot.png"},
       "--out \"plot.png\" names one file, \"plot.png\", for 2001-11-09 and 2001-11-13: give a pattern that names a "
       "file for each day, such as plots/%Y-%m-%d.png"},
      {{"--from", "2001-11-01", "--out", "%Y-%m.png"},
       "--out \"%Y-%m.png\" names one file, \"2001-11.png\", for 2001-11-09 and 2001-11-12: give a pattern that names "
       "a file for each day, such as plots/%Y-%m-%d.png"},
      {{"--date", "2001-11-09", "--date", "2001-11-13", "--date", "1962-11-09", "--out", "%m-%d.png"},
       "--out \"%m-%d.png\" names one file, \"11-09.png\", for 2001-11-09 and 1962-11-09: give a pattern that names "
       "a file for each day, such as plots/%Y-%m-%d.png"},
      {{"--date", "2001-11-09", "--out", "%Y-%j.png"}, "--out \"%Y-%j.png\": a % in a pattern begins %Y, %m, %d or %%"},
      {{"--date", "2001-11-09"}, "missing --out FILE"},
      {{"--date", "2001-11-31", "--out", "plot.png"}, "--date: \"2001-11-31\" is not a calendar day"},
      {{"--date", "2001-11-3", "--out", "plot.png"}, "--date: malformed date \"2001-11-3\""},
      {{"--date", "1961-12-29", "--out", "plot.png"}, "--date: date outside 1962 to 2061: 1961-12-29"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--kind", "all"}, "--kind: \"all\" names more than one kind"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--kind", "single,linear"},
       "--kind: \"single,linear\" names more than one kind"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--kind", "cubic"}, "--kind: unknown kind \"cubic\""},
      {{"--date", "2001-11-09", "--out", "plot.png", "--mtbf", "0"},
       "--mtbf: \"0\" is not a whole number from 1 to 100"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--mtbf", "101"},
       "--mtbf: \"101\" is not a whole number from 1 to 100"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--mtbf", "-5"},
       "--mtbf: \"-5\" is not a whole number from 1 to 100"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--mtbf", "99999999999"},
       "--mtbf: \"99999999999\" is not a whole number from 1 to 100"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--mtbf", "3.5"},
       "--mtbf: \"3.5\" is not a whole number from 1 to 100"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--bleeding"}, "--bleeding goes only with --fit"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--overlay", "lifetime"}, "--overlay: unknown model \"lifetime\""},
      {{"--date", "2001-11-09", "--out", "plot.png", "--constraints", "none"},
       "--constraints goes only with --overlay"},
      {{"--date", "2001-11-09", "--out", "plot.png", "--overlay", "svensson", "--constraints", "all"},
       "--constraints: unknown constraints \"all\" (economic or none)"},
      {{"--date", "2001-11-09", "--out", "plot.png", "extra"}, "unexpected \"extra\""},
      {{"--date", "2001-11-09", "--out", "plot.png", "--fit=yes"}, "option --fit takes no value"},
      {{"--date", "2001-11-09", "--out"}, "option --out needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome render = Render(c.args);
    EXPECT_EQ(render.status, 2);
    EXPECT_EQ(render.out, "");
    EXPECT_EQ(render.err, "termfit render: " + c.problem + "\n" + kUsage);
    EXPECT_FALSE(Written());
  }
  const CommandOutcome help = Render({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, kUsage.size()), kUsage);
  EXPECT_NE(help.out.find("\n  --mtbf N "), std::string::npos) << help.out;
}

}  // namespace

namespace {

TEST_F(RenderFailureTest, AnOverlayDrawsTheFittedCurveInsideTheFrameOnly) {
  ASSERT_EQ(Render({"--date", "2001-11-09", "--out", "plain.png", "--fit"}).status, 0);
  const QImage plain(QString::fromStdString((dir_.Path() / "plain.png").string()));
  // The frame of the 393 x 505 plot, and the day's range of rates.
  const int left = 43, right = 379, top = 25, bottom = 438;
  const double lowest = 1.82, highest = 5.05;
  struct Case {
    const char* model;
    QRgb colour;
  };
  for (const Case& c : {Case{"nelson-siegel", qRgb(0, 150, 140)}, Case{"svensson", qRgb(170, 0, 170)}}) {
    SCOPED_TRACE(c.model);
    const CommandOutcome render =
        Render({"--date", "2001-11-09", "--out", "overlay.png", "--fit", "--force", "--overlay", c.model});
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "");
    const QImage overlay(QString::fromStdString((dir_.Path() / "overlay.png").string()));
    ASSERT_EQ(overlay.size(), plain.size());
    // The curve of the fit's own CSV row, column by column.
    std::ostringstream csv;
    std::ostringstream err;
    ASSERT_EQ(fitCommand.Run({"--model", c.model, "2001-11-09"}, {STDIN_FILENO, csv, err}), 0);
    const std::string row = csv.str().substr(csv.str().find('\n') + 1);
    std::vector<double> f;
    std::size_t start = row.find(',', row.find(',') + 1) + 1;
    for (int i = 0; i < 6; ++i) {
      const std::size_t comma = row.find(',', start);
      const std::string field = row.substr(start, comma - start);
      f.push_back(field.empty() ? 1.0 : std::stod(field));
      start = comma + 1;
    }
    const bool svensson = std::string(c.model) == "svensson";
    const auto rowOf = [&](int px) {
      const double m = 30.0 * (px - left) / (right - left);
      const double x1 = m / f[4];
      const double x2 = m / f[5];
      const double rate = SvenssonYieldAt({f[0], f[1], f[2], svensson ? f[3] : 0}, x1, x2);
      return bottom + (top - bottom) * (rate - lowest) / (highest - lowest);
    };
    // Every pixel that changed has the overlay's colour and lies inside
    // the frame, within a pixel of the curve's path; and the curve shows
    // in every column inside the frame where it runs within the rows.
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) {
        if ((overlay.pixel(x, y) & 0xFFFFFF) == (plain.pixel(x, y) & 0xFFFFFF)) continue;
        ++changed;
        EXPECT_EQ(overlay.pixel(x, y) & 0xFFFFFF, c.colour & 0xFFFFFF) << x << ", " << y;
        EXPECT_TRUE(x > left && x < right && y > top && y < bottom) << x << ", " << y;
        const double r0 = rowOf(std::max(x - 1, left + 1));
        const double r1 = rowOf(std::min(x + 1, right - 1));
        EXPECT_GE(y, std::min(r0, r1) - 1.5) << x;
        EXPECT_LE(y, std::max(r0, r1) + 1.5) << x;
      }
    EXPECT_GT(changed, right - left - 20);
    for (int x = left + 1; x < right; ++x) {
      const double r = rowOf(x);
      if (r <= top + 1 || r >= bottom - 1) continue;
      bool found = false;
      for (int y = top + 1; y < bottom; ++y) found = found || (overlay.pixel(x, y) & 0xFFFFFF) == (c.colour & 0xFFFFFF);
      EXPECT_TRUE(found) << "column " << x;
    }
    EXPECT_EQ(overlay.text("Overlay").toStdString(), c.model);
    EXPECT_NE(overlay.text("Overlay fit").toStdString().find("t1="), std::string::npos);
    EXPECT_EQ(overlay.text("Date").toStdString(), "2001-11-09");
  }
  // Too few points for the model's fit: the plot without the overlay, and why.
  ASSERT_EQ(Render({"--date", "1962-01-02", "--out", "plain62.png"}).status, 0);
  const QImage plain62(QString::fromStdString((dir_.Path() / "plain62.png").string()));
  // (The economic fits take every day of four points.)
  const std::pair<Lines, std::string> fewCases[] = {
      {{"--overlay", "svensson", "--constraints", "none"}, "4 valid points, fewer than the 6 parameters of svensson"},
  };
  for (const auto& [options, reason] : fewCases) {
    SCOPED_TRACE(reason);
    Lines args = {"--date", "1962-01-02", "--out", "few.png", "--force"};
    args.insert(args.end(), options.begin(), options.end());
    const CommandOutcome few = Render(args);
    EXPECT_EQ(few.status, 0);
    EXPECT_EQ(few.err, "termfit render: 1962-01-02: no overlay: " + reason + "\n");
    const QImage few62(QString::fromStdString((dir_.Path() / "few.png").string()));
    EXPECT_TRUE(SameImage(few62, plain62));
    EXPECT_EQ(few62.text("Overlay").toStdString(), "");
  }
  // The days of a span are counted, one line for the reason; --verbose names each as well.
  const Lines span = {"--from",  "1962-01-01", "--to",     "1962-01-03",    "--out", "span/%Y-%m-%d.png",
                      "--force", "--overlay",  "svensson", "--constraints", "none"};
  const CommandOutcome counted = Render(span);
  EXPECT_EQ(counted.status, 0);
  EXPECT_EQ(counted.err,
            "termfit render: 1 day with fewer than 6 quotes drawn without the overlay; --verbose names each\n");
  Lines verbose = span;
  verbose.push_back("--verbose");
  const CommandOutcome named = Render(verbose);
  EXPECT_NE(named.err.find("termfit render: 1962-01-02: no overlay: 4 valid points, fewer than the 6 parameters of "
                           "svensson\ntermfit render: 1 day with fewer than 6 quotes drawn without the overlay\n"),
            std::string::npos)
      << named.err;
}

// Every form of asking for help gives the same text: "help COMMAND",
// "COMMAND -h" and "COMMAND --help"; "help" alone and "-h" the program's.
// render's says that it draws the window's plot and points to curves.
TEST_F(RenderTest, HelpFormsGiveTheTextOfHelp) {
  const auto output = [this](const std::string& arguments) {
    const std::string file = (dir_.Path() / "help.txt").string();
    const int status =
        std::system(("\"" + std::string(TS_TERMFIT) + "\" " + arguments + " > \"" + file + "\"").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments;
    return ReadFile(file);
  };
  const struct {
    std::string help;
    std::vector<std::string> forms;
  } cases[] = {
      {"render --help", {"help render", "render -h"}},
      {"curves --help", {"help curves", "curves -h"}},
      {"--help", {"help", "-h"}},
  };
  for (const auto& c : cases) {
    const std::string expected = output(c.help);
    ASSERT_FALSE(expected.empty());
    for (const std::string& form : c.forms) EXPECT_EQ(output(form), expected) << form;
  }
  std::string render = output("render --help");
  std::replace(render.begin(), render.end(), '\n', ' ');
  EXPECT_NE(render.find("pixel for pixel"), std::string::npos) << render;
  EXPECT_NE(render.find("see termfit curves"), std::string::npos) << render;
}

}  // namespace
