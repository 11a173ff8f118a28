// `termfit curves`: several days' yield curves on one term axis, drawn with
// Qt's painter.
#include "CurvesCommand.h"

#include <unistd.h>

#include <memory>
#include <optional>
#include <tuple>

#include "ChartFile.h"
#include "ChartPicture.h"
#include "CommandLine.h"
#include "ConsoleRecord.h"
#include "CurveSeries.h"
#include "Days.h"
#include "FileOutput.h"
#include "Models.h"
#include "OffscreenQt.h"
#include "SharedOptions.h"
#include "curves/Curves.h"
#include "figures/CurvesFigure.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"
#include "termdata/TextFile.h"

namespace {

// The help of --model and --show, from the tables of the curve models and
// the series.
const std::string modelHelp = CurveModelNames(" or ") +
                              ": each day's fitted curve of that model as a smooth line instead of the lines joining "
                              "its points";
const std::string showHelp = ShownSeriesHelp();

}  // namespace

const CommandSpec curvesCommand = {
    "curves",
    "draw the yield curves of several days on one term axis",
    "Draws the yield curves of up to 12 days on one term axis of 0 to 30 years: each day's valid rates (its 1-month "
    "yield among them where the file has one) in a colour and a marker of its own, joined by lines, a legend of the "
    "dates and a title naming the data file. With --show zero, forward or discount it draws each day's zero-coupon "
    "yields, instantaneous forward rates or discount factors instead, bootstrapped from the day's fitted curve of "
    "--model or, without it, from its observed yields (a monotone cubic between their terms), with a marker at each "
    "observed term.",
    {
        Valued("--date", ValueKind::Day, "YYYY-MM-DD", "a day to draw, 1962 to 2061; give it once for each day")
            .Repeated(),
        Valued("--dates-from", ValueKind::Path, "FILE",
               "more days, one YYYY-MM-DD a line (blank lines and lines beginning with \"#\" are passed over)"),
        Valued("--out", ValueKind::Path, "FILE",
               "the picture to write; its suffix names the format: svg, pdf, or png, bmp, jpg ... as Qt writes "
               "them")
            .Required(),
        ForceOption(),
        DataOption(),
        FigureSizeOption(),
        Valued("--model", ValueKind::Word, "MODEL", modelHelp),
        ConstraintsOption("--model"),
        Valued("--show", ValueKind::Word, "CURVE", showHelp).Fallback("par"),
        VerboseOption(),
        TitleOption(),
        YRangeOption(),
    },
    {},
    "A day without data gets a line on standard error; the others are drawn.",
};

namespace {

// The days of the dates file `path`, or the problem naming its line. Throws
// the reader's errors (OpenError, IoError) when the file cannot be read.
Checked<std::vector<Day>> DaysOfFile(const std::string& path) {
  std::vector<Day> days;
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
      return {std::nullopt, Quoted(path, std::string::npos) + ", line " + std::to_string(number) + ": " + day.problem};
    days.push_back(*day.value);
  }
  return {days, ""};
}

// The days named on the command line, in order: those of --date, then
// those of --dates-from. Throws UsageError for a bad line of the dates
// file, no day, too many or one named twice, and the reader's errors when
// the dates file cannot be read.
std::vector<Day> DaysOf(const ParsedArgs& parsed) {
  std::vector<Day> days;
  for (const Date& date : parsed.GetAll<Date>("--date")) days.push_back(DayOfDate(date));
  if (parsed.Has("--dates-from")) {
    const Checked<std::vector<Day>> listed = DaysOfFile(*parsed.Get<std::string>("--dates-from"));
    if (!listed.value) throw UsageError(listed.problem);
    days.insert(days.end(), listed.value->begin(), listed.value->end());
  }
  if (days.empty()) throw UsageError("no day to draw (--date YYYY-MM-DD or --dates-from FILE)");
  if (days.size() > mostCurveDays)
    throw UsageError(CountOf(days.size(), "day") + ", more than the " + std::to_string(mostCurveDays) +
                     " one picture shows");
  RefuseRepeatedDays(days);
  return days;
}

// What `termfit curves` is asked to do.
struct CurvesRequest {
  std::vector<Day> days;
  std::string target;
  bool force = false;
  std::string path;  // the data file
  ImageSize size;
  CurvesView view;  // the model, its constraints and the curve shown
  bool verbose = false;
  std::string title;  // not empty: the title instead of the one made
  std::optional<std::pair<double, double>> valueRange;
};

