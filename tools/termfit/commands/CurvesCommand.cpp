// `termfit curves`: several days' yield curves on one term axis, drawn with
// Qt's painter.
#include "CurvesCommand.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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
#include "curves/Bootstrap.h"
#include "curves/Curves.h"
#include "curves/ParCurves.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"
#include "termdata/TextFile.h"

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
        Valued("--model", ValueKind::Word, "MODEL",
               "nelson-siegel or svensson: each day's fitted curve of that model as a smooth line instead of the "
               "lines joining its points"),
        ConstraintsOption("--model"),
        Valued("--show", ValueKind::Word, "CURVE",
               "par (the default: the yields as quoted), zero (zero-coupon yields, continuously compounded), "
               "forward (instantaneous forward rates) or discount (discount factors)")
            .Fallback("par"),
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

// The series of one day of `points`, its valid points (CurvePointsOf).
ChartSeries CurveOf(const Day& day, const std::vector<CurvePoint>& points, std::size_t index) {
  ChartSeries series;
  series.name = day.iso;
  series.colour = SeriesColour(index);
  series.dash = SeriesDash(index);
  series.marker = SeriesMarker(index);
  for (const CurvePoint& point : points) series.points.push_back({point.years, point.rate});
  return series;
}

// What `termfit curves` is asked to do.
struct CurvesRequest {
  std::vector<Day> days;
  std::string target;
  bool force = false;
  std::string path;  // the data file
  ImageSize size;
  std::optional<CurveModel> model;
  CurveConstraints constraints = CurveConstraints::Economic;  // of the fits of `model`
  CurveSeries show = CurveSeries::par;                        // par, zero, forward or discount
  bool verbose = false;
  std::string title;  // not empty: the title instead of the one made
  std::optional<std::pair<double, double>> valueRange;
};

// The curve model --model names. Throws UsageError for another name.
std::optional<CurveModel> ModelOf(const ParsedArgs& parsed) {
  if (!parsed.Has("--model")) return std::nullopt;
  const Checked<int> model = ReadModel(parsed.Text("--model"), false);
  if (!model.value) throw UsageError("--model: " + model.problem);
  return CurveModelOf(*model.value);
}

// The curve --show names. Throws UsageError for another name.
CurveSeries ShowOf(const ParsedArgs& parsed) {
  const std::string name = *parsed.Get<std::string>("--show");
  const Checked<std::vector<CurveSeries>> shown = ReadSeries(name);
  if (!shown.value || shown.value->size() != 1 || shown.value->front() == CurveSeries::forward1y)
    throw UsageError("--show takes par, zero, forward or discount, not " + Quoted(name));
  return shown.value->front();
}

