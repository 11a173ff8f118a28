// termfit fit: the CSV it writes, that a run over the whole file and per-date
// lookups give the same rows bit for bit and the same fits as the window, the
// days it skips or reports, the date range, the console record of --verbose
// and the exit statuses.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "CurveSeries.h"
#include "DayJobs.h"
#include "Days.h"
#include "FitCommand.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "dataset/DataSet.h"
#include "lifetime/Fit.h"
#include "lifetime/LifeTime.h"
#include "platform/Console.h"
#include "termdata/TermDataLayout.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kUsage =
    "usage: termfit fit [--data FILE] [--model MODEL [--tau T[,T2]]\n"
    "                   [--constraints WHICH] [--residuals] [--series SERIES,...\n"
    "                   [--at YEARS,...]]] [--kind KIND,...] [--from YYYY-MM-DD]\n"
    "                   [--to YYYY-MM-DD] [--jobs N] [--out FILE [--force]]\n"
    "                   [--verbose] [DATE ...]\n";
const std::string kHeader = "date,kind,mtbf_percent,tau,objective,points,at_bound,rmse_bp,max_abs_bp";
const Lines kKindNames = {"calibrate", "single", "uniform", "linear", "quartercircle"};

// The days with data of the fixture file: line20011109 with ten valid points,
// and three, ten and four valid points.
const std::string day1113 = "200111.13   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND";
const std::string day1108 = "200111.08   1.95 1.90 1.88 2.10 2.60 3.00 3.70 4.20 4.40 ND 5.10 5.00";
const std::string day620102 = "196201.02   ND ND ND 3.22 ND 3.70 3.88 ND 4.06 ND ND ND";
// Days without data, and days whose data set cannot be scaled or read.
const std::string noData1112 = "200111.12   ND ND ND ND ND ND ND ND ND ND ND ND";
const std::string onePoint1114 = "200111.14   ND ND ND 2.00 ND ND ND ND ND ND ND ND";
const std::string equalRates1115 = "200111.15   ND 3.00 3.00 3.00 ND ND ND ND ND ND ND ND";
const std::string overflow1116 = "200111.16   ND ND ND 2.00 1e999 ND ND ND 6.00 ND ND ND";
// A second line of 2001-11-13, which neither the window nor the fit reads.
const std::string second1113 = "200111.13   ND ND ND 9.00 ND 1.00 ND ND 5.00 ND ND ND";
// A day of a year that the window's year field refuses ("Not Found") and
// that termfit fits all the same.
const std::string year2010 = "201001.04   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND";
// Lines the fit passes over: month 13, 29 February of a common year, which
// the window's calendar has but no ISO date names, and a year beyond 2061.
const std::string month13 = "200113.01   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND";
const std::string feb29of1999 = "199902.29   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND";
const std::string year2062 = "206201.04   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND";

// Not in date order, so that file order shows.
const Lines kLines = {line20011109, noData1112, day1113,    onePoint1114, day1108,  equalRates1115,
                      overflow1116, day620102,  second1113, month13,      year2010, feb29of1999};

const std::string scaleFault1114 =
    "termfit fit: 2001-11-14: invalid floating-point operation: scaling the rates of 200111.14 in "
    "\"termdata.txt\", whose valid rates are all equal\n";
const std::string scaleFault1115 =
    "termfit fit: 2001-11-15: invalid floating-point operation: scaling the rates of 200111.15 in "
    "\"termdata.txt\", whose valid rates are all equal\n";
const std::string overflowFault1116 =
    "termfit fit: 2001-11-16: floating-point overflow: 10^999 for \"1e999\" (in \"termdata.txt\", line 200111.16)\n";
// Why a date named on the command line gives no row.
const std::string noLine1110 = "termfit fit: 2001-11-10: not in \"termdata.txt\": it has no line 200111.10\n";
const std::string noData1112Line =
    "termfit fit: 2001-11-12: no data on that day: line 200111.12 of \"termdata.txt\" holds no rate\n";

CommandOutcome Fit(const std::vector<std::string>& args) { return RunCommand(fitCommand, args); }

Lines Split(const std::string& text, char separator) {
  Lines parts;
  std::string current;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// One CSV row read back.
struct Row {
  std::string date;
  std::string kind;
  int percent;
  double tau;
  double objective;
  int points;
  std::string tauText;
  int atBound;
  double rmseBp;
  double maxAbsBp;
};

// The rows of the CSV `text`, after checking its header and that each row
// has seven fields; none for an empty text (a run that fitted no row writes
// nothing, not even the header).
std::vector<Row> Rows(const std::string& text) {
  if (text.empty()) return {};
  const Lines lines = Split(text, '\n');
  EXPECT_EQ(lines[0], kHeader);
  std::vector<Row> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Lines f = Split(lines[i], ',');
    EXPECT_EQ(f.size(), 9u) << lines[i];
    if (f.size() != 9) continue;
    EXPECT_TRUE(f[6] == "0" || f[6] == "1") << lines[i];
    rows.push_back({f[0], f[1], std::atoi(f[2].c_str()), std::strtod(f[3].c_str(), nullptr),
                    std::strtod(f[4].c_str(), nullptr), std::atoi(f[5].c_str()), f[3], std::atoi(f[6].c_str()),
                    std::strtod(f[7].c_str(), nullptr), std::strtod(f[8].c_str(), nullptr)});
  }
  return rows;
}

Lines Dates(const std::string& csv) {
  Lines dates;
  for (const Row& row : Rows(csv)) dates.push_back(row.date);
  return dates;
}

// Best Fit as the window's handlers compute it for the date fields `texts`
// and the kind selected: ReadDataSet on the data file, the search with the
// kind that the redraw after reading set, and the objective at the result.
struct WindowFit {
  double tau;
  double objective;
  int validPoints;
  double rmseBp;  // the distances of the rates from the curve at tau, in basis points
  double maxAbsBp;
};

std::optional<WindowFit> FitAsTheWindow(const DateTexts& texts, LifeTimeKind kind,
                                        const std::string& path = dataFileName) {
  const ConsoleRedirect console(nullptr);
  const DataPoints points = ReadDataSet(texts, path);
  std::optional<WindowFit> fit;
  if (const std::optional<BestFit> best = BestFitOf(points, kind)) {
    // The distances on the scaled axis, stretched by the day's rate range
    // (read afresh, unscaled): (y - model) * (highest - lowest).
    const std::string key = (std::stoi(texts[0]) >= 62 ? "19" : "20") + texts[0] + texts[1] + "." + texts[2];
    const DataPoints raw = LoadPoints(key, path);
    const PointBounds bounds = BoundsOf(raw);
    int valid = 0;
    double squares = 0;
    double largest = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (!points[i].valid) continue;
      ++valid;
      const double bp = (points[i].y - LifeTimeModel(kind, best->tau, points[i].x)) * (bounds.maxY - bounds.minY) * 100;
      squares += bp * bp;
      largest = std::max(largest, std::abs(bp));
    }
    fit = WindowFit{best->tau, best->objective, valid, std::sqrt(squares / valid), largest};
  }
  return fit;
}

class FitCommandTest : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("termdata.txt", TermFile(kLines)); }
  TempWorkDir dir_;
};

