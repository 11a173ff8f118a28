// termfit forecast on made-up files: the actual and the random walk are the
// quoted yields of the target's and the origin's days, the forecasts of
// exactly autoregressive factors near the actual, the summary the errors of
// the rows, the months' factors those of fit, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FitCommand.h"
#include "ForecastCommand.h"
#include "TestSupport.h"
#include "calendar/Date.h"
#include "platform/NumberText.h"

namespace {

constexpr double tau = 1.3684;

// The terms in months quoted on the 15th of each month, and their columns in
// a data line (1-month first, the unused slot at 9).
const std::vector<int> terms = {3, 12, 24, 60, 120};
const std::map<int, std::size_t> columns = {{3, 1}, {12, 3}, {24, 4}, {60, 6}, {120, 8}};

// The factors of month `m`: b(m) = a + d r^m, an exact autoregression.
std::array<double, 3> FactorsOfMonth(int m) {
  const std::array<double, 3> a = {6, -2, 1}, d = {1.5, 1, -2}, r = {0.9, 0.8, 0.95};
  std::array<double, 3> b{};
  for (std::size_t i = 0; i < 3; ++i) b[i] = a[i] + d[i] * std::pow(r[i], m);
  return b;
}

// "199003.15": the key of day `day` of the month `m` months after January 1990.
std::string KeyOf(int m, int day) {
  char key[48];
  std::snprintf(key, sizeof key, "%04d%02d.%02d", 1990 + m / 12, m % 12 + 1, day);
  return key;
}

// The yield text of month `m` at `months`, to four decimals.
std::string YieldText(int m, int months) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", NelsonSiegelYield(FactorsOfMonth(m), months, tau));
  return text;
}

// `count` months from January 1990: the 15th quotes every term of `terms`
// on the month's curve (with `still`, on the first month's), the 28th only
// three of them (too few to represent the month) at 9 %.
std::string MonthsFile(int count, bool still = false) {
  std::vector<std::string> lines;
  for (int m = 0; m < count; ++m) {
    std::vector<std::string> fields(12, "ND");
    for (const int months : terms) fields[columns.at(months)] = YieldText(still ? 0 : m, months);
    std::string line = KeyOf(m, 15) + "  ";
    for (const std::string& field : fields) line += " " + field;
    lines.push_back(line);
    lines.push_back(KeyOf(m, 28) + "   ND 9.00 ND 9.00 ND ND ND ND 9.00 ND ND ND");
  }
  return TermFile(lines);
}

std::vector<std::vector<std::string>> Fields(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string>& row = rows.emplace_back();
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(field);
  }
  return rows;
}

double NumberOf(const std::string& text) { return FiniteNumberOf(text).value(); }

class ForecastTest : public testing::Test {
 protected:
  TempWorkDir dir_;
};