// The curve model --model names. Throws UsageError for another name.
std::optional<CurveModel> ModelOf(const ParsedArgs& parsed) {
  if (!parsed.Has("--model")) return std::nullopt;
  const Checked<CurveModel> model = ReadCurveModel(parsed.Text("--model"));
  if (!model.value) throw UsageError("--model: " + model.problem);
  return *model.value;
}

// The curve --show names. Throws UsageError for another name.
CurveSeries ShowOf(const ParsedArgs& parsed) {
  const std::string name = *parsed.Get<std::string>("--show");
  const Checked<std::vector<CurveSeries>> shown = ReadSeries(name);
  if (!shown.value || shown.value->size() != 1 || !InfoOf(shown.value->front()).Drawn())
    throw UsageError("--show takes " + SeriesNames(" or ", true) + ", not " + Quoted(name));
  return shown.value->front();
}

CurvesRequest CurvesRequestOf(const ParsedArgs& parsed) {
  return {DaysOf(parsed),
          *parsed.Get<std::string>("--out"),
          parsed.Has("--force"),
          DataFileIn(*parsed.Get<std::string>("--data")),
          *parsed.Get<ImageSize>("--size"),
          {ModelOf(parsed), ConstraintsOf(parsed), ShowOf(parsed)},
          parsed.Has("--verbose"),
          parsed.Has("--title") ? parsed.Text("--title") : "",
          YRangeOf(parsed)};
}

// The points of `day` in the data file, or nothing after a line on `err`
// saying why the day has none; a line on `err` too when a character 26 cut
// the day's line, whose points are then those before it. The one lookup of
// the day's key gives all three; its key line goes on the console first, as
// LoadForKey writes it. A line of the day too long to be read ends the run.
std::optional<DataPoints> PointsOf(const Day& day, const std::string& path, std::ostream& err) {
  std::optional<DataPoints> points;
  const std::string fault = DayProblemOf(
      [&] {
        WriteConsoleLine(day.key);
        const DataLineLookup found = LookUpDataLine(day.key, path);
        DataPoints read = PointsOfLookup(found, day.key, path);
        if (read.empty()) {
          err << "termfit curves: " << day.iso << ": " << NoDataSetReason(day, path, found) << '\n';
          return;
        }
        const std::string cut = CutLineNote(day, path, found);
        if (!cut.empty()) err << "termfit curves: " << day.iso << ": " << cut << '\n';
        points = WithOneMonth(std::move(read), found.line);
      },
      LongLine::endsTheRun);
  if (!fault.empty()) err << "termfit curves: " << day.iso << ": " << fault << '\n';
  return points;
}

int Curves(const CurvesRequest& request, const CommandStreams& streams) {
  const std::unique_ptr<QApplication> qt = StartOffscreenQt(streams.err);
  const std::string format = CheckedChartOutput(request.target, request.force, request.size);
  NoteHeaderDataLine(streams.err, "curves", request.path);
  const ConsoleRecord console(request.verbose, streams.err);
  CurvesFigure figure(request.view, request.path);
  std::string drawn;
  for (std::size_t i = 0; i < request.days.size(); ++i) {
    const Day& day = request.days[i];
    const std::optional<DataPoints> points = PointsOf(day, request.path, streams.err);
    if (!points) continue;
    const std::vector<CurvePoint> valid = CurvePointsOf(*points);
    figure.AddDay(day.iso, i, valid, streams.err, "termfit curves: ");
    drawn += (drawn.empty() ? "" : ",") + day.iso;
  }
  if (figure.Empty()) throw PlatformError("no day to draw has data in " + QuotedName(request.path));
  ChartSpec chart = figure.Chart();
  chart.fixedValues = request.valueRange.has_value();
  if (request.valueRange) std::tie(chart.lowest, chart.highest) = *request.valueRange;
  if (!request.title.empty()) chart.title = request.title;
  WriteChart(chart, request.size, format, CurvesTexts(request.view, chart.title, drawn, request.path), request.target,
             request.force, streams.out);
  return exitOk;
}

int CurvesBody(const ParsedArgs& parsed, const CommandStreams& streams) {
  return Curves(CurvesRequestOf(parsed), streams);
}

}  // namespace

int RunCurves(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunCurves(args, {STDIN_FILENO, out, err});
}

int RunCurves(const std::vector<std::string>& args, const CommandStreams& streams) {
  return RunDeclared(curvesCommand, CurvesBody, args, streams);
}
