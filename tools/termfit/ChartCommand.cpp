// `termfit chart`: a column of the CSV of `termfit fit`, or rates and
// spreads of the term data file, over time, drawn with Qt's painter.
#include "ChartCommand.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "AxisTicks.h"
#include "ChartOutput.h"
#include "ChartPicture.h"
#include "CommandLine.h"
#include "Days.h"
#include "FileOutput.h"
#include "FitsTable.h"
#include "Kinds.h"
#include "OffscreenQt.h"
#include "Periods.h"
#include "RateSeries.h"
#include "platform/Errors.h"
#include "termdata/Begrepen.h"

namespace {

constexpr std::string_view usageText =
    "usage: termfit chart [FITS.csv | -] --out FILE [--column NAME] [--kinds NAME,...]\n"
    "                     [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--every PERIOD]\n"
    "                     [--size WxH] [--force]\n"
    "       termfit chart [--data FILE] --terms M,M... | --spread L-S,... --out FILE ...";

constexpr std::string_view helpText =
    "\n"
    "Draws a column of termfit fit's CSV over time, one line per kind or model,\n"
    "a ring round each fit that ended at a bound; reads FITS.csv, or standard\n"
    "input without it or for \"-\". With --terms or --spread it draws the rates\n"
    "of the term data file instead.\n"
    "  --out FILE          the picture to write; its suffix names the format:\n"
    "                      svg, pdf, or png, bmp, jpg ... as Qt writes them\n"
    "  --column NAME       the column to draw (default mtbf_percent): tau,\n"
    "                      objective, rmse_bp, max_abs_bp, b0 ... t2, points\n"
    "  --kinds NAME,...    the kinds or models to draw (default all present):\n"
    "                      calibrate, single, uniform, linear, quartercircle,\n"
    "                      nelson-siegel, svensson, or all\n"
    "  --data FILE         with --terms or --spread: the term data file\n"
    "                      (default termdata.txt)\n"
    "  --terms M,M...      the rates of these terms in months (3, 6, 12, 24, 36,\n"
    "                      60, 84, 120, 240, 360), in %; a day without a rate\n"
    "                      leaves a gap\n"
    "  --spread L-S,...    the rate of L months less that of S months, in\n"
    "                      percentage points, with a zero line\n"
    "  --from YYYY-MM-DD   leave out the days before this one\n"
    "  --to YYYY-MM-DD     leave out the days after this one\n"
    "  --every PERIOD      one point per week, month, quarter or year: the mean\n"
    "                      of its days, its range as a light band; spans over\n"
    "                      2000 days pick one on their own\n"
    "  --size WxH          the size in pixels (default 1200x600)\n"
    "  --force             replace FILE when it exists\n";

const std::vector<KnownOption> chartOptions = {
    {"--out", true},   {"--size", true},   {"--kinds", true}, {"--from", true}, {"--to", true},    {"--force", false},
    {"--help", false}, {"--column", true}, {"--every", true}, {"--data", true}, {"--terms", true}, {"--spread", true},
};

// One colour a kind, in the order of the " LifeTimes " group, then one a
// model: a palette that stays apart for colour-blind eyes too.
constexpr QRgb kindColours[] = {0xE69F00, 0x0072B2, 0x009E73, 0xCC79A7, 0xD55E00};
constexpr QRgb modelColours[] = {0x56B4E9, 0x000000};

// The input refused: the message names the source and the line.
class ChartInputError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// The values of the column chosen in the CSV `text` read from `source`.
// Throws ChartInputError naming the source and the line of the first problem.
std::vector<FitValue> ReadFits(const std::string& text, const std::string& source, const std::string& column) {
  FitsTableReader reader(column);
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    ++number;
    const std::string problem = number == 1 ? reader.Header(line) : reader.Row(line);
    if (!problem.empty()) throw ChartInputError(source + ", line " + std::to_string(number) + ": " + problem);
  }
  if (number == 0) throw ChartInputError(source + " is empty, not the CSV of termfit fit");
  return std::move(reader.Values());
}

// All of `in`. Throws IoError "cannot read <source>", with the reason of the
// operating system when the file buffer gives one (it throws when reading
// fails, such as for a directory).
std::string ReadAll(std::istream& in, const std::string& source) {
  try {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError("cannot read " + source);
    return text;
  } catch (const std::ios_base::failure&) {
    const int error = errno != 0 ? errno : EIO;
    throw IoError("cannot read " + source + ": " + std::strerror(error));
  }
}