TEST_F(FitCommandTest, RowsCarryTheSearchResultToTheLastBit) {
  const CommandOutcome fit = Fit({"--kind", "all", "2001-11-09", "2001-11-13"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  EXPECT_EQ(fit.err, "");
  const Lines lines = Split(fit.out, '\n');
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_EQ(fit.out.back(), '\n');
  const std::vector<Row> rows = Rows(fit.out);
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string date = i < 5 ? "2001-11-09" : "2001-11-13";
    const LifeTimeKind kind = lifeTimeKinds[i % 5];
    SCOPED_TRACE(lines[i + 1]);
    const std::optional<WindowFit> expected = FitAsTheWindow(FieldsOf(date), kind);
    ASSERT_TRUE(expected.has_value());
    // Seventeen significant digits, as printf's %.17g writes them.
    char tau[32];
    char objective[32];
    std::snprintf(tau, sizeof tau, "%.17g", expected->tau);
    std::snprintf(objective, sizeof objective, "%.17g", expected->objective);
    // at_bound: the search ended within its tolerance 0.001 of 0.01 or 0.99.
    const bool atBound = std::abs(expected->tau - 0.01) <= 0.001 || std::abs(expected->tau - 0.99) <= 0.001;
    const std::string firstSeven = date + "," + kKindNames[kind] + "," + std::to_string(MtbfPercent(expected->tau)) +
                                   "," + tau + "," + objective + "," + std::to_string(expected->validPoints) + "," +
                                   (atBound ? "1" : "0") + ",";
    EXPECT_EQ(lines[i + 1].substr(0, firstSeven.size()), firstSeven);
    EXPECT_NEAR(rows[i].rmseBp, expected->rmseBp, 1e-9 * expected->rmseBp);
    EXPECT_NEAR(rows[i].maxAbsBp, expected->maxAbsBp, 1e-9 * expected->maxAbsBp);
    EXPECT_GE(rows[i].maxAbsBp, rows[i].rmseBp);
    // The numbers read back are the doubles of the search.
    EXPECT_EQ(rows[i].tau, expected->tau);
    EXPECT_EQ(rows[i].objective, expected->objective);
    EXPECT_EQ(rows[i].percent, MtbfPercent(rows[i].tau));
    EXPECT_EQ(rows[i].points, i < 5 ? 10 : 3);
  }
  // Calibrate does not depend on tau: every comparison of the search ties.
  EXPECT_EQ(rows[0].percent, 99);
  EXPECT_EQ(rows[0].tauText, "0.98964076265642986");
  EXPECT_EQ(rows[0].atBound, 1);
  EXPECT_EQ(rows[1].atBound, 0) << "single fits 2001-11-09 inside the bracket";
}

TEST_F(FitCommandTest, DefaultKindIsSingle) {
  const std::vector<Row> rows = Rows(Fit({"2001-11-09"}).out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kind, "single");
}

TEST_F(FitCommandTest, KindListsGiveTheKindsInTheOrderOfTheGroup) {
  const std::string all = Fit({"--kind", "all", "2001-11-09"}).out;
  struct Case {
    const char* kinds;
    Lines expected;
  };
  const Case cases[] = {
      {"single,uniform", {"single", "uniform"}},
      {"uniform,single", {"single", "uniform"}},
      {"linear,linear", {"linear"}},
      {"quartercircle,all", kKindNames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    const CommandOutcome fit = Fit({"--kind", c.kinds, "2001-11-09"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    Lines kinds;
    for (const Row& row : Rows(fit.out)) {
      kinds.push_back(row.kind);
      // Each row is the row of that kind in the run of all five.
      EXPECT_NE(all.find(row.date + "," + row.kind + "," + std::to_string(row.percent) + "," + row.tauText + ","),
                std::string::npos);
    }
    EXPECT_EQ(kinds, c.expected);
  }
}

TEST_F(FitCommandTest, OutWritesTheFileWholeAndOnlyWhenARowWasFitted) {
  const CommandOutcome toStandardOutput = Fit({"2001-11-09", "2001-11-13"});
  ASSERT_EQ(toStandardOutput.status, 0);
  struct Case {
    const char* what;
    Lines args;
    int status;
    std::string file;  // what fits.csv then holds; "" for no file
    std::string err;
  };
  const Case cases[] = {
      {"rows", {"--out", "fits.csv", "2001-11-09", "2001-11-13"}, 0, toStandardOutput.out, ""},
      {"no row: no file, not even the header", {"--out", "fits.csv", "2001-11-12"}, 1, "", noData1112Line},
      {"a file that cannot be read",
       {"--out", "fits.csv", "--data", "absent.txt"},
       1,
       "",
       "termfit fit: cannot open \"absent.txt\": No such file or directory\n"},
      {"standard output by name", {"--out", "-", "2001-11-12"}, 1, "", noData1112Line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_.Path() / "fits.csv");
    const CommandOutcome fit = Fit(c.args);
    EXPECT_EQ(fit.status, c.status);
    EXPECT_EQ(fit.out, "");
    EXPECT_EQ(fit.err, c.err);
    EXPECT_EQ(std::filesystem::exists(dir_.Path() / "fits.csv"), !c.file.empty());
    EXPECT_EQ(ReadFile(dir_.Path() / "fits.csv"), c.file);
  }
  // An existing file is replaced only with --force.
  ASSERT_EQ(Fit({"--out", "fits.csv", "2001-11-09", "2001-11-13"}).status, 0);
  const CommandOutcome refused = Fit({"--out", "fits.csv", "2001-11-08"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "termfit fit: \"fits.csv\" exists already; give --force to replace it\n");
  EXPECT_EQ(ReadFile(dir_.Path() / "fits.csv"), toStandardOutput.out);
  const CommandOutcome forced = Fit({"--out", "fits.csv", "--force", "2001-11-08"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(ReadFile(dir_.Path() / "fits.csv"), Fit({"2001-11-08"}).out);
}

TEST_F(FitCommandTest, DataTakesAFolderForItsTermdataFile) {
  std::filesystem::create_directory(dir_.Path() / "yields");
  dir_.Write("yields/termdata.txt", TermFile({day1113}));
  const CommandOutcome fit = Fit({"--data", "yields", "2001-11-13", "2001-11-09"});
  EXPECT_EQ(fit.status, 0);
  EXPECT_EQ(Dates(fit.out), Lines{"2001-11-13"});
  EXPECT_EQ(fit.err, "termfit fit: 2001-11-09: not in \"yields/termdata.txt\": it has no line 200111.09\n");
  EXPECT_EQ(Fit({"--data", "yields/"}).out, Fit({"--data", "yields/termdata.txt"}).out);
}

TEST_F(FitCommandTest, WholeFileAndPerDateOperandsGiveTheSameRowsAndFaults) {
  const CommandOutcome whole = Fit({"--kind", "all"});
  const CommandOutcome perDate = Fit({"--kind", "all", "2001-11-09", "2001-11-12", "2001-11-13", "2001-11-14",
                                      "2001-11-08", "2001-11-15", "2001-11-16", "1962-01-02", "2010-01-04"});
  EXPECT_EQ(whole.status, 0);
  EXPECT_EQ(perDate.status, 0);
  EXPECT_EQ(whole.out, perDate.out);
  // A named day without data says so; the whole file passes over its line.
  EXPECT_EQ(whole.err, scaleFault1114 + scaleFault1115 + overflowFault1116);
  EXPECT_EQ(perDate.err, noData1112Line + whole.err);
  // Five rows each for the five days with data, in file order.
  Lines expected;
  for (const char* date : {"2001-11-09", "2001-11-13", "2001-11-08", "1962-01-02", "2010-01-04"})
    expected.resize(expected.size() + 5, date);
  EXPECT_EQ(Dates(whole.out), expected);
}

TEST_F(FitCommandTest, OfDuplicateKeysTheFirstLineCounts) {
  const CommandOutcome withSecond = Fit({});
  const CommandOutcome operandWithSecond = Fit({"2001-11-13"});
  Lines firstOnly = kLines;
  firstOnly.erase(std::find(firstOnly.begin(), firstOnly.end(), second1113));
  dir_.Write("termdata.txt", TermFile(firstOnly));
  const CommandOutcome withoutSecond = Fit({});
  ASSERT_EQ(withoutSecond.status, 0) << withoutSecond.err;
  EXPECT_EQ(withSecond.out, withoutSecond.out);
  EXPECT_EQ(operandWithSecond.out, Fit({"2001-11-13"}).out);
  dir_.Write("termdata.txt", TermFile({second1113, day1113}));
  EXPECT_NE(Fit({"2001-11-13"}).out, operandWithSecond.out) << "the second line must give another fit";
}

TEST_F(FitCommandTest, DaysWithoutDataAreSkippedAndFaultyDaysReported) {
  struct Case {
    const char* what;
    Lines operands;
    int status;
    Lines dates;
    std::string err;
  };
  const Case cases[] = {
      {"no line, a line without data", {"2001-11-10", "2001-11-12"}, 1, {}, noLine1110 + noData1112Line},
      {"a year the window's fields refuse, and no line of 2061",
       {"2010-01-04", "2061-12-31"},
       0,
       {"2010-01-04"},
       "termfit fit: 2061-12-31: not in \"termdata.txt\": it has no line 206112.31\n"},
      {"one valid point, then a day with data", {"2001-11-14", "2001-11-09"}, 0, {"2001-11-09"}, scaleFault1114},
      {"equal rates only", {"2001-11-15"}, 1, {}, scaleFault1115},
      {"a number too large for a double", {"2001-11-16", "2001-11-13"}, 0, {"2001-11-13"}, overflowFault1116},
      {"skipped and reported days around a day with data",
       {"2001-11-12", "2001-11-15", "2001-11-08", "2001-11-14"},
       0,
       {"2001-11-08"},
       noData1112Line + scaleFault1115 + scaleFault1114},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandOutcome fit = Fit(c.operands);
    EXPECT_EQ(fit.status, c.status);
    EXPECT_EQ(Dates(fit.out), c.dates);
    EXPECT_EQ(fit.err, c.err);
  }
}

TEST_F(FitCommandTest, FromAndToKeepTheDaysBetweenThemInFileOrder) {
  struct Case {
    Lines range;
    Lines dates;
  };
  const Case cases[] = {
      {{}, {"2001-11-09", "2001-11-13", "2001-11-08", "1962-01-02", "2010-01-04"}},
      {{"--from", "2001-11-09", "--to", "2001-11-13"}, {"2001-11-09", "2001-11-13"}},
      {{"--from", "2001-11-13", "--to", "2001-11-13"}, {"2001-11-13"}},
      {{"--from", "2001-11-09"}, {"2001-11-09", "2001-11-13", "2010-01-04"}},
      {{"--from", "2003-01-01"}, {"2010-01-04"}},
      {{"--to", "2001-11-08"}, {"2001-11-08", "1962-01-02"}},
      {{"--to", "1999-12-31"}, {"1962-01-02"}},
      {{"--from", "1999-02-28", "--to", "1999-03-01"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.range));
    const CommandOutcome fit = Fit(c.range);
    EXPECT_EQ(Dates(fit.out), c.dates);
    EXPECT_EQ(fit.status, c.dates.empty() ? 1 : 0);
  }
}

TEST_F(FitCommandTest, BadArgumentsGiveTheUsage) {
  struct Case {
    Lines args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--kind", "cubic"}, "--kind: unknown kind \"cubic\""},
      {{"--kind", "Single"}, "--kind: unknown kind \"Single\""},
      {{"--kind", "single,"}, "--kind: unknown kind \"\""},
      {{"--force"}, "--force goes only with --out"},
      {{"--kind"}, "option --kind needs a value"},
      {{"--kind", "all", "--kind", "single"}, "option --kind given twice"},
      {{"--frob"}, "unknown option \"--frob\""},
      {{"--verbose=yes"}, "option --verbose takes no value"},
      {{"2001-11-31"}, "\"2001-11-31\" is not a calendar day"},
      {{"2001-11-09", "20011109"}, "malformed date \"20011109\""},
      {{"2001-11-09", "2001-11-0x"}, "malformed date \"2001-11-0x\""},
      {{"--from", "2001-1-01"}, "--from: malformed date \"2001-1-01\""},
      {{"--to", "2001-02-29"}, "--to: \"2001-02-29\" is not a calendar day"},
      {{"--from", "2001-11-10", "--to", "2001-11-09"}, "--from 2001-11-10 is after --to 2001-11-09"},
      {{"1961-12-31"}, "date outside 1962 to 2061: 1961-12-31"},
      {{"2062-01-01"}, "date outside 1962 to 2061: 2062-01-01"},
      {{"--jobs", "0"}, "--jobs: \"0\" is not a whole number from 1 to 256"},
      {{"--jobs", "257"}, "--jobs: \"257\" is not a whole number from 1 to 256"},
      {{"--jobs", "-1"}, "--jobs: \"-1\" is not a whole number from 1 to 256"},
      {{"--jobs", "4x"}, "--jobs: \"4x\" is not a whole number from 1 to 256"},
      {{"--jobs", "99999999999"}, "--jobs: \"99999999999\" is not a whole number from 1 to 256"},
      {{"--model", "cubic"}, "--model: unknown model \"cubic\""},
      {{"--tau", "2"}, "--tau goes only with --model"},
      {{"--model", "lifetime", "--tau", "2"}, "--tau goes with --model nelson-siegel or svensson"},
      {{"--model", "nelson-siegel", "--tau", "1,3"}, "--tau T1,T2 goes with --model svensson"},
      {{"--model", "svensson", "--kind", "all"}, "--kind goes with --model lifetime"},
      {{"--constraints", "none"}, "--constraints goes only with --model"},
      {{"--model", "lifetime", "--constraints", "none"}, "--constraints goes with --model nelson-siegel or svensson"},
      {{"--residuals"}, "--residuals goes only with --model"},
      {{"--model", "none", "--series", "par", "--residuals"},
       "--residuals goes with --model nelson-siegel or svensson"},
      {{"--model", "svensson", "--constraints", "loose"},
       "--constraints: unknown constraints \"loose\" (economic or none)"},
      {{"--model", "svensson", "--tau", "0.05"}, "--tau: t1 \"0.05\" is not from 0.1 to 30 years"},
      {{"--model", "svensson", "--tau", "1,1.2"},
       "--tau: t2 \"1.2\" is neither from 1.5 times t1 to 45 years nor from 0.1 years to t1 / 1.5"},
      {{"--model", "svensson", "--tau", "1,0.7"},
       "--tau: t2 \"0.7\" is neither from 1.5 times t1 to 45 years nor from 0.1 years to t1 / 1.5"},
      {{"--model", "svensson", "--tau", "1,0.09"},
       "--tau: t2 \"0.09\" is neither from 1.5 times t1 to 45 years nor from 0.1 years to t1 / 1.5"},
      {{"--model", "svensson", "--tau", "1,2,3"}, "--tau: \"1,2,3\" is not T or T1,T2"},
      {{"--model", "svensson", "--tau", "1e1"}, "--tau: \"1e1\" is not a number of years"},
      {{"--model", "svensson", "--tau", "nan"}, "--tau: \"nan\" is not a number of years"},
      {{"--model", "none"}, "--model none goes with --series"},
      {{"--model", "none", "--tau", "2", "--series", "zero"}, "--tau goes with --model nelson-siegel or svensson"},
      {{"--model", "none", "--kind", "all", "--series", "zero"}, "--kind goes with --model lifetime"},
      {{"--series", "zero"}, "--series goes only with --model"},
      {{"--model", "lifetime", "--series", "zero"}, "--series goes with --model nelson-siegel, svensson or none"},
      {{"--model", "svensson", "--at", "1"}, "--at goes only with --series"},
      {{"--model", "svensson", "--series", "spot"},
       "--series: unknown series \"spot\" (par, zero, forward, forward1y, discount)"},
      {{"--model", "svensson", "--series", "zero,par,zero"}, "--series: series \"zero\" named twice"},
      {{"--model", "svensson", "--series", "zero", "--at", "0"},
       "--at: \"0\" is not a term in years above 0 and at most 30"},
      {{"--model", "svensson", "--series", "zero", "--at", "30.5"},
       "--at: \"30.5\" is not a term in years above 0 and at most 30"},
      {{"--model", "svensson", "--series", "zero", "--at", "1e1"},
       "--at: \"1e1\" is not a term in years above 0 and at most 30"},
      {{"--model", "svensson", "--series", "zero", "--at", "1,2,1.0"}, "--at: term \"1.0\" named twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome fit = Fit(c.args);
    EXPECT_EQ(fit.status, 2);
    EXPECT_EQ(fit.out, "");
    EXPECT_EQ(fit.err, "termfit fit: " + c.problem + "\n" + kUsage);
  }
  const CommandOutcome help = Fit({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.substr(0, kUsage.size()), kUsage);
  EXPECT_NE(help.out.find("\n  --kind KIND,... "), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  --constraints WHICH "), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
}

// Days fitted on several threads give what one thread gives, byte for byte
// and in the same order: the rows, the faults and the console record.
TEST_F(FitCommandTest, JobsWriteWhatOneThreadWrites) {
  struct Case {
    const char* what;
    Lines args;
  };
  const Case cases[] = {
      {"the whole fixture with its faulty days", {"--kind", "all", "--verbose"}},
      {"operands out of order", {"--verbose", "2001-11-16", "2001-11-09", "2001-11-12", "2001-11-14", "2001-11-13"}},
      {"four years of the sample data",
       {"--data", TS_SAMPLE_DATA_FILE, "--kind", "all", "--from", "1990-01-01", "--to", "1993-12-31", "--verbose"}},
      {"a missing file", {"--data", "absent.txt", "--verbose", "2001-11-09", "2001-11-13"}},
      {"svensson over the fixture", {"--model", "svensson", "--verbose"}},
      {"nelson-siegel over four years of the sample data",
       {"--data", TS_SAMPLE_DATA_FILE, "--model", "nelson-siegel", "--from", "1990-01-01", "--to", "1993-12-31"}},
      {"svensson with every series over the fixture",
       {"--model", "svensson", "--series", "par,zero,forward,forward1y,discount", "--verbose"}},
      {"the bootstrap over four years of the sample data",
       {"--data", TS_SAMPLE_DATA_FILE, "--model", "none", "--series", "zero,forward", "--at", "0.5,7,30", "--from",
        "1990-01-01", "--to", "1993-12-31"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One job fits inline, day after day; the others on workers that begin
    // the days from the last, so that the days finish out of their order.
    // The console record of --verbose comes on the error stream among the
    // faults.
    std::vector<CommandOutcome> runs;
    for (const char* jobs : {"1", "4", "1"}) {
      Lines args = c.args;
      args.insert(args.end(), {"--jobs", jobs});
      std::optional<ReversedDayStart> reversed;
      if (!runs.empty()) reversed.emplace();
      runs.push_back(Fit(args));
    }
    for (std::size_t r = 1; r < runs.size(); ++r) {
      SCOPED_TRACE(r == 1 ? "four jobs" : "one worker");
      EXPECT_EQ(runs[r].status, runs[0].status);
      EXPECT_EQ(runs[r].out, runs[0].out);
      EXPECT_TRUE(runs[r].err == runs[0].err) << "the faults or the console records differ";
    }
  }
  // The sample span has work enough for four threads.
  const CommandOutcome sample = Fit({"--data", TS_SAMPLE_DATA_FILE, "--from", "1990-01-01", "--to", "1993-12-31"});
  EXPECT_GT(Rows(sample.out).size(), 900u);
}

TEST_F(FitCommandTest, NamedDaysFoundInOnePassAreWhatEachLookupOfItsKeyFinds) {
  // A character 26 within the line of 2001-11-09 ends the data there:
  // 2001-11-13 after it is not in the file, 2001-11-09 keeps the points
  // before it.
  const std::string cut1109 = "200111.09   1.92 1.83 1.82 2.02 2.45 2.86\x1A 3.62 4.09 4.34 ND 5.05 4.88";
  dir_.Write("termdata.txt", TermFile({day1108, cut1109, day1113}));
  const Lines named = {"2001-11-09", "2001-11-13", "2001-11-08", "2001-11-10"};
  const CommandOutcome fit = Fit(named);
  EXPECT_EQ(fit.status, 0);
  EXPECT_EQ(Dates(fit.out), (Lines{"2001-11-09", "2001-11-08"}));
  // What each day's own lookup of its key (LookUpDataLine) says of it.
  const auto day = [](const char* iso) { return *ParseDay(iso).value; };
  const std::string expected =
      "termfit fit: 2001-11-09: " +
      CutLineNote(day("2001-11-09"), "termdata.txt", LookUpDataLine("200111.09", "termdata.txt")) + "\n" +
      "termfit fit: 2001-11-13: " + NoDataSetReason(day("2001-11-13"), "termdata.txt") + "\n" +
      "termfit fit: 2001-11-10: " + NoDataSetReason(day("2001-11-10"), "termdata.txt") + "\n";
  EXPECT_EQ(fit.err, expected);
  EXPECT_NE(expected.find("within the line 200111.09"), std::string::npos);
  EXPECT_NE(expected.find("before any line 200111.13"), std::string::npos);
  // A line too long is passed over when it is another day's, and is the
  // reason of the day whose line it is.
  const std::string long1112 = "200111.12   " + std::string((1 << 20) + 10, '1');
  dir_.Write("termdata.txt", TermFile({long1112, day1113}));
  const CommandOutcome other = Fit({"2001-11-13"});
  EXPECT_EQ(other.status, 0);
  EXPECT_EQ(other.err, "");
  EXPECT_EQ(Dates(other.out), Lines{"2001-11-13"});
  const CommandOutcome own = Fit({"2001-11-13", "2001-11-12"});
  EXPECT_EQ(own.status, 0);
  EXPECT_EQ(Dates(own.out), Lines{"2001-11-13"});
  EXPECT_EQ(own.err, "termfit fit: 2001-11-12: \"termdata.txt\", line 42 is longer than 1048576 bytes\n");
}

TEST_F(FitCommandTest, AMissingDataFileGivesTheIoError) {
  for (const Lines& args : {Lines{"--data", "absent.txt"}, Lines{"--data", "absent.txt", "2001-11-09"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const CommandOutcome fit = Fit(args);
    EXPECT_EQ(fit.status, 1);
    EXPECT_EQ(fit.out, "");
    EXPECT_EQ(fit.err, "termfit fit: cannot open \"absent.txt\": No such file or directory\n");
  }
}

TEST_F(FitCommandTest, DataOptionNamesTheFileInFaultMessages) {
  dir_.Write("other.txt", TermFile({onePoint1114, day1113}));
  const CommandOutcome fit = Fit({"--data", "other.txt"});
  EXPECT_EQ(fit.status, 0);
  EXPECT_EQ(Dates(fit.out), Lines{"2001-11-13"});
  EXPECT_EQ(fit.err,
            "termfit fit: 2001-11-14: invalid floating-point operation: scaling the rates of 200111.14 in "
            "\"other.txt\", whose valid rates are all equal\n");
}

TEST_F(FitCommandTest, VerboseSendsTheConsoleRecordToTheErrorStreamOnly) {
  dir_.Write("termdata.txt", TermFile({day1113, month13, noData1112, year2062, feb29of1999}));
  const std::string record1113 = "200111.13\n Term Rate\n   12 2.00\n   36 3.10\n  120 6.00\n";
  // The console record of each day comes before the faults of that day.
  struct Case {
    Lines args;
    std::string err;
  };
  const Case cases[] = {
      {{"2001-11-13"}, ""},
      {{}, ""},
      {{"--verbose", "2001-11-13", "2001-11-12"}, record1113 + "200111.12\nNo Data\n" + noData1112Line},
      // The lines passed over are not read at all.
      {{"--verbose"}, record1113 + "200111.12\nNo Data\n"},
  };
  const std::string rows = Fit({"2001-11-13"}).out;
  ASSERT_EQ(Dates(rows), Lines{"2001-11-13"});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome fit = Fit(c.args);
    EXPECT_EQ(fit.status, 0);
    EXPECT_EQ(fit.out, rows);
    EXPECT_EQ(fit.err, c.err);
  }
}

// fitCommand on streams whose error stream shows on a terminal.
CommandOutcome FitOnTerminal(const Lines& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = fitCommand.Run(args, {STDIN_FILENO, out, err, true});
  return {status, out.str(), err.str()};
}

TEST_F(FitCommandTest, ALongRunDrawsAProgressBarWhenTheErrorStreamIsATerminal) {
  Lines lines;
  for (int year : {2000, 2001})
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) {
        const Date date{year, month, day};
        if (!IsGregorianDay(date)) continue;
        lines.push_back(KeyText(date) + "   ND ND ND 2.00 ND 3.10 ND ND 6.00 ND ND ND");
      }
  ASSERT_EQ(lines.size(), 731u);
  dir_.Write("termdata.txt", TermFile(lines));

  CommandOutcome fit = FitOnTerminal({});
  const std::string& terminal = fit.err;
  EXPECT_EQ(fit.status, 0);
  EXPECT_EQ(Rows(fit.out).size(), 731u);
  ASSERT_FALSE(terminal.empty());
  EXPECT_EQ(terminal.front(), '\r');
  EXPECT_EQ(terminal.substr(terminal.rfind('\r')), "\r[" + std::string(50, '#') + "] 100% 731/731\n");

  // A short run, and any run while the error stream is no terminal, draw none.
  fit = FitOnTerminal({"2001-11-09", "2001-11-13"});
  EXPECT_EQ(fit.err, "");
  EXPECT_EQ(Rows(fit.out).size(), 2u);
  fit = Fit({});
  EXPECT_EQ(fit.err, "");
  EXPECT_EQ(Rows(fit.out).size(), 731u);

  // With --verbose the terminal shows the console record alone, whose lines
  // would otherwise run on after the bar's.
  std::string record;
  for (const std::string& line : lines)
    record += line.substr(0, keyLength) + "\n Term Rate\n   12 2.00\n   36 3.10\n  120 6.00\n";
  {
    fit = FitOnTerminal({"--verbose"});
    const std::string& shown = fit.err;
    EXPECT_TRUE(shown == record) << shown.substr(0, 200);
  }
  EXPECT_EQ(Rows(fit.out).size(), 731u);
}

// The fits of the window itself: after "Read Data : " and "Best Fit" its MTBF
// control shows the row's percentage, and a faulty day's message box shows
// the error of the day's line on standard error.
class FitCommandWindowTest : public WindowFixture {};

TEST_F(FitCommandWindowTest, BestFitOfTheWindowShowsTheRowsPercentagesAndFaults) {
  dir_.Write("termdata.txt", TermFile(kLines));
  const CommandOutcome fit = Fit({"--kind", "all"});
  ASSERT_EQ(fit.status, 0);
  std::vector<Row> rows = Rows(fit.out);
  ASSERT_EQ(rows.size(), 25u);
  // The window's year field refuses 2010 ("Not Found"); termfit alone reaches it.
  ASSERT_EQ(rows.back().date, "2010-01-04");
  rows.resize(20);

  Open(TermFile(kLines));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.date + " " + row.kind);
    SetDateTexts(FieldsOf(row.date));
    const int kind = static_cast<int>(std::find(kKindNames.begin(), kKindNames.end(), row.kind) - kKindNames.begin());
    form_->lifeTimesGroup->Item(kind)->click();
    form_->readDataButton->click();
    form_->mtbfSpin->setValue(kind % 2 == 0 ? 1 : 100);  // so that Best Fit must write it
    form_->bestFitButton->click();
    EXPECT_EQ(form_->mtbfSpin->value(), row.percent);
    EXPECT_TRUE(messages_.empty());
  }

  for (const std::string& fault : Split(fit.err, '\n')) {
    const std::string iso = fault.substr(std::string("termfit fit: ").size(), 10);
    SCOPED_TRACE(iso);
    messages_.clear();
    SetDateTexts(FieldsOf(iso));
    form_->readDataButton->click();
    form_->bestFitButton->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ("termfit fit: " + iso + ": " + messages_[0].text, fault);
  }
}

TEST(FitSharedData, WholeFileAndPerDateRunsAgreeOverTheYear2001) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  const CommandOutcome whole =
      Fit({"--data", path.string(), "--kind", "all", "--from", "2001-01-01", "--to", "2001-12-31"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  Lines perDateArgs = {"--data", path.string(), "--kind", "all"};
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 31; ++day) {
      const Date date{2001, month, day};
      if (IsGregorianDay(date)) perDateArgs.push_back(IsoText(date));
    }
  ASSERT_EQ(perDateArgs.size(), 4u + 365u);
  const CommandOutcome perDate = Fit(perDateArgs);
  EXPECT_EQ(perDate.status, 0);
  EXPECT_EQ(whole.out, perDate.out);
  // Of the named days, those without data say why; the rest is the whole run's.
  std::string faults;
  int withoutData = 0;
  for (const std::string& line : Split(perDate.err, '\n')) {
    const bool reason =
        line.find(": not in \"") != std::string::npos || line.find(": no data on that day: ") != std::string::npos;
    withoutData += reason ? 1 : 0;
    if (!reason) faults += line + "\n";
  }
  EXPECT_EQ(faults, whole.err);

  // Every business day of the year, five kinds each; holidays have no data.
  const std::vector<Row> rows = Rows(whole.out);
  EXPECT_EQ(rows.size() % 5, 0u);
  EXPECT_GT(rows.size(), 5u * 240);
  EXPECT_EQ(static_cast<std::size_t>(withoutData), 365 - rows.size() / 5);
  EXPECT_EQ(rows.front().date, "2001-01-02");
  EXPECT_EQ(rows.back().date, "2001-12-31");
  const auto row =
      std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.date == "2001-11-09" && r.kind == "single"; });
  ASSERT_NE(row, rows.end());
  const std::optional<WindowFit> fit = FitAsTheWindow(FieldsOf(row->date), Single, path.string());
  ASSERT_TRUE(fit.has_value());
  EXPECT_EQ(row->tau, fit->tau);
  EXPECT_EQ(row->objective, fit->objective);
  EXPECT_EQ(row->points, 10);
}

}  // namespace

namespace {

// The rows of a curve model's CSV, split into their twelve fields.
std::vector<Lines> CurveRows(const std::string& text) {
  std::vector<Lines> rows;
  if (text.empty()) return rows;
  const Lines lines = Split(text, '\n');
  EXPECT_EQ(lines[0], "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    Lines f;
    std::size_t start = 0;
    for (std::size_t comma; (comma = lines[i].find(',', start)) != std::string::npos; start = comma + 1)
      f.push_back(lines[i].substr(start, comma - start));
    f.push_back(lines[i].substr(start));
    EXPECT_EQ(f.size(), 12u) << lines[i];
    if (f.size() == 12) rows.push_back(f);
  }
  return rows;
}

TEST_F(FitCommandTest, CurveModelsGiveTheirParametersAndDistancesPerDay) {
  // The terms in years and the rates of line20011109, its 1-month yield
  // among them.
  const std::vector<double> years = {1.0 / 12, 0.25, 0.5, 1, 2, 3, 5, 7, 10, 20, 30};
  const std::vector<double> rates = {1.92, 1.83, 1.82, 2.02, 2.45, 2.86, 3.62, 4.09, 4.34, 5.05, 4.88};
  struct Case {
    Lines args;
    Lines dates;
    std::string err;
    std::string t1;  // fixed by --tau, "" when searched
    std::string t2;
  };
  // By default four points: Nelson-Siegel's decay held on a day of four
  // (1962-01-02), Svensson then its Nelson-Siegel fit; without constraints
  // as many as the parameters.
  const Case cases[] = {
      {{"--model", "nelson-siegel", "2001-11-09", "2001-11-13", "1962-01-02"},
       {"2001-11-09", "1962-01-02"},
       "termfit fit: 2001-11-13: 3 valid points, fewer than the 4 that nelson-siegel needs (one more than its 3 "
       "betas)\n",
       "",
       ""},
      {{"--model", "nelson-siegel", "--constraints", "none", "2001-11-09", "2001-11-13", "1962-01-02"},
       {"2001-11-09", "1962-01-02"},
       "termfit fit: 2001-11-13: 3 valid points, fewer than the 4 parameters of nelson-siegel\n",
       "",
       ""},
      {{"--model", "nelson-siegel", "--tau", "2", "2001-11-13", "1962-01-02"},
       {"1962-01-02"},
       "termfit fit: 2001-11-13: 3 valid points, fewer than the 4 that nelson-siegel needs (one more than its 3 "
       "betas)\n",
       "2",
       ""},
      {{"--model", "svensson", "1962-01-02", "2001-11-13", "2001-11-09"},
       {"1962-01-02", "2001-11-09"},
       "termfit fit: 2001-11-13: 3 valid points, fewer than the 4 that svensson needs (one more than the 3 betas of "
       "nelson-siegel, to which it falls back)\n",
       "",
       ""},
      {{"--model", "svensson", "--constraints", "none", "1962-01-02", "2001-11-09"},
       {"2001-11-09"},
       "termfit fit: 1962-01-02: 4 valid points, fewer than the 6 parameters of svensson\n",
       "",
       ""},
      {{"--model", "svensson", "--tau", "1", "1962-01-02"}, {"1962-01-02"}, "", "1", ""},
      {{"--model", "svensson", "--tau", "1,4", "1962-01-02"}, {"1962-01-02"}, "", "1", "4"},
      {{"--model", "nelson-siegel", "--tau", "1.5", "2001-11-09"}, {"2001-11-09"}, "", "1.5", ""},
      {{"--model", "svensson", "--tau", "1,4", "2001-11-09"}, {"2001-11-09"}, "", "1", "4"},
      {{"--model", "svensson", "--tau", "3,0.5", "2001-11-09"}, {"2001-11-09"}, "", "3", "0.5"},
      {{"--model", "svensson", "--tau", "1", "2001-11-09"}, {"2001-11-09"}, "", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome fit = Fit(c.args);
    EXPECT_EQ(fit.status, c.dates.empty() ? 1 : 0);
    EXPECT_EQ(fit.err, c.err);
    const std::vector<Lines> rows = CurveRows(fit.out);
    ASSERT_EQ(rows.size(), c.dates.size());
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r][0], c.dates[r]);
    if (rows.empty() || rows[0][0] != "2001-11-09") continue;
    const Lines& f = rows[0];
    const bool svensson = c.args[1] == "svensson";
    EXPECT_EQ(f[1], c.args[1]);
    EXPECT_EQ(f[5].empty(), !svensson) << "b3";
    EXPECT_EQ(f[7].empty(), !svensson) << "t2";
    EXPECT_EQ(f[10], "11");
    if (!c.t1.empty()) {
      EXPECT_EQ(f[6], c.t1);
    }
    if (!c.t2.empty()) {
      EXPECT_EQ(f[7], c.t2);
      EXPECT_EQ(f[11], "0") << "nothing searched, nothing at a bound";
    }
    // The distances recomputed from the row's own parameters.
    const double b0 = std::stod(f[2]), b1 = std::stod(f[3]), b2 = std::stod(f[4]);
    const double b3 = svensson ? std::stod(f[5]) : 0, t1 = std::stod(f[6]), t2 = svensson ? std::stod(f[7]) : 1;
    double squares = 0;
    double largest = 0;
    for (std::size_t i = 0; i < years.size(); ++i) {
      const double x1 = years[i] / t1;
      const double x2 = years[i] / t2;
      const double model = SvenssonYieldAt({b0, b1, b2, b3}, x1, x2);
      const double bp = (rates[i] - model) * 100;
      squares += bp * bp;
      largest = std::max(largest, std::abs(bp));
    }
    EXPECT_NEAR(std::stod(f[8]), std::sqrt(squares / 11), 1e-8);
    EXPECT_NEAR(std::stod(f[9]), largest, 1e-8);
  }
}

// Over the whole file the days of too few points for the model are counted,
// one line for each fewest number, and named one by one only with
// --verbose; days named on the command line are named whatever their
// number.
TEST_F(FitCommandTest, DaysOfTooFewPointsAreCountedOverTheWholeFile) {
  struct Case {
    Lines args;
    Lines has;     // lines of standard error, in this order
    Lines hasNot;  // lines standard error must not hold
  };
  const std::string named1113 = "termfit fit: 2001-11-13: 3 valid points, fewer than the 6 parameters of svensson";
  const std::string named1114 = "termfit fit: 2001-11-14: 1 valid point, fewer than the 6 parameters of svensson";
  const Case cases[] = {
      {{"--model", "svensson", "--constraints", "none"},
       {"termfit fit: 5 days with fewer than 6 quotes left out; --verbose names each"},
       {named1113, named1114}},
      {{"--model", "svensson", "--constraints", "none", "--verbose"},
       {named1113, named1114, "termfit fit: 5 days with fewer than 6 quotes left out"},
       {"termfit fit: 5 days with fewer than 6 quotes left out; --verbose names each"}},
      {{"--model", "nelson-siegel"},
       {"termfit fit: 4 days with fewer than 4 quotes left out; --verbose names each"},
       {"termfit fit: 2001-11-13: 3 valid points, fewer than the 4 that nelson-siegel needs (one more than its 3 "
        "betas)"}},
      {{"--model", "svensson", "--constraints", "none", "2001-11-13", "2001-11-14", "2001-11-09"},
       {named1113, named1114},
       {"termfit fit: 2 days with fewer than 6 quotes left out; --verbose names each"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome fit = Fit(c.args);
    const Lines err = Split(fit.err, '\n');
    auto at = err.begin();
    for (const std::string& line : c.has) {
      at = std::find(at, err.end(), line);
      EXPECT_NE(at, err.end()) << line << "\nin\n" << fit.err;
    }
    for (const std::string& line : c.hasNot) EXPECT_EQ(std::find(err.begin(), err.end(), line), err.end()) << line;
  }
}

// The fields of the CSV lines of `text` by the names of its header.
std::vector<std::map<std::string, std::string>> NamedRows(const std::string& text) {
  std::vector<std::map<std::string, std::string>> rows;
  const Lines lines = Split(text, '\n');
  if (lines.empty()) return rows;
  const Lines names = Split(lines[0], ',');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Lines fields = Split(lines[i], ',');
    EXPECT_EQ(fields.size(), names.size()) << lines[i];
    std::map<std::string, std::string> row;
    for (std::size_t j = 0; j < names.size() && j < fields.size(); ++j) row[names[j]] = fields[j];
    rows.push_back(row);
  }
  return rows;
}

TEST_F(FitCommandTest, SeriesAddTheirColumnsAfterTheModels) {
  struct Case {
    Lines args;
    std::string header;
  };
  const std::string curveHeader = "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound";
  std::string everyZero;
  for (int year = 1; year <= 30; ++year) everyZero += ",zero_" + std::to_string(year) + "y";
  const Case cases[] = {
      {{"--model", "svensson", "--series", "par,zero,discount", "--at", "0.5,10"},
       curveHeader + ",par_0.5y,par_10y,zero_0.5y,zero_10y,discount_0.5y,discount_10y"},
      {{"--model", "nelson-siegel", "--series", "forward1y,forward", "--at", "30,0.25"},
       curveHeader + ",forward1y_30y,forward1y_0.25y,forward_30y,forward_0.25y"},
      {{"--model", "nelson-siegel", "--series", "zero"}, curveHeader + everyZero},
      {{"--model", "none", "--series", "zero"}, "date,model,points" + everyZero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Lines args = c.args;
    args.push_back("2001-11-09");
    const CommandOutcome fit = Fit(args);
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(Split(fit.out, '\n')[0], c.header);
    // The model's columns are those of the fit without series.
    if (c.args[1] != "none") {
      const CommandOutcome plain = Fit({"--model", c.args[1], "2001-11-09"});
      const std::string row = Split(fit.out, '\n')[1];
      const std::string plainRow = Split(plain.out, '\n')[1];
      EXPECT_EQ(row.substr(0, plainRow.size() + 1), plainRow + ',');
    }
  }
}

TEST_F(FitCommandTest, SeriesFollowFromTheFittedParCurve) {
  const CommandOutcome fit = Fit({"--model", "svensson", "--series", "par,zero,forward1y,discount", "--at",
                                  "0.25,1,2,5,6,10", "2001-11-09", "2001-11-08"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  for (const auto& row : NamedRows(fit.out)) {
    SCOPED_TRACE(row.at("date"));
    const double b0 = std::stod(row.at("b0")), b1 = std::stod(row.at("b1")), b2 = std::stod(row.at("b2"));
    const double b3 = std::stod(row.at("b3")), t1 = std::stod(row.at("t1")), t2 = std::stod(row.at("t2"));
    for (const char* term : {"0.25", "1", "2", "5", "6", "10"}) {
      SCOPED_TRACE(term);
      const double m = std::stod(term);
      // The par yield is the row's own curve.
      const double x1 = m / t1, x2 = m / t2;
      const double par = SvenssonYieldAt({b0, b1, b2, b3}, x1, x2);
      const std::string at = std::string("_") + term + "y";
      EXPECT_NEAR(std::stod(row.at("par" + at)), par, 1e-12);
      const double zero = std::stod(row.at("zero" + at));
      EXPECT_NEAR(std::stod(row.at("discount" + at)), std::exp(-zero * m / 100), 1e-15);
    }
    // A bill of three months on the semiannual basis, d = (1 + p/200)^(-2t).
    EXPECT_NEAR(std::stod(row.at("zero_0.25y")), 200 * std::log1p(std::stod(row.at("par_0.25y")) / 200), 1e-12);
    // forward1y spans the zero yields of its ends, weighted by their terms.
    EXPECT_NEAR(std::stod(row.at("forward1y_1y")), 2 * std::stod(row.at("zero_2y")) - std::stod(row.at("zero_1y")),
                1e-12);
    EXPECT_NEAR(std::stod(row.at("forward1y_5y")), 6 * std::stod(row.at("zero_6y")) - 5 * std::stod(row.at("zero_5y")),
                1e-12);
  }
}

// The residual columns: the quote less the row's own curve at each term
// the day quotes, in basis points, empty where it has none; their root mean
// square and largest size are the row's rmse_bp and max_abs_bp.
TEST_F(FitCommandTest, TheResidualsGiveBackTheFitsErrors) {
  const std::string gaps = "200111.20   ND 1.90 1.88 2.10 2.60 ND 3.70 4.20 4.40 ND 5.10 5.00";
  dir_.Write("days.txt", TermFile({gaps, day1108}));
  const Lines columns = {"1m", "3m", "6m", "1y", "2y", "3y", "5y", "7y", "10y", "20y", "30y"};
  const std::vector<double> years = {1.0 / 12, 0.25, 0.5, 1, 2, 3, 5, 7, 10, 20, 30};
  for (const char* model : {"nelson-siegel", "svensson"}) {
    SCOPED_TRACE(model);
    const CommandOutcome fit =
        Fit({"--data", "days.txt", "--model", model, "--residuals", "--series", "par", "--at", "1"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    EXPECT_EQ(Split(fit.out, '\n')[0],
              "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound,resid_1m,resid_3m,resid_6m,resid_1y,"
              "resid_2y,resid_3y,resid_5y,resid_7y,resid_10y,resid_20y,resid_30y,par_1y");
    const auto rows = NamedRows(fit.out);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.at("date"));
      const Lines quotes = Split((row.at("date") == "2001-11-20" ? gaps : day1108).substr(12), ' ');
      const double b0 = std::stod(row.at("b0")), b1 = std::stod(row.at("b1")), b2 = std::stod(row.at("b2"));
      const bool svensson = row.at("model") == "svensson";
      const double b3 = svensson ? std::stod(row.at("b3")) : 0, t1 = std::stod(row.at("t1"));
      const double t2 = svensson ? std::stod(row.at("t2")) : 1;
      double squares = 0, largest = 0;
      int count = 0;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string quote = quotes[i < 9 ? i : i + 1];  // the unused slot before 20 years
        const std::string field = row.at("resid_" + columns[i]);
        SCOPED_TRACE(columns[i]);
        if (quote == "ND") {
          EXPECT_EQ(field, "");
          continue;
        }
        const double x1 = years[i] / t1, x2 = years[i] / t2;
        const double curve = SvenssonYieldAt({b0, b1, b2, b3}, x1, x2);
        const double resid = std::stod(field);
        EXPECT_NEAR(resid, 100 * (std::stod(quote) - curve), 1e-9);
        squares += resid * resid;
        largest = std::max(largest, std::abs(resid));
        ++count;
      }
      EXPECT_EQ(count, std::stoi(row.at("points")));
      EXPECT_NEAR(std::sqrt(squares / count), std::stod(row.at("rmse_bp")), 1e-12 * std::stod(row.at("rmse_bp")));
      EXPECT_DOUBLE_EQ(largest, std::stod(row.at("max_abs_bp")));
    }
  }
}

// Days no fit can give meaning: a 10-year rate 25 points above the rest,
// whose curve takes its forward rates beyond the band, and a 20-year rate
// 59 points above the others, further from the short rate than b0 and
// b0 + b1 may lie apart. They get their reason, and no row.
TEST_F(FitCommandTest, DaysWithoutAnEconomicFitSayWhy) {
  dir_.Write("odd.txt", TermFile({"200111.20   ND ND ND 5.00 ND 5.00 5.00 ND 30.00 ND ND ND",
                                  "200111.21   ND ND ND 1.00 ND 1.00 1.00 ND 1.00 ND 60.00 ND"}));
  for (const char* model : {"nelson-siegel", "svensson"}) {
    SCOPED_TRACE(model);
    const CommandOutcome fit = Fit({"--data", "odd.txt", "--model", model});
    EXPECT_EQ(fit.status, 1);
    EXPECT_EQ(fit.out, "");
    const std::string reason = std::string(": no fit of ") + model +
                               " within the economic constraints: its level, short rate and forward rates cannot "
                               "all keep near the day's yields\n";
    EXPECT_EQ(fit.err, "termfit fit: 2001-11-20" + reason + "termfit fit: 2001-11-21" + reason);
  }
  // The plain least squares fits them.
  EXPECT_EQ(Fit({"--data", "odd.txt", "--model", "nelson-siegel", "--constraints", "none"}).status, 0);
}

TEST_F(FitCommandTest, TheBootstrapWithoutAModelKeepsTheObservedYields) {
  const CommandOutcome fit =
      Fit({"--model", "none", "--series", "par", "--at", "0.25,0.5,1,2,3,5,7,10,20,30", "2001-11-09", "1962-01-02"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  const auto rows = NamedRows(fit.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("model"), "none");
  EXPECT_EQ(rows[0].at("points"), "11");
  const Lines observed = {"1.83", "1.82", "2.02", "2.45", "2.86", "3.62", "4.09", "4.34", "5.05", "4.88"};
  const Lines terms = {"0.25", "0.5", "1", "2", "3", "5", "7", "10", "20", "30"};
  for (std::size_t i = 0; i < terms.size(); ++i)
    EXPECT_DOUBLE_EQ(std::stod(rows[0].at("par_" + terms[i] + "y")), std::stod(observed[i])) << terms[i];
  // 1962-01-02 has 1, 3, 5 and 10 years: flat beyond them.
  EXPECT_EQ(rows[1].at("points"), "4");
  EXPECT_DOUBLE_EQ(std::stod(rows[1].at("par_0.25y")), 3.22);
  EXPECT_DOUBLE_EQ(std::stod(rows[1].at("par_3y")), 3.70);
  EXPECT_DOUBLE_EQ(std::stod(rows[1].at("par_30y")), 4.06);
}

TEST_F(FitCommandTest, TheCurveModelsReadTheOneMonthColumnWhereTheFileHasIt) {
  // Days of the real file: 2018-07-25 with all eleven maturities, 2001-07-30,
  // the last day before the 1-month series began, with ten.
  dir_.Write("days.txt", TermFile({"200107.30   ND 3.57 3.49 3.56 3.86 4.14 4.63 4.91 5.11 ND 5.63 5.53",
                                   "201807.25   1.90 2.01 2.20 2.42 2.66 2.74 2.82 2.90 2.94 ND 3.00 3.06"}));
  for (const char* model : {"nelson-siegel", "svensson", "none"}) {
    SCOPED_TRACE(model);
    const CommandOutcome fit = Fit({"--data", "days.txt", "--model", model, "--series", "par", "--at", "0.25"});
    ASSERT_EQ(fit.status, 0) << fit.err;
    const auto rows = NamedRows(fit.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("points"), "10");
    EXPECT_EQ(rows[1].at("points"), "11");
  }
  // The lifetime fits keep the window's ten columns.
  const CommandOutcome lifetime = Fit({"--data", "days.txt", "2018-07-25"});
  ASSERT_EQ(Rows(lifetime.out).size(), 1u);
  EXPECT_NE(lifetime.out.find(",10,"), std::string::npos) << lifetime.out;
}

TEST(SeriesColumnsTest, AValueTheCurveCannotGiveIsEmpty) {
  // Par yields climbing to 100 %: no positive discount factor prices the
  // long bonds, and their columns stay empty.
  const DiscountCurve curve([](double t) { return 5 + 3 * t; });
  ASSERT_FALSE(curve.Sound());
  const SeriesColumns columns{{CurveSeries::zero, CurveSeries::par}, {1, 30}};
  EXPECT_EQ(columns.Header(), ",zero_1y,zero_30y,par_1y,par_30y");
  const Lines fields = Split(columns.Fields(curve).substr(1), ',');
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_FALSE(fields[0].empty());
  EXPECT_TRUE(fields[1].empty());
  EXPECT_EQ(fields[2], "8");
  EXPECT_EQ(fields[3], "95");
}

}  // namespace
