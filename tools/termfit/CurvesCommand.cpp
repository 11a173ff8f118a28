// `termfit curves`: several days' yield curves on one term axis, drawn with
// Qt's painter.
#include "CurvesCommand.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "ChartOutput.h"
#include "ChartPicture.h"
#include "CommandLine.h"
#include "Days.h"
#include "FileOutput.h"
#include "OffscreenQt.h"
#include "dataset/DataSet.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "plot/StateScope.h"
#include "termdata/Begrepen.h"
#include "termdata/TextFile.h"

namespace {

constexpr std::string_view usageText =
    "usage: termfit curves DATE... [--dates-from FILE] --out FILE [--data FILE]\n"
    "                      [--size WxH] [--force] [--verbose]";

constexpr std::string_view helpText =
    "\n"
    "Draws the yield curves of up to 12 days on one term axis of 0 to 30 years:\n"
    "each day's valid rates in a colour and a marker of its own, joined by lines.\n"
    "  DATE...             the days, YYYY-MM-DD, 1962 to 2061\n"
    "  --dates-from FILE   more days, one YYYY-MM-DD a line (\"#\" begins a comment line)\n"
    "  --out FILE          the picture to write; its suffix names the format:\n"
    "                      svg, pdf, or png, bmp, jpg ... as Qt writes them\n"
    "  --data FILE         the term data file (default termdata.txt)\n"
    "  --size WxH          the size in pixels (default 1200x600)\n"
    "  --force             replace FILE when it exists\n"
    "  --verbose           the window's console record on standard error\n"
    "A day without data gets a line on standard error; the others are drawn.\n";

const std::vector<KnownOption> curvesOptions = {
    {"--dates-from", true}, {"--out", true},      {"--data", true},  {"--size", true},
    {"--force", false},     {"--verbose", false}, {"--help", false},
};

// The days of the dates file `path`, or the problem naming its line.
Checked<std::vector<Day>> DaysOfFile(const std::string& path) {
  std::vector<Day> days;
  try {
    LineReader reader(path, false);
    std::string_view line;
    std::size_t number = 0;
    while (reader.Next(line)) {
      ++number;
      const std::size_t first = line.find_first_not_of(" \t");
      if (first == std::string_view::npos || line[first] == '#') continue;
      const std::size_t last = line.find_last_not_of(" \t");
      const Checked<Day> day = ParseDay(line.substr(first, last - first + 1));
      if (!day.value)
        return {std::nullopt,
                Quoted(path, std::string::npos) + ", line " + std::to_string(number) + ": " + day.problem};
      days.push_back(*day.value);
    }
  } catch (const PlatformError& error) {
    return {std::nullopt, error.what()};
  }
  return {days, ""};
}

// The days named on the command line, in order: the operands, then those of
// --dates-from.
Checked<std::vector<Day>> DaysOf(const ParsedArgs& parsed) {
  std::vector<Day> days;
  for (const std::string& operand : parsed.operands) {
    const Checked<Day> day = ParseDay(operand);
    if (!day.value) return {std::nullopt, day.problem};
    days.push_back(*day.value);
  }
  if (parsed.Has("--dates-from")) {
    const Checked<std::vector<Day>> listed = DaysOfFile(parsed.Value("--dates-from"));
    if (!listed.value) return listed;
    days.insert(days.end(), listed.value->begin(), listed.value->end());
  }
  if (days.empty()) return {std::nullopt, "no day to draw (DATE... or --dates-from FILE)"};
  if (days.size() > mostCurveDays)
    return {std::nullopt, std::to_string(days.size()) + " days, more than the " + std::to_string(mostCurveDays) +
                              " one picture shows"};
  for (std::size_t i = 0; i < days.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (days[i].iso == days[j].iso) return {std::nullopt, days[i].iso + " named twice"};
  return {days, ""};
}

// The series of one day: its valid points, term in years and rate in %.
ChartSeries CurveOf(const Day& day, const punten& points, std::size_t index) {
  ChartSeries series;
  series.name = day.iso;
  series.colour = SeriesColour(index);
  series.marker = SeriesMarker(index);
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i].valid) series.points.push_back({points[i].x / 12.0, points[i].y});
  return series;
}

}  // namespace

int RunCurves(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, curvesOptions);
  if (!parsed.error.empty()) return ReportUsageError(err, "curves", parsed.error, usageText);
  if (parsed.Has("--help")) {
    out << usageText << '\n' << helpText;
    return exitOk;
  }
  if (!parsed.Has("--out")) return ReportUsageError(err, "curves", "no output file (--out FILE)", usageText);
  const Checked<std::vector<Day>> days = DaysOf(parsed);
  if (!days.value) return ReportUsageError(err, "curves", days.problem, usageText);
  const Checked<std::pair<int, int>> size = ChartSizeOf(parsed.Has("--size") ? parsed.Value("--size") : "");
  if (!size.value) return ReportUsageError(err, "curves", size.problem, usageText);
  const std::string path = parsed.Has("--data") ? parsed.Value("--data") : dataFileName;
  const std::string target = parsed.Value("--out");

  const std::unique_ptr<QApplication> qt = StartOffscreenQt();
  const Checked<std::string> format = ChartFormatOf(target);
  if (!format.value) return ReportUsageError(err, "curves", format.problem, usageText);
  try {
    RefuseToReplace(target, parsed.Has("--force"));
    const StateScope state(StateUse::Fit, path);
    const ConsoleRedirect console(parsed.Has("--verbose") ? stderr : nullptr);
    ChartSpec spec;
    spec.title = "Yield curves, " + std::filesystem::path(path).filename().string();
    spec.valueTitle = "Yield in %";
    spec.xTitle = "Term in years";
    spec.timeAxis = false;
    spec.xFirst = 0;
    spec.xLast = 30;
    std::string drawn;
    for (std::size_t i = 0; i < days.value->size(); ++i) {
      const Day& day = (*days.value)[i];
      punten points;
      try {
        points = LoadForKey(day.key, path);
      } catch (const FloatError& fault) {
        err << "termfit curves: " << day.iso << ": " << fault.what() << '\n';
        continue;
      } catch (const ConversionError& fault) {
        err << "termfit curves: " << day.iso << ": " << fault.what() << '\n';
        continue;
      }
      if (points.empty()) {
        err << "termfit curves: " << day.iso << ": " << NoDataSetReason(day, path) << '\n';
        continue;
      }
      spec.series.push_back(CurveOf(day, points, i));
      drawn += (drawn.empty() ? "" : ",") + day.iso;
    }
    if (spec.series.empty()) {
      err << "termfit curves: no day to draw has data in " << Quoted(path, std::string::npos) << '\n';
      return exitFailure;
    }
    const ChartLayout layout = LayOutChart(spec, size.value->first, size.value->second);
    WriteOutput(target,
                EncodeChart(size.value->first, size.value->second, *format.value,
                            [&](QPainter& painter) { PaintChart(painter, spec, layout); },
                            {{"Title", spec.title}, {"Dates", drawn}, {"Data file", path}, {"Software", "termfit"}}),
                out);
    return exitOk;
  } catch (const PlatformError& error) {
    err << "termfit curves: " << error.what() << '\n';
    return exitFailure;
  }
}