// The series order and colour of the kind or model `name`: the kinds in the
// group's order, then the models; -1 for another name.
int SeriesRank(std::string_view name) {
  const int kind = KindOfName(name);
  if (kind >= 0) return kind;
  for (std::size_t i = 0; i < std::size(modelNames); ++i)
    if (name == modelNames[i]) return 5 + static_cast<int>(i);
  return -1;
}

QRgb ColourOfRank(int rank) { return rank < 5 ? kindColours[rank] : modelColours[static_cast<std::size_t>(rank - 5)]; }

// The names --kinds chooses; empty for all.
Checked<std::vector<std::string>> ParseKindList(const ParsedArgs& parsed) {
  std::vector<std::string> chosen;
  if (!parsed.Has("--kinds")) return {chosen, ""};
  const std::string names = parsed.Value("--kinds");  // the fields are views into it
  for (const std::string_view name : SplitAt(names, ',')) {
    if (name == "all") return {std::vector<std::string>{}, ""};
    if (SeriesRank(name) < 0) return {std::nullopt, "unknown kind " + Quoted(name) + " in --kinds"};
    chosen.emplace_back(name);
  }
  return {chosen, ""};
}

// What the command was asked to draw.
struct ChartRequest {
  int width = 1200;
  int height = 600;
  std::optional<CalendarDate> from;
  std::optional<CalendarDate> to;
  std::optional<Period> every;  // none: the span decides
  std::string column;
  std::vector<std::string> kinds;  // empty: all
  std::vector<RateLine> rates;     // not empty: from the data file
  std::string dataPath;
};

// One line of the chart before it is laid out: the values of its days.
struct DaySeries {
  std::string name;
  QRgb colour = 0;
  std::vector<DayValue> values;
  std::vector<bool> atBound;  // one per value
};

