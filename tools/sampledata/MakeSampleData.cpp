// make_sample_data OUTPUT
//
// Writes the sample term data file that ships with the program: synthetic
// daily yields for every business day from 1962-01-02 to 2002-11-22 in the
// term data layout (41 header lines, then one line per day). The yields come
// from a seeded three-factor level/slope/curvature model of the curve whose
// factors revert to a slowly moving history. The random numbers are made
// here from a fixed generator (never std:: distributions) and the rates are
// formatted from whole hundredths, so the same file comes out byte for byte
// on every machine.
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "calendar/Date.h"
#include "platform/Rounding.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TermDataText.h"

namespace {

using std::chrono::sys_days;
using std::chrono::weekday;

constexpr std::uint64_t sampleSeed = 19620102;

sys_days Day(int y, unsigned m, unsigned d) {
  return sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}};
}

const sys_days firstDay = Day(1962, 1, 2);
const sys_days lastDay = Day(2002, 11, 22);

// ---------------------------------------------------------------------------
// Pseudo-random numbers: splitmix64 and Box-Muller.

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // The next 64 random bits (splitmix64).
  std::uint64_t NextBits() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A uniform number in (0, 1], from the top 53 bits.
  double NextUniform() { return static_cast<double>((NextBits() >> 11) + 1) * 0x1.0p-53; }

  // A standard normal number (the cosine half of Box-Muller).
  double NextGaussian() {
    const double u1 = NextUniform();
    const double u2 = NextUniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
  }

 private:
  std::uint64_t state_;
};

// ---------------------------------------------------------------------------
// Calendar: weekends and the observed holidays.

bool IsWeekend(sys_days d) {
  const weekday w{d};
  return w == std::chrono::Saturday || w == std::chrono::Sunday;
}

// A holiday on a fixed date is kept on the Friday before when it falls on a
// Saturday and on the Monday after when it falls on a Sunday.
sys_days Observed(sys_days d) {
  const weekday w{d};
  if (w == std::chrono::Saturday) return d - std::chrono::days{1};
  if (w == std::chrono::Sunday) return d + std::chrono::days{1};
  return d;
}

// The n-th weekday w of month m of year y.
sys_days NthWeekday(int y, unsigned m, weekday w, unsigned n) {
  return sys_days{std::chrono::year{y} / std::chrono::month{m} / w[n]};
}

// The last weekday w of month m of year y.
sys_days LastWeekday(int y, unsigned m, weekday w) {
  return sys_days{std::chrono::year{y} / std::chrono::month{m} / w[std::chrono::last]};
}

// The days on which the holidays of year y are observed. The Monday rules of
// Washington's Birthday, Memorial Day, Columbus Day and (until 1977) Veterans
// Day start in 1971; Martin Luther King Jr. Day counts from 1998.
std::vector<sys_days> HolidaysOf(int y) {
  using std::chrono::Monday;
  using std::chrono::Thursday;
  const bool mondayRules = y >= 1971;
  std::vector<sys_days> days{
      Observed(Day(y, 1, 1)),
      mondayRules ? NthWeekday(y, 2, Monday, 3) : Observed(Day(y, 2, 22)),
      mondayRules ? LastWeekday(y, 5, Monday) : Observed(Day(y, 5, 30)),
      Observed(Day(y, 7, 4)),
      NthWeekday(y, 9, Monday, 1),
      mondayRules ? NthWeekday(y, 10, Monday, 2) : Observed(Day(y, 10, 12)),
      (y >= 1971 && y <= 1977) ? NthWeekday(y, 10, Monday, 4) : Observed(Day(y, 11, 11)),
      NthWeekday(y, 11, Thursday, 4),
      Observed(Day(y, 12, 25)),
  };
  if (y >= 1998) days.push_back(NthWeekday(y, 1, Monday, 3));
  return days;
}