CurvesRequest CurvesRequestOf(const ParsedArgs& parsed) {
  return {DaysOf(parsed),
          *parsed.Get<std::string>("--out"),
          parsed.Has("--force"),
          DataFileIn(*parsed.Get<std::string>("--data")),
          *parsed.Get<ImageSize>("--size"),
          ModelOf(parsed),
          ConstraintsOf(parsed),
          ShowOf(parsed),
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

const char* ModelTitle(CurveModel model) { return model == CurveModel::NelsonSiegel ? "Nelson-Siegel" : "Svensson"; }

// The steps of a fitted curve from the day's shortest term to its longest.
constexpr int curveSteps = 600;

// A smooth series of `value` in the colour and dash of the day's series
// `day`, curveSteps steps from the shortest term of `fitted` (in term order)
// to its longest.
ChartSeries SmoothCurve(const ChartSeries& day, const std::vector<CurvePoint>& fitted,
                        const std::function<double(double years)>& value) {
  ChartSeries curve;
  curve.colour = day.colour;
  curve.dash = day.dash;
  curve.smooth = true;
  const double shortest = fitted.front().years;
  const double longest = fitted.back().years;
  for (int step = 0; step <= curveSteps; ++step) {
    const double years = shortest + (longest - shortest) * step / curveSteps;
    curve.points.push_back({years, value(years)});
  }
  return curve;
}

// The fitted curve of `model` through `fitted`, the valid points of the
// day `day` (in term order) that the last series of `chart` shows, as a
// smooth series of its own in the same colour from the day's shortest term
// to its longest (beyond them a fit says nothing), the day's points then
// drawn without their joining lines; a day with fewer points than the fit
// under `constraints` takes (FewestPoints) keeps its lines after a line on
// `err`. True when the day was fitted.
bool AddFittedCurve(ChartSpec& chart, const Day& day, const std::vector<CurvePoint>& fitted, CurveModel model,
                    CurveConstraints constraints, std::ostream& err) {
  ChartSeries& points = chart.series.back();
  const std::optional<CurveFit> fit = FitCurve(model, fitted, {}, constraints);
  if (!fit) {
    err << "termfit curves: " << day.iso << ": " << CountOf(fitted.size(), "valid point") << ", fewer than the "
        << FewestPoints(model, {}, constraints) << " that " << CurveModelName(model)
        << " fits; its points are joined by lines\n";
    return false;
  }
  points.line = false;
  points.legendLine = true;
  chart.series.push_back(SmoothCurve(points, fitted, [&](double years) { return CurveRate(*fit, years); }));
  return true;
}

// The day's curve of `request.show` from the discount function of its
// points `fitted` (in term order): of the fitted curve of --model, or of the
// observed yields without it or when the model cannot fit the day (after a
// line on `err`). The day's last series of `chart` gets its markers at the
// observed terms, on the curve; the curve, a smooth series of its own in the
// same colour, runs from the day's shortest term to its longest, up to where
// no positive discount factor prices its bonds. True when the curve is of
// the fit.
bool AddDerivedCurve(ChartSpec& chart, const Day& day, const std::vector<CurvePoint>& fitted,
                     const CurvesRequest& request, std::ostream& err) {
  std::optional<CurveFit> fit;
  if (request.model) {
    fit = FitCurve(*request.model, fitted, {}, request.constraints);
    if (!fit)
      err << "termfit curves: " << day.iso << ": " << CountOf(fitted.size(), "valid point") << ", fewer than the "
          << ParameterCount(*request.model) << " that " << CurveModelName(*request.model)
          << " fits; its curve comes from its observed yields\n";
  }
  const DiscountCurve curve = fit ? DiscountCurve::OfFit(*fit, fitted) : DiscountCurve(ObservedParCurve(fitted));
  ChartSeries& points = chart.series.back();
  points.name += std::string(" ") + NameOf(request.show);
  points.line = false;
  points.legendLine = true;
  for (ChartPoint& point : points.points) point.y = ValueOf(curve, request.show, point.x);
  chart.series.push_back(
      SmoothCurve(points, fitted, [&](double years) { return ValueOf(curve, request.show, years); }));
  return fit.has_value();
}

// What the title says was drawn with --model `model`: its fits, or the
// observed points for the `unfitted` days of `days` (their legend marks
// them "(points)"), or both.
std::string DrawnText(CurveModel model, std::size_t unfitted, std::size_t days) {
  const std::string fits = std::string(ModelTitle(model)) + " fits";
  if (unfitted == 0) return ", " + fits;
  if (unfitted == days) return ", the points joined, too few for " + fits;
  return ", " + fits + ", the points joined for " + CountOf(unfitted, "day");
}

// The words of the picture for the curve it shows: the title's beginning
// and the value axis.
struct ShownCurve {
  const char* title;
  const char* valueTitle;
};

ShownCurve ShownCurveOf(CurveSeries show) {
  switch (show) {
    case CurveSeries::zero:
      return {"Zero-coupon yield curves", "Zero-coupon yield in %, continuously compounded"};
    case CurveSeries::forward:
      return {"Instantaneous forward rate curves", "Forward rate in %, continuously compounded"};
    case CurveSeries::discount:
      return {"Discount functions", "Discount factor"};
    default:
      return {"Yield curves", "Yield in %"};
  }
}

// The texts of the picture: the PNG text chunks, the SVG description.
std::vector<std::pair<std::string, std::string>> TextsOf(const CurvesRequest& request, const std::string& title,
                                                         const std::string& drawn) {
  std::vector<std::pair<std::string, std::string>> texts = {{"Title", title}, {"Dates", drawn}};
  if (request.model) texts.push_back({"Model", CurveModelName(*request.model)});
  if (request.show != CurveSeries::par) texts.push_back({"Curve", NameOf(request.show)});
  texts.push_back({"Data file", request.path});
  texts.push_back({"Software", "termfit"});
  return texts;
}

int Curves(const CurvesRequest& request, const CommandStreams& streams) {
  const std::unique_ptr<QApplication> qt = StartOffscreenQt(streams.err);
  const std::string format = CheckedChartOutput(request.target, request.force, request.size);
  NoteHeaderDataLine(streams.err, "curves", request.path);
  const ConsoleRecord console(request.verbose, streams.err);
  ChartSpec chart;
  const ShownCurve shown = ShownCurveOf(request.show);
  chart.title = shown.title + (", " + std::filesystem::path(request.path).filename().string());
  if (!request.model && request.show != CurveSeries::par) chart.title += ", bootstrapped from the observed yields";
  chart.valueTitle = shown.valueTitle;
  chart.xTitle = "Term in years";
  chart.timeAxis = false;
  chart.xFirst = 0;
  chart.xLast = 30;
  chart.fixedValues = request.valueRange.has_value();
  if (request.valueRange) std::tie(chart.lowest, chart.highest) = *request.valueRange;
  std::string drawn;
  std::size_t days = 0;
  std::size_t unfitted = 0;
  for (std::size_t i = 0; i < request.days.size(); ++i) {
    const Day& day = request.days[i];
    const std::optional<DataPoints> points = PointsOf(day, request.path, streams.err);
    if (!points) continue;
    const std::vector<CurvePoint> valid = CurvePointsOf(*points);
    const std::size_t index = chart.series.size();
    chart.series.push_back(CurveOf(day, valid, i));
    bool fitted = true;
    if (request.show != CurveSeries::par) {
      fitted = AddDerivedCurve(chart, day, valid, request, streams.err) || !request.model;
    } else if (request.model) {
      fitted = AddFittedCurve(chart, day, valid, *request.model, request.constraints, streams.err);
    }
    ++days;
    if (!fitted) {
      ++unfitted;
      chart.series[index].name += " (points)";
    }
    drawn += (drawn.empty() ? "" : ",") + day.iso;
  }
  if (chart.series.empty()) throw PlatformError("no day to draw has data in " + QuotedName(request.path));
  if (request.model) {
    chart.title += DrawnText(*request.model, unfitted, days);
    // (A legend marks the days drawn otherwise only among days that differ.)
    if (unfitted == days)
      for (ChartSeries& series : chart.series) series.name = series.name.substr(0, series.name.find(" (points)"));
  }
  if (!request.title.empty()) chart.title = request.title;
  WriteChart(chart, request.size, format, TextsOf(request, chart.title, drawn), request.target, request.force,
             streams.out);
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
