#pragma once
// The rates of chosen terms, and spreads between two terms, day by day,
// straight from the term data file through the window's reading of a data
// line. No Qt.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"

// One line of a rate chart: the rate of `term` months, or with `minus` set
// the rate of `term` less that of `minus` months (a spread).
struct RateLine {
  int term = 0;
  int minus = 0;             // 0 for a rate
  std::string Name() const;  // as a reader says it: "2y", "10y − 2y" (TermName)
};

// The terms in months that --terms and --spread take, as their help and
// their problems list them.
inline constexpr std::string_view termList = "1, 3, 6, 12, 24, 36, 60, 84, 120, 240 or 360";

// The terms of --terms ("24,120": months as the window lists them: 3, 6,
// 12, 24, 36, 60, 84, 120, 240, 360; and 1, the 1-month column, which the
// window leaves out), or the problem (a term named twice is one).
Checked<std::vector<RateLine>> ParseTerms(std::string_view text);

// The spreads of --spread ("120-24", several by commas), or the problem (a
// spread named twice is one).
Checked<std::vector<RateLine>> ParseSpreads(std::string_view text);

// Every term of the data file's layout, shortest first: 1, 3, 6, 12, 24, 36,
// 60, 84, 120, 240 and 360 months.
std::vector<RateLine> LayoutTerms();

// The name of a term of `months` as columns and rows name it: "3m", "6m",
// "1y", "10y", "30y" (whole years in years, the others in months).
std::string TermName(int months);

// The values of each line on one day; NaN where the day has no rate for a
// term the line needs. A spread is taken to the hundred-millionth of a
// percentage point, far below any quote's digits, so that the rounding of
// the subtraction, or two equal quotes written apart ("4.06", "406e-2"),
// leave no spread a hair from its value (nor -0).
struct RateDay {
  int day = 0;  // days since 1970-01-01
  std::vector<double> values;
};

// The days of the data file `path` within `span`, in date order (those of
// one date in file order), the first line of a key counting as the window
// counts it, with the values of `lines` on each: the points that
// LineToPoints makes of the day's line, and its 1-month rate (OneMonthPoint)
// where a line needs it. A line whose numbers cannot be read (a fault of
// PointsOfDataLine, naming the file and the line), or that is longer than
// maxLineLength, gives a day of gaps and a line on `err`,
// "termfit <command>: <date>: <reason>", and
// the reading goes on; a character 26 that ends the data
// gives "termfit chart: " and its Char26Note; `command` names the command
// in those lines ("chart"). Throws IoError when the file cannot be read.
std::vector<RateDay> ReadRateDays(const std::string& path, const std::vector<RateLine>& lines, const DateSpan& span,
                                  std::string_view command, std::ostream& err);