// Every observed holiday of the years first to last (a New Year's Day on a
// Saturday is observed in the year before).
std::set<sys_days> HolidaysBetween(int first, int last) {
  std::set<sys_days> all;
  for (int y = first; y <= last; ++y) {
    for (const sys_days d : HolidaysOf(y)) all.insert(d);
  }
  return all;
}

// ---------------------------------------------------------------------------
// Columns of a data line and the days on which each is quoted.

// Column 0 (one month) is never read as a point and the unused column (9)
// is never quoted; the others are the readable maturities.
constexpr bool IsReadable(std::size_t column) { return column != 0 && column != unusedColumn; }

// Whether column c has a quote on business day d.
bool IsQuoted(std::size_t c, sys_days d) {
  switch (c) {
    case 0:
      return d >= Day(2001, 7, 31);  // 1 month
    case 1:
    case 2:
      return d >= Day(1981, 9, 1);  // 3 and 6 months
    case 4:
      return d >= Day(1976, 6, 1);  // 2 years
    case 7:
      return d >= Day(1969, 7, 1);  // 7 years
    case unusedColumn:
      return false;  // unused slot
    case 10:
      return d <= Day(1986, 12, 31) || d >= Day(1993, 10, 1);  // 20 years
    case 11:
      return d >= Day(1977, 2, 15);  // 30 years
    default:
      return true;  // 1, 3, 5, 10 years
  }
}

// ---------------------------------------------------------------------------
// The yield curve model.
//
// rate(tau) = level + slope * s(tau) + curvature * c(tau), with the
// Nelson-Siegel loadings s(tau) = (1 - e^-x) / x and c(tau) = s(tau) - e^-x
// for x = decay * tau. Each factor follows a discrete Ornstein-Uhlenbeck step
// per trading day, f += k * (mean - f) + sigma * z, towards a mean that moves
// linearly between the anchors below. Each quote gets a small noise of its own.

constexpr double decayPerMonth = 0.0609;

struct FactorStep {
  double reversion;  // k, per trading day
  double sigma;      // daily standard deviation, percentage points
};

constexpr FactorStep levelStep{0.01, 0.05};
constexpr FactorStep slopeStep{0.01, 0.05};
constexpr FactorStep curvatureStep{0.02, 0.08};
constexpr double curvatureMean = 0.5;
constexpr double quoteNoise = 0.015;

// Rates are pressed smoothly into (lowestRate, highestRate).
constexpr double lowestRate = 1.0;
constexpr double highestRate = 16.0;
constexpr double clampSoftness = 0.25;

struct Anchor {
  int year;
  unsigned month;
  double level;  // the long end, percent
  double slope;  // short end minus long end, percentage points
};

// A rough history: rates rise into the early 1980s and fall afterwards, the
// curve inverting around 1974, 1980 and 2000.
constexpr std::array<Anchor, 19> meanAnchors{{
    {1962, 1, 4.0, -0.9}, {1966, 1, 5.0, -0.3}, {1970, 1, 7.5, -0.5},  {1972, 1, 6.3, -1.8},  {1974, 6, 7.8, 0.4},
    {1977, 1, 7.5, -1.8}, {1980, 3, 11.5, 0.6}, {1981, 9, 14.5, 0.5},  {1983, 1, 11.5, -2.5}, {1985, 1, 11.0, -2.5},
    {1987, 1, 8.5, -2.0}, {1989, 3, 8.8, 0.2},  {1992, 6, 7.5, -3.8},  {1994, 1, 7.3, -2.0},  {1995, 6, 6.8, -0.8},
    {1998, 6, 5.5, -0.3}, {2000, 6, 6.5, 0.3},  {2001, 11, 5.0, -3.2}, {2002, 12, 4.8, -3.5},
}};

struct Factors {
  double level;
  double slope;
  double curvature;
};