// 40 months: at horizon 1 origin o has o pairs, so the forecasts are made
// from months 36, 37 and 38; at horizon 3 from none (month 38 has 36 pairs
// but no month 41).
TEST_F(ForecastTest, ActualAndRandomWalkAreTheQuotedYields) {
  dir_.Write("termdata.txt", MonthsFile(40));
  const CommandOutcome run = RunCommand(forecastCommand, {"--horizons", "3,1", "--summary", "summary.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      run.out.starts_with("origin,target,horizon,term,actual,forecast,random_walk\n"
                          "1993-01-15,1993-02-15,1,3m,"));
  const std::vector<std::vector<std::string>> rows = Fields(run.out);
  ASSERT_EQ(rows.size(), 3 * terms.size());
  const std::string names[] = {"3m", "1y", "2y", "5y", "10y"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int o = 36 + static_cast<int>(i / terms.size());
    const int months = terms[i % terms.size()];
    SCOPED_TRACE(testing::Message() << "origin month " << o << ", " << months << " months");
    const std::vector<std::string>& row = rows[i];
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[0], IsoText(*DateOfKey(KeyOf(o, 15))));
    EXPECT_EQ(row[1], IsoText(*DateOfKey(KeyOf(o + 1, 15))));
    EXPECT_EQ(row[2], "1");
    EXPECT_EQ(row[3], names[i % terms.size()]);
    EXPECT_NEAR(NumberOf(row[4]), std::stod(YieldText(o + 1, months)), 1e-12);
    EXPECT_NEAR(NumberOf(row[6]), std::stod(YieldText(o, months)), 1e-12);
    // The yields are the curve's to four decimals: the forecast misses the
    // actual by little more than that rounding.
    EXPECT_NEAR(NumberOf(row[5]), NumberOf(row[4]), 2e-4);
  }
  // The summary: the root mean square errors of the rows above, in basis points.
  const std::vector<std::vector<std::string>> summary = Fields(ReadFile(dir_.Path() / "summary.csv"));
  EXPECT_TRUE(ReadFile(dir_.Path() / "summary.csv")
                  .starts_with("horizon,term,forecasts,rmse_bp,random_walk_rmse_bp,ratio\n1,3m,3,"));
  ASSERT_EQ(summary.size(), terms.size());
  for (std::size_t t = 0; t < terms.size(); ++t) {
    double model = 0, walk = 0;
    for (std::size_t o = 0; o < 3; ++o) {
      const std::vector<std::string>& row = rows[o * terms.size() + t];
      model += std::pow(NumberOf(row[5]) - NumberOf(row[4]), 2);
      walk += std::pow(NumberOf(row[6]) - NumberOf(row[4]), 2);
    }
    EXPECT_EQ(summary[t][1], names[t]);
    EXPECT_EQ(summary[t][2], "3");
    EXPECT_NEAR(NumberOf(summary[t][3]), 100 * std::sqrt(model / 3), 1e-9);
    EXPECT_NEAR(NumberOf(summary[t][4]), 100 * std::sqrt(walk / 3), 1e-9);
    EXPECT_NEAR(NumberOf(summary[t][5]), std::sqrt(model / walk), 1e-9);
  }
  EXPECT_TRUE(
      run.err.starts_with("termfit forecast: 15 forecasts from origins 1993-01-15 to 1993-03-15\n"
                          "horizon  term  forecasts  rmse_bp  random_walk_rmse_bp  ratio\n"
                          "      1    3m          3 "));
  // --from and --to bound the origins, not the months the regressions use.
  const CommandOutcome one = RunCommand(forecastCommand, {"--from", "1993-02-01", "--to", "1993-02-28"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(Fields(one.out).size(), terms.size());
  EXPECT_TRUE(one.out.find("\n1993-02-15,1993-03-15,1,3m,") != std::string::npos);
}

// Each month's factors are fit's own of its day: fit --model nelson-siegel
// --tau 1.3684 --constraints none.
TEST_F(ForecastTest, TheMonthsFactorsAreThoseOfFit) {
  dir_.Write("termdata.txt", MonthsFile(3));
  std::ostringstream err;
  const std::vector<MonthCurve> months = MonthCurvesOf(DayYieldsOfFile("termdata.txt", err), tau);
  ASSERT_EQ(months.size(), 3u);
  for (const MonthCurve& month : months) {
    const std::string iso = IsoText(DateOfDaysSinceEpoch(month.day.day));
    SCOPED_TRACE(iso);
    const CommandOutcome fit =
        RunCommand(fitCommand, {"--model", "nelson-siegel", "--tau", "1.3684", "--constraints", "none", iso});
    ASSERT_EQ(fit.status, 0) << fit.err;
    const std::vector<std::string> row = Fields(fit.out).at(0);
    EXPECT_EQ(row[2], SeventeenDigits(month.factors[0]));
    EXPECT_EQ(row[3], SeventeenDigits(month.factors[1]));
    EXPECT_EQ(row[4], SeventeenDigits(month.factors[2]));
  }
}

TEST_F(ForecastTest, TooFewPairsGiveNoForecast) {
  dir_.Write("termdata.txt", MonthsFile(37));
  const CommandOutcome run = RunCommand(forecastCommand, {"--out", "forecasts.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "termfit forecast: \"termdata.txt\" gives no forecast: no origin in the span has 36 pairs of "
            "months at a horizon whose target month the file represents (37 months with a day of four "
            "quotes)\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "forecasts.csv"));
  // A summary that cannot be made is found before the forecasts are written.
  dir_.Write("termdata.txt", MonthsFile(40));
  const CommandOutcome lost = RunCommand(forecastCommand, {"--out", "forecasts.csv", "--summary", "none/s.csv"});
  EXPECT_EQ(lost.status, 1);
  EXPECT_EQ(lost.err, "termfit forecast: cannot create \"none/s.csv\": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "forecasts.csv"));
  // 38 months give month 36 its 36 pairs and a target; a window of 36
  // months keeps them all.
  dir_.Write("termdata.txt", MonthsFile(38));
  EXPECT_EQ(Fields(RunCommand(forecastCommand, {"--window", "36"}).out).size(), terms.size());
}

// A curve that never moves: the random walk makes no error, and the ratio
// to it is left empty.
TEST_F(ForecastTest, NoRatioToARandomWalkWithoutError) {
  dir_.Write("termdata.txt", MonthsFile(38, true));
  const CommandOutcome run = RunCommand(forecastCommand, {"--horizons", "1", "--summary", "summary.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::vector<std::string>& row : Fields(ReadFile(dir_.Path() / "summary.csv"))) {
    ASSERT_EQ(row.size(), 5u);  // the empty ratio at the end of the line
    EXPECT_EQ(row[4], "0");
  }
  EXPECT_NE(run.err.find("      1    3m          1      0.0                  0.0      -\n"), std::string::npos)
      << run.err;
}

// A broken file's yields near 1e200 %: the errors, whose squares a double
// cannot hold, are finite numbers in the summary, and the table keeps its
// six columns on every line.
TEST_F(ForecastTest, YieldsNear1e200GiveFiniteErrorsOnWholeLines) {
  std::vector<std::string> lines;
  for (int m = 0; m < 38; ++m) {
    std::vector<std::string> fields(12, "ND");
    for (const int months : terms) fields[columns.at(months)] = std::to_string(1 + (7 * m + months) % 9) + "e199";
    std::string line = KeyOf(m, 15) + "  ";
    for (const std::string& field : fields) line += " " + field;
    lines.push_back(line);
  }
  dir_.Write("termdata.txt", TermFile(lines));
  const CommandOutcome run = RunCommand(forecastCommand, {"--horizons", "1", "--summary", "summary.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::vector<std::string>> summary = Fields(ReadFile(dir_.Path() / "summary.csv"));
  ASSERT_EQ(summary.size(), terms.size());
  for (const std::vector<std::string>& row : summary) {
    EXPECT_GT(FiniteNumberOf(row[3]).value_or(0), 1e155) << row[3];
    EXPECT_GT(FiniteNumberOf(row[4]).value_or(0), 1e155) << row[4];
  }
  std::istringstream err(run.err);
  std::string line;
  std::getline(err, line);  // the count of forecasts
  std::getline(err, line);  // the table's header
  std::size_t rows = 0;
  while (std::getline(err, line)) {
    std::istringstream words(line);
    std::size_t count = 0;
    for (std::string word; words >> word;) ++count;
    EXPECT_EQ(count, 6u) << line;
    ++rows;
  }
  EXPECT_EQ(rows, terms.size());
}

TEST_F(ForecastTest, RefusalsSayWhy) {
  dir_.Write("termdata.txt", MonthsFile(3));
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{"--horizons", "0"}, "--horizons takes whole numbers of months from 1 to 120, not \"0\""},
      {{"--horizons", "1,x"}, "--horizons takes whole numbers of months from 1 to 120, not \"x\""},
      {{"--horizons", "6,1,6"}, "--horizons names \"6\" twice"},
      {{"--window", "35"}, "--window takes expanding or a whole number of months from 36 to 1200, not \"35\""},
      {{"--tau", "1,2"}, "--tau takes one decay in years, not \"1,2\""},
      {{"--from", "1990-02-01", "--to", "1990-01-01"}, "--from 1990-02-01 is after --to 1990-01-01"},
      {{"--out", "f.csv", "--summary", "./f.csv"}, "--out and --summary name the same output \"./f.csv\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const CommandOutcome refused = RunCommand(forecastCommand, c.args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(FirstLine(refused.err), "termfit forecast: " + c.problem);
    EXPECT_EQ(refused.out, "");
  }
}

}  // namespace