// The lines of `series` over first .. last as chart series: every value,
// or with a period its means and range bands.
std::vector<ChartSeries> ChartLines(const std::vector<DaySeries>& series, Period period, int first, int last) {
  std::vector<ChartSeries> lines;
  for (const DaySeries& day : series) {
    ChartSeries line;
    line.name = day.name;
    line.colour = day.colour;
    if (period == Period::none) {
      for (std::size_t i = 0; i < day.values.size(); ++i)
        line.points.push_back({static_cast<double>(day.values[i].day), day.values[i].value, noValue, noValue,
                               day.atBound.empty() ? false : static_cast<bool>(day.atBound[i])});
    } else {
      line.band = true;
      for (const PeriodValue& p : PeriodValues(day.values, period, first, last))
        line.points.push_back({p.day, p.mean, p.lowest, p.highest, false});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The span's ends: --from and --to, else the first and the last day drawn.
std::pair<int, int> SpanOf(const ChartRequest& request, const std::vector<DaySeries>& series) {
  int first = std::numeric_limits<int>::max();
  int last = std::numeric_limits<int>::min();
  for (const DaySeries& line : series)
    for (const DayValue& value : line.values) {
      first = std::min(first, value.day);
      last = std::max(last, value.day);
    }
  if (request.from) first = DayNumberOf(*request.from);
  if (request.to) last = DayNumberOf(*request.to);
  return {first, last};
}

// The chart of `series` with the title `title` (to which the span and the
// period are added) and the value axis `meaning`.
ChartSpec ChartOf(const ChartRequest& request, const std::vector<DaySeries>& series, std::string title,
                  const ColumnMeaning& meaning, bool zeroLine) {
  const auto [first, last] = SpanOf(request, series);
  const double plotWidth = request.width * 0.9;
  const Period period = request.every ? *request.every : AutomaticPeriod(first, last, plotWidth);
  ChartSpec spec;
  spec.title = std::move(title) + ", " + IsoOfDayNumber(first) + " to " + IsoOfDayNumber(last);
  if (period != Period::none)
    spec.title += ", " + PeriodAdjective(period) + " means" + (request.every ? "" : " (chosen for the span)");
  spec.valueTitle = meaning.title;
  spec.xTitle = "Date";
  spec.xFirst = first;
  spec.xLast = last;
  spec.fixedValues = meaning.percentOf100;
  spec.lowest = 0;
  spec.highest = 100;
  spec.zeroLine = zeroLine;
  spec.series = ChartLines(series, period, first, last);
  spec.ringLegend = "fit at a bound";
  return spec;
}

// The lines of fit's CSV: one per kind or model chosen, in the group's
// order, its values in date order (stable: a day named twice keeps its order).
std::vector<DaySeries> FitSeries(std::vector<FitValue> fits, const ChartRequest& request) {
  const int firstDay = request.from ? DayNumberOf(*request.from) : std::numeric_limits<int>::min();
  const int lastDay = request.to ? DayNumberOf(*request.to) : std::numeric_limits<int>::max();
  std::erase_if(fits, [&](const FitValue& fit) {
    return fit.day < firstDay || fit.day > lastDay ||
           (!request.kinds.empty() &&
            std::find(request.kinds.begin(), request.kinds.end(), fit.series) == request.kinds.end());
  });
  std::stable_sort(fits.begin(), fits.end(), [](const FitValue& a, const FitValue& b) { return a.day < b.day; });
  std::map<int, DaySeries> byRank;
  for (const FitValue& fit : fits) {
    const int rank = SeriesRank(fit.series);
    DaySeries& line = byRank[rank];
    line.name = fit.series;
    line.colour = ColourOfRank(rank);
    line.values.push_back({fit.day, fit.value});
    line.atBound.push_back(fit.atBound);
  }
  std::vector<DaySeries> series;
  for (auto& [rank, line] : byRank) series.push_back(std::move(line));
  return series;
}

// The lines of the rates of the data file.
std::vector<DaySeries> RateSeries(const ChartRequest& request, std::ostream& err) {
  std::vector<RateDay> days = ReadRateDays(request.dataPath, request.rates, request.from, request.to, err);
  std::stable_sort(days.begin(), days.end(), [](const RateDay& a, const RateDay& b) { return a.day < b.day; });
  std::vector<DaySeries> series;
  for (std::size_t i = 0; i < request.rates.size(); ++i) {
    DaySeries line{request.rates[i].Name(), SeriesColour(i), {}, {}};
    for (const RateDay& day : days) line.values.push_back({day.day, day.values[i]});
    series.push_back(std::move(line));
  }
  return series;
}

// "24 and 120 months", "3, 24 and 120 months".
std::string TermsText(const std::vector<RateLine>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
    text += lines[i].minus == 0 ? std::to_string(lines[i].term)
                                : std::to_string(lines[i].term) + " - " + std::to_string(lines[i].minus);
  }
  return text + " months";
}

bool AnyValue(const std::vector<DaySeries>& series) {
  for (const DaySeries& line : series)
    for (const DayValue& value : line.values)
      if (!std::isnan(value.value)) return true;
  return false;
}

// Draws the request and writes it to `target`.
void DrawAndWrite(const ChartSpec& spec, const ChartRequest& request, const std::string& format,
                  const std::string& target, const std::string& source, std::ostream& out) {
  const ChartLayout layout = LayOutChart(spec, request.width, request.height);
  WriteOutput(
      target,
      EncodeChart(request.width, request.height, format, [&](QPainter& painter) { PaintChart(painter, spec, layout); },
                  {{"Title", spec.title}, {"Source", source}, {"Software", "termfit"}}),
      out);
}

// The request of the parsed arguments, or the problem for the usage message.
Checked<ChartRequest> RequestOf(const ParsedArgs& parsed) {
  ChartRequest request;
  const Checked<std::pair<int, int>> size = ChartSizeOf(parsed.Has("--size") ? parsed.Value("--size") : "");
  if (!size.value) return {std::nullopt, size.problem};
  request.width = size.value->first;
  request.height = size.value->second;
  const Checked<std::vector<std::string>> kinds = ParseKindList(parsed);
  if (!kinds.value) return {std::nullopt, kinds.problem};
  request.kinds = *kinds.value;
  const Checked<CalendarDate> from = ParseDateOption(parsed, "--from");
  const Checked<CalendarDate> to = ParseDateOption(parsed, "--to");
  for (const Checked<CalendarDate>* option : {&from, &to})
    if (!option->problem.empty()) return {std::nullopt, option->problem};
  if (from.value && to.value && *to.value < *from.value)
    return {std::nullopt, "--from " + parsed.Value("--from") + " is after --to " + parsed.Value("--to")};
  request.from = from.value;
  request.to = to.value;
  if (parsed.Has("--every")) {
    request.every = PeriodOfName(parsed.Value("--every"));
    if (!request.every)
      return {std::nullopt, "--every takes week, month, quarter or year, not " + Quoted(parsed.Value("--every"))};
  }
  request.column = parsed.Has("--column") ? parsed.Value("--column") : std::string(defaultChartColumn);
  const bool fromData = parsed.Has("--terms") || parsed.Has("--spread");
  if (parsed.Has("--terms") && parsed.Has("--spread"))
    return {std::nullopt, "--terms and --spread draw on axes of their own: give one of them"};
  if (parsed.Has("--data") && !fromData) return {std::nullopt, "--data FILE needs --terms or --spread"};
  if (fromData) {
    if (!parsed.operands.empty()) return {std::nullopt, "--terms and --spread read the data file, not a CSV"};
    if (parsed.Has("--column") || parsed.Has("--kinds"))
      return {std::nullopt, "--column and --kinds choose from fit's CSV, not from the data file"};
    const Checked<std::vector<RateLine>> lines =
        parsed.Has("--terms") ? ParseTerms(parsed.Value("--terms")) : ParseSpreads(parsed.Value("--spread"));
    if (!lines.value) return {std::nullopt, lines.problem};
    request.rates = *lines.value;
    request.dataPath = parsed.Has("--data") ? parsed.Value("--data") : dataFileName;
  }
  return {request, ""};
}

}  // namespace

int RunChart(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, chartOptions);
  if (!parsed.error.empty()) return ReportUsageError(err, "chart", parsed.error, usageText);
  if (parsed.Has("--help")) {
    out << usageText << '\n' << helpText;
    return exitOk;
  }
  if (parsed.operands.size() > 1)
    return ReportUsageError(err, "chart", "unexpected " + Quoted(parsed.operands[1]), usageText);
  if (!parsed.Has("--out")) return ReportUsageError(err, "chart", "no output file (--out FILE)", usageText);
  const Checked<ChartRequest> request = RequestOf(parsed);
  if (!request.value) return ReportUsageError(err, "chart", request.problem, usageText);
  const std::string target = parsed.Value("--out");

  const std::unique_ptr<QApplication> qt = StartOffscreenQt();
  const Checked<std::string> format = ChartFormatOf(target);
  if (!format.value) return ReportUsageError(err, "chart", format.problem, usageText);
  try {
    RefuseToReplace(target, parsed.Has("--force"));
    if (!request.value->rates.empty()) {
      const ChartRequest& rates = *request.value;
      const std::vector<DaySeries> series = RateSeries(rates, err);
      const std::string source = Quoted(rates.dataPath, std::string::npos);
      if (!AnyValue(series))
        throw ChartInputError(source + " holds no rate of " + TermsText(rates.rates) + " on the days chosen");
      const bool spread = rates.rates.front().minus != 0;
      const std::string name = std::filesystem::path(rates.dataPath).filename().string();
      const ChartSpec spec =
          ChartOf(rates, series, (spread ? "Spreads of " : "Yields at ") + TermsText(rates.rates) + ", " + name,
                  {spread ? "Spread in percentage points" : "Yield in %", false}, spread);
      DrawAndWrite(spec, rates, *format.value, target, source, out);
      return exitOk;
    }
    const bool fromInput = parsed.operands.empty() || parsed.operands[0] == "-";
    const std::string source = fromInput ? "standard input" : Quoted(parsed.operands[0], std::string::npos);
    std::string text;
    if (fromInput) {
      text = ReadAll(in, source);
    } else {
      std::ifstream file(parsed.operands[0], std::ios::binary);
      if (!file) throw IoError::From("open", parsed.operands[0], errno);
      text = ReadAll(file, source);
    }
    const std::vector<DaySeries> series = FitSeries(ReadFits(text, source, request.value->column), *request.value);
    if (series.empty()) throw ChartInputError(source + " holds no fit of the kinds and days chosen");
    const ColumnMeaning meaning = MeaningOfColumn(request.value->column);
    const std::string title =
        request.value->column == defaultChartColumn ? "Fitted MTBF in % of 360 months" : "Fitted " + meaning.title;
    DrawAndWrite(ChartOf(*request.value, series, title, meaning, false), *request.value, *format.value, target, source,
                 out);
    return exitOk;
  } catch (const PlatformError& error) {
    err << "termfit chart: " << error.what() << '\n';
    return exitFailure;
  }
}

int RunChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunChart(args, std::cin, out, err);
}