// The factor means on day d, interpolated between the anchors.
Factors MeansOn(sys_days d) {
  const auto at = [](const Anchor& a) { return Day(a.year, a.month, 1); };
  for (std::size_t i = 1; i < meanAnchors.size(); ++i) {
    const sys_days from = at(meanAnchors[i - 1]);
    const sys_days to = at(meanAnchors[i]);
    if (d < to || i + 1 == meanAnchors.size()) {
      const double t = static_cast<double>((d - from).count()) / static_cast<double>((to - from).count());
      const Anchor& a = meanAnchors[i - 1];
      const Anchor& b = meanAnchors[i];
      return {a.level + t * (b.level - a.level), a.slope + t * (b.slope - a.slope), curvatureMean};
    }
  }
  return {meanAnchors.back().level, meanAnchors.back().slope, curvatureMean};
}

double Step(double value, double mean, FactorStep step, double z) {
  return value + step.reversion * (mean - value) + step.sigma * z;
}

double SlopeLoading(double months) {
  const double x = decayPerMonth * months;
  return (1.0 - std::exp(-x)) / x;
}

double CurvatureLoading(double months) { return SlopeLoading(months) - std::exp(-decayPerMonth * months); }

// softness * ln(1 + e^(z / softness)), without overflow for large z.
double SoftPlus(double z) {
  const double u = z / clampSoftness;
  return clampSoftness * (u > 0 ? u + std::log1p(std::exp(-u)) : std::log1p(std::exp(u)));
}

// Leaves rates well inside the band as they are and bends the others into it.
double SoftClamp(double rate) { return lowestRate + SoftPlus(rate - lowestRate) - SoftPlus(rate - highestRate); }

// Quotes in whole hundredths of a percent; -1 (unquoted) marks no quote.
using Quotes = std::array<int, columnCount>;
constexpr int unquoted = -1;

// When the readable quotes of a day are all equal, raises the longest one by
// 0.01 so that every day has two points with different rates.
void AvoidFlatDay(Quotes& q) {
  int first = unquoted;
  int longest = -1;
  bool allEqual = true;
  for (std::size_t c = 0; c < columnCount; ++c) {
    if (!IsReadable(c) || q[c] == unquoted) continue;
    if (first == unquoted) first = q[c];
    allEqual = allEqual && q[c] == first;
    longest = static_cast<int>(c);
  }
  if (allEqual && longest >= 0) ++q[longest];
}

class CurveModel {
 public:
  explicit CurveModel(std::uint64_t seed) : random_(seed), factors_(MeansOn(firstDay)) {}

  // Moves the factors one trading day on and gives the quotes of day d.
  // The random numbers drawn do not depend on which columns are quoted.
  Quotes NextDay(sys_days d) {
    const Factors mean = MeansOn(d);
    factors_.level = Step(factors_.level, mean.level, levelStep, random_.NextGaussian());
    factors_.slope = Step(factors_.slope, mean.slope, slopeStep, random_.NextGaussian());
    factors_.curvature = Step(factors_.curvature, mean.curvature, curvatureStep, random_.NextGaussian());
    Quotes q{};
    for (std::size_t c = 0; c < columnCount; ++c) {
      const double tau = columnMonths[c];
      const double rate = factors_.level + factors_.slope * SlopeLoading(tau) +
                          factors_.curvature * CurvatureLoading(tau) + quoteNoise * random_.NextGaussian();
      q[c] = IsQuoted(c, d) ? RoundHalfEven(100.0 * SoftClamp(rate)) : unquoted;
    }
    AvoidFlatDay(q);
    return q;
  }

 private:
  Random random_;
  Factors factors_;
};

// ---------------------------------------------------------------------------
// Output.

std::string KeyOf(sys_days d) {
  const std::chrono::year_month_day ymd{d};
  return KeyText(Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day()))});
}

