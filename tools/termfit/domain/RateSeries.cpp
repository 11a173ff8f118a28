// Rates and spreads of chosen terms over time, from the term data file.
#include "RateSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Days.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"

namespace {

// The spread `spread` (a difference of two quotes, in percentage points)
// to the hundred-millionth: far below any quote's digits, it takes off the
// rounding of the subtraction (4.06 - 5.02 is -0.96000000000000085) and of
// quotes that are equal but written apart ("4.06", "406e-2"), which would
// make a day inverted by a hair. NaN stays NaN, and no spread is -0.
double RoundedSpread(double spread) { return std::round(spread * 1e8) / 1e8 + 0.0; }

// The column of a data line that holds the rate of `months`, or nothing
// when none does (the unused column, the first of the two 240s, is never
// valid). Column 0 is the 1-month column, which LineToPoints leaves out.
std::optional<std::size_t> ColumnOfTerm(int months) {
  for (std::size_t i = columnCount; i-- > 0;)
    if (columnMonths[i] == months && i != unusedColumn) return i;
  return std::nullopt;
}

std::optional<int> TermOf(std::string_view text) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const int months = std::stoi(std::string(text));
  if (!ColumnOfTerm(months)) return std::nullopt;
  return months;
}

double RateOf(const DataPoints& points, int months) {
  const std::size_t i = *ColumnOfTerm(months);
  return points[i].valid ? points[i].y : std::numeric_limits<double>::quiet_NaN();
}

bool NeedsOneMonth(const std::vector<RateLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const RateLine& line) {
    return line.term == columnMonths[0] || line.minus == columnMonths[0];
  });
}

// The values of `lines` on the day of the data line `line` of the file
// `path` into `values`, or, leaving them as they are, why the line cannot be
// read, naming the file and the line as fit does: it is too long, or its
// numbers are not (a fault of PointsOfDataLine, or of OneMonthPoint where a
// line needs the 1-month rate).
std::string ReadValues(const DataLine& line, const std::string& path, const std::vector<RateLine>& lines,
                       std::vector<double>& values) {
  if (line.tooLong) return line.problem;
  return DayProblemOf([&] {
    DataPoints points = PointsOfDataLine(line.text, KeyOfLine(line.text), path);
    if (NeedsOneMonth(lines)) points[0] = OneMonthPoint(line.text);
    for (std::size_t i = 0; i < lines.size(); ++i)
      values[i] = lines[i].minus == 0 ? RateOf(points, lines[i].term)
                                      : RoundedSpread(RateOf(points, lines[i].term) - RateOf(points, lines[i].minus));
  });
}

// True when `lines` hold `line` already: a second one would draw the same
// line again.
bool Named(const std::vector<RateLine>& lines, const RateLine& line) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const RateLine& l) { return l.term == line.term && l.minus == line.minus; });
}

}  // namespace

std::string RateLine::Name() const {
  return minus == 0 ? TermName(term) : TermName(term) + " \u2212 " + TermName(minus);
}

Checked<std::vector<RateLine>> ParseTerms(std::string_view text) {
  std::vector<RateLine> lines;
  for (const std::string_view field : SplitAt(text, ',')) {
    const std::optional<int> term = TermOf(field);
    if (!term)
      return {std::nullopt, "--terms takes terms in months, " + std::string(termList) + ", not " + Quoted(field)};
    if (Named(lines, {*term, 0})) return {std::nullopt, "--terms names " + Quoted(field) + " twice"};
    lines.push_back({*term, 0});
  }
  return {lines, ""};
}

Checked<std::vector<RateLine>> ParseSpreads(std::string_view text) {
  std::vector<RateLine> lines;
  for (const std::string_view field : SplitAt(text, ',')) {
    const std::size_t dash = field.find('-');
    const std::optional<int> term = dash == std::string_view::npos ? std::nullopt : TermOf(field.substr(0, dash));
    const std::optional<int> minus = dash == std::string_view::npos ? std::nullopt : TermOf(field.substr(dash + 1));
    if (!term || !minus || *term == *minus)
      return {std::nullopt, "--spread takes LONG-SHORT, two different terms in months (" + std::string(termList) +
                                "), not " + Quoted(field)};
    if (Named(lines, {*term, *minus})) return {std::nullopt, "--spread names " + Quoted(field) + " twice"};
    lines.push_back({*term, *minus});
  }
  return {lines, ""};
}

std::vector<RateLine> LayoutTerms() {
  std::vector<RateLine> lines;
  for (std::size_t i = 0; i < columnCount; ++i)
    if (ColumnOfTerm(columnMonths[i]) == i) lines.push_back({columnMonths[i], 0});
  return lines;
}

std::string TermName(int months) {
  return months % 12 == 0 ? std::to_string(months / 12) + "y" : std::to_string(months) + "m";
}

std::vector<RateDay> ReadRateDays(const std::string& path, const std::vector<RateLine>& lines, const DateSpan& span,
                                  std::string_view command, std::ostream& err) {
  const std::string prefix = "termfit " + std::string(command) + ": ";
  std::vector<RateDay> days;
  FirstLines firstLines;
  const std::size_t char26Line = ReadDataLines(path, [&](const DataLine& line) {
    const std::optional<Day> day = DayOfKey(KeyOfLine(line.text));
    if (!day || !firstLines.IsFirst(*day)) return true;
    if (!span.Holds(day->date)) return true;
    RateDay rates{DaysSinceEpoch(day->date),
                  std::vector<double>(lines.size(), std::numeric_limits<double>::quiet_NaN())};
    const std::string problem = ReadValues(line, path, lines, rates.values);
    if (!problem.empty()) err << prefix + day->iso + ": " + problem + '\n';  // one write a line
    days.push_back(std::move(rates));
    return true;
  });
  if (char26Line != 0) err << prefix << Char26Note(path, char26Line) << '\n';
  std::stable_sort(days.begin(), days.end(), [](const RateDay& a, const RateDay& b) { return a.day < b.day; });
  return days;
}