// A quote as the file writes it, two decimals; empty for no quote.
std::string QuoteText(int hundredths) {
  if (hundredths == unquoted) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

// Appends the data line of day d.
void AppendDay(std::string& text, sys_days d, const Quotes& q) {
  std::array<std::string, columnCount> quotes;
  DataColumns columns;
  for (std::size_t c = 0; c < columnCount; ++c) {
    quotes[c] = QuoteText(q[c]);
    columns[c] = quotes[c];
  }
  AppendDataLine(text, KeyOf(d), columns);
}

std::vector<std::string> HeaderText() {
  char seedLine[96];
  std::snprintf(seedLine, sizeof seedLine,
                "Made by tools/sampledata (make_sample_data), seed %llu:", static_cast<unsigned long long>(sampleSeed));
  return {
      "SAMPLE DATA: SYNTHETIC YIELDS, NOT MARKET DATA.",
      "Every rate below is made up by a random model of the yield curve. The file",
      "only looks like a daily table of U.S. Treasury constant-maturity yields",
      "(percent per annum); do not use it for any analysis.",
      "To work with real yields, download the H.15 Treasury constant-maturity",
      "series (DGS1MO DGS3MO DGS6MO DGS1 DGS2 DGS3 DGS5 DGS7 DGS10 DGS20 DGS30)",
      "from FRED and build a term data file with",
      "    termfit import --out termdata.txt SOURCE...",
      "(see the README), or put a real termdata.txt in the working directory.",
      "",
      seedLine,
      "a level/slope/curvature model of the curve (Nelson-Siegel loadings,",
      "decay 0.0609 per month) with mean-reverting daily factors (discrete",
      "Ornstein-Uhlenbeck) around a rough history, rounded to 0.01.",
      "The same program rebuilds this file byte for byte (target sample_data).",
      "",
      "Layout: these 41 header lines, then one line per business day from",
      "1962-01-02 to 2002-11-22 (weekends have no line), CRLF line ends:",
      "  characters 1-9     date key YYYYMM.DD",
      "  characters 10-12   blanks",
      "  from character 13  twelve columns one blank apart, percent with two",
      "                     decimals or ND for no quote: 1-month (not read),",
      "                     3-month, 6-month, 1-, 2-, 3-, 5-, 7-, 10-year,",
      "                     an unused slot (always ND), 20-year, 30-year.",
      "Quoted: 1-, 3-, 5- and 10-year always; 1-month from 2001-07-31; 3- and",
      "6-month from 1981-09-01; 2-year from 1976-06-01; 7-year from 1969-07-01;",
      "20-year until 1986-12-31 and from 1993-10-01; 30-year from 1977-02-15.",
      "",
      "Holidays have a line with ND in every column: New Year's Day (Jan 1),",
      "Washington's Birthday (Feb 22; 3rd Monday of February from 1971),",
      "Memorial Day (May 30; last Monday of May from 1971), Independence Day",
      "(Jul 4), Labor Day (1st Monday of September), Columbus Day (Oct 12;",
      "2nd Monday of October from 1971), Veterans Day (Nov 11; 4th Monday of",
      "October 1971-1977), Thanksgiving (4th Thursday of November), Christmas",
      "(Dec 25) and, from 1998, Martin Luther King Jr. Day (3rd Monday of",
      "January). A fixed date on a Saturday is kept on the Friday before, one",
      "on a Sunday on the Monday after.",
  };
}

std::string SampleFile() {
  std::string text;
  AppendHeader(text, HeaderText());  // the rest of the header is blank

  const int firstYear = static_cast<int>(std::chrono::year_month_day{firstDay}.year());
  const int lastYear = static_cast<int>(std::chrono::year_month_day{lastDay}.year());
  const std::set<sys_days> holidays = HolidaysBetween(firstYear, lastYear + 1);
  CurveModel model(sampleSeed);
  Quotes none;
  none.fill(unquoted);
  for (sys_days d = firstDay; d <= lastDay; d += std::chrono::days{1}) {
    if (IsWeekend(d)) continue;
    const Quotes q = holidays.contains(d) ? none : model.NextDay(d);
    AppendDay(text, d, q);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_data OUTPUT\n";
    return 2;
  }
  const std::string path = argv[1];
  const std::string text = SampleFile();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    std::cerr << "make_sample_data: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
