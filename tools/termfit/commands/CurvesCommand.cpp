// `termfit curves`: several days' yield curves on one term axis, drawn with
// Qt's painter.
#include "CurvesCommand.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <tuple>

#include "ChartFile.h"
#include "ChartOutput.h"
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
#include "figures/CurvePlayer.h"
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
// (the series the figure draws, then the change from the first day).
const std::string showHelp = [] {
  std::string help = ShownSeriesHelp();
  const std::size_t last = help.rfind(" or ");
  if (last != std::string::npos) help.replace(last, 4, ", ");
  return help + " or change (each later day's yields less the first day's, in basis points)";
}();

struct CurvesRequest;

// `termfit curves` and its options.
class CurvesCommand final : public Command {
 public:
  CurvesCommand()
      : Command("curves", "draw the yield curves of several days on one term axis",
                "Draws the yield curves of up to 12 days on one term axis of 0 to 30 years: each day's valid rates "
                "(its 1-month yield among them where the file has one) in a colour and a marker of its own, joined "
                "by lines, a legend of the dates and a title naming the curve (the data file is named in the "
                "picture's metadata). With --show zero, forward or discount it draws each day's zero-coupon yields, "
                "instantaneous forward rates or discount factors instead, bootstrapped from the day's fitted curve "
                "of --model or, without it, from its observed yields (a monotone cubic between their terms), as "
                "lines without markers, since no such value is observed. With --show change it draws how each later "
                "day's yield curve moved from the first day's, in basis points: at the terms both days have, joined "
                "by lines, or with --model the change of the fitted curves beside the observed changes, over a line "
                "at zero.",
                "A day without data gets a line on standard error; the others are drawn. With --from or --to, --out "
                "is a pattern in which %Y, %m and %d stand for each frame's year, month and day (%% for a %), such "
                "as frames/%Y-%m-%d.png, taken when it names a file for each frame, whose folders are made as they "
                "are needed; each frame is the comparison "
                "window's player at that day.") {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;
  CurvesRequest RequestOf(const ParsedArgs& parsed) const;
  // The days named on the command line, in order: those of --date, then
  // those of --dates-from. Throws UsageError for a bad line of the dates
  // file, no day (but when playing a span, whose fixed days they are), too
  // many (one less when playing) or one named twice, and the reader's errors
  // when the dates file cannot be read.
  std::vector<Day> DaysOf(const ParsedArgs& parsed, bool playing) const;
  // The curve model --model names. Throws UsageError for another name.
  std::optional<CurveModel> ModelOf(const ParsedArgs& parsed) const;
  // The curve --show names. Throws UsageError for another name.
  // The view of --model, its constraints and --show. Throws UsageError
  // for another name of --show or --model.
  CurvesView ViewOf(const ParsedArgs& parsed) const;
  // The step of the frames --every names. Throws UsageError for another.
  Every EveryOf(const ParsedArgs& parsed) const;
  // The trail --trail names. Throws UsageError for another.
  Trail TrailOf(const ParsedArgs& parsed) const;

  const RepeatedOption<Date> date_ =
      Declare(Valued("--date", ValueKind::Day, "YYYY-MM-DD", "a day to draw, 1962 to 2061; give it once for each day")
                  .Repeated());
  const OptionalOption<std::string> datesFrom_ =
      Declare(Valued("--dates-from", ValueKind::Path, "FILE",
                     "more days, one YYYY-MM-DD a line (blank lines and lines beginning with \"#\" are passed over)"));
  const ValuedOption<std::string> out_ = Declare(PictureOutOption());
  const FlagOption force_ = Declare(ForceOption(out_));
  const ValuedOption<std::string> data_ = Declare(DataOption());
  const ValuedOption<ImageSize> size_ = Declare(FigureSizeOption());
  const OptionalOption<int> dpi_ = Declare(DpiOption());
  const OptionalOption<std::string> model_ = Declare(Valued("--model", ValueKind::Word, "MODEL", modelHelp));
  const OptionalOption<std::string> constraints_ = Declare(ConstraintsOption(model_));
  const ValuedOption<std::string> show_ = Declare(Valued("--show", ValueKind::Word, "CURVE", showHelp).Fallback("par"));
  const FlagOption verbose_ = Declare(VerboseOption());
  const OptionalOption<std::string> title_ = Declare(TitleOption());
  const OptionalOption<std::string> yRange_ = Declare(YRangeOption());
  const OptionalOption<Date> from_ =
      Declare(Valued("--from", ValueKind::Date, "YYYY-MM-DD",
                     "play the days with data from this one (or from the file's first): one frame a day, as the "
                     "comparison window's player draws it, the days of --date fixed on top"));
  const OptionalOption<Date> to_ = Declare(
      Valued("--to", ValueKind::Date, "YYYY-MM-DD", "play the days with data up to this one (or the file's last)"));
  const ValuedOption<std::string> every_ = Declare(
      Valued("--every", ValueKind::Word, "STEP", "with --from or --to: a frame every day (the default), week or month")
          .Fallback("day"));
  const ValuedOption<std::string> trail_ =
      Declare(Valued("--trail", ValueKind::Word, "LENGTH",
                     "with --from or --to: the curves of the days before each frame's fading behind it, of none (the "
                     "default), 1w, 1m or 1y")
                  .Fallback("none"));
  const OptionalOption<int> jobs_ =
      Declare(JobsOption("with --from or --to: fit N days at a time, 1 to 256 (default: one per hardware thread); the "
                         "frames stay the same"));
};

// The days of the dates file `path`, or the problem naming its line. Throws
// the reader's errors (OpenError, IoError) when the file cannot be read.
Checked<std::vector<Day>> DaysOfFile(const std::string& path) {
  std::vector<Day> days;
  LineReader reader(path, false);
  std::string_view line;
  std::size_t number = 0;
  while (reader.Next(line)) {
    ++number;
    // As an editor may save it: the first line may begin with a UTF-8 byte
    // order mark.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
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

std::vector<Day> CurvesCommand::DaysOf(const ParsedArgs& parsed, bool playing) const {
  std::vector<Day> days;
  for (const Date& date : parsed[date_]) days.push_back(DayOfDate(date));
  if (const std::optional<std::string> datesFrom = parsed[datesFrom_]) {
    const Checked<std::vector<Day>> listed = DaysOfFile(*datesFrom);
    if (!listed.value) throw UsageError(listed.problem);
    days.insert(days.end(), listed.value->begin(), listed.value->end());
  }
  if (days.empty() && !playing)
    throw UsageError(parsed[datesFrom_] ? Quoted(*parsed[datesFrom_], std::string::npos) +
                                              " names no day to draw (one YYYY-MM-DD a line)"
                                        : "no day to draw (--date YYYY-MM-DD or --dates-from FILE)");
  const std::size_t most = playing ? mostCurveDays - 1 : mostCurveDays;
  if (days.size() > most)
    throw UsageError(CountOf(days.size(), "day") + ", more than the " + std::to_string(most) +
                     (playing ? " that stay beside the played day" : " one picture shows"));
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
  // Playing a span: its ends (open where not given), the step of its
  // frames, the trail's length and the jobs that fit its days.
  bool playing = false;
  DateSpan span;
  Every every = Every::day;
  Trail trail = Trail::none;
  unsigned jobs = 1;
};

std::optional<CurveModel> CurvesCommand::ModelOf(const ParsedArgs& parsed) const {
  const std::optional<std::string> name = parsed[model_];
  if (!name) return std::nullopt;
  const Checked<CurveModel> model = ReadCurveModel(*name);
  if (!model.value) throw UsageError("--model: " + model.problem);
  return *model.value;
}

CurvesView CurvesCommand::ViewOf(const ParsedArgs& parsed) const {
  CurvesView view{ModelOf(parsed), ConstraintsOf(parsed, constraints_)};
  const std::string name = parsed[show_];
  if (name == "change") {
    view.change = true;
    return view;
  }
  const Checked<std::vector<CurveSeries>> shown = ReadSeries(name);
  if (!shown.value || shown.value->size() != 1 || !InfoOf(shown.value->front()).Drawn())
    throw UsageError("--show takes " + SeriesNames(", ", true) + " or change, not " + Quoted(name));
  view.show = shown.value->front();
  return view;
}

Every CurvesCommand::EveryOf(const ParsedArgs& parsed) const {
  const std::string name = parsed[every_];
  if (name == "day") return Every::day;
  if (name == "week") return Every::week;
  if (name == "month") return Every::month;
  throw UsageError("--every takes day, week or month, not " + Quoted(name));
}

Trail CurvesCommand::TrailOf(const ParsedArgs& parsed) const {
  const std::string name = parsed[trail_];
  for (std::size_t i = 0; i < std::size(trailNames); ++i)
    if (name == trailNames[i]) return static_cast<Trail>(i);
  throw UsageError("--trail takes none, 1w, 1m or 1y, not " + Quoted(name));
}

CurvesRequest CurvesCommand::RequestOf(const ParsedArgs& parsed) const {
  const bool playing = parsed.Has(from_) || parsed.Has(to_);
  CurvesRequest request;
  request.days = DaysOf(parsed, playing);
  request.target = parsed[out_];
  request.force = parsed[force_];
  request.path = DataFileIn(parsed[data_]);
  request.size = FigureSizeOf(parsed, size_, dpi_);
  request.view = ViewOf(parsed);
  request.verbose = parsed[verbose_];
  request.title = parsed[title_].value_or("");
  request.valueRange = YRangeOf(parsed, yRange_);
  request.playing = playing;
  request.every = EveryOf(parsed);
  request.trail = TrailOf(parsed);
  request.jobs = JobsOf(parsed, jobs_);
  if (!playing) {
    for (const OptionName* option : std::initializer_list<const OptionName*>{&every_, &trail_, &jobs_})
      if (parsed.Has(*option))
        throw UsageError(std::string(option->Name()) + " plays a span: give --from or --to with it");
    return request;
  }
  if (!request.title.empty() || request.valueRange)
    throw UsageError("--title and --y-range draw one figure; the frames of --from and --to take theirs from the span");
  if (request.view.change) throw UsageError("--show change draws one figure of its days, not the frames of a span");
  request.span = SpanOf(parsed, from_, to_);
  const std::string problem = PatternProblem(request.target);
  if (!problem.empty()) throw UsageError(problem);
  return request;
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
  CurvesFigure figure(request.view);
  std::string drawn;
  for (std::size_t i = 0; i < request.days.size(); ++i) {
    const Day& day = request.days[i];
    const std::optional<DataPoints> points = PointsOf(day, request.path, streams.err);
    if (!points) continue;
    const std::vector<CurvePoint> valid = CurvePointsOf(*points);
    figure.AddDay(day.iso, i, valid, streams.err, "termfit curves: ");
    drawn += (drawn.empty() ? "" : ",") + day.iso;
  }
  if (figure.Empty() && request.view.change && !drawn.empty())
    throw PlatformError("--show change needs a second day with data in " + QuotedName(request.path) +
                        " to measure from " + drawn);
  if (figure.Empty()) throw PlatformError("no day to draw has data in " + QuotedName(request.path));
  ChartSpec chart = figure.Chart();
  chart.fixedValues = request.valueRange.has_value();
  if (request.valueRange) std::tie(chart.lowest, chart.highest) = *request.valueRange;
  if (!request.title.empty()) chart.title = request.title;
  WriteChart(chart, request.size, format, CurvesTexts(request.view, chart.title, drawn, request.path), request.target,
             request.force, streams.out);
  return exitOk;
}

// Counts day `i` of `span` in `unfitted` when the model of its view cannot
// fit it for too few points, and with `verbose` says so on `err`; a day of
// enough points that the constraints leave without a fit is said on `err`
// whatever `verbose` says, as fit says it.
void NoteUnfitted(const PlayerSpan& span, std::size_t i, bool verbose, DaysLeftOut& unfitted, std::ostream& err) {
  const CurvesView& view = span.View();
  if (!view.model) return;
  const DayDrawing drawing = span.Drawing(i);
  if (drawing.fitted) return;
  if (drawing.tooFew) unfitted.Add(FewestPoints(*view.model, {}, view.constraints));
  if (verbose || !drawing.tooFew)
    err << "termfit curves: " << IsoText(span.Days()[i].date) << ": " << drawing.note << '\n';
}

// Plays the span of `request`: one file a frame, named by the pattern of
// --out, each the player's frame of its day with the days of --date fixed
// on top. The span's days are fitted once, ahead, on the jobs' threads;
// every output is checked before the first frame is drawn, and the frames
// are written in the order of their days. The folders of the pattern are
// made once the outputs pass, so that a refused run leaves none behind.
int Frames(const CurvesRequest& request, const CommandStreams& streams) {
  const std::unique_ptr<QApplication> qt = StartOffscreenQt(streams.err);
  NoteHeaderDataLine(streams.err, "curves", request.path);
  const ConsoleRecord console(request.verbose, streams.err);
  std::vector<FixedDay> fixed;
  for (std::size_t i = 0; i < request.days.size(); ++i) {
    const Day& day = request.days[i];
    const std::optional<DataPoints> points = PointsOf(day, request.path, streams.err);
    if (!points) continue;
    DayDrawing drawing = DrawDay(request.view, CurvePointsOf(*points));
    if (!drawing.note.empty()) streams.err << "termfit curves: " << day.iso << ": " << drawing.note << '\n';
    fixed.push_back({day.iso, i, std::move(drawing)});
  }
  const std::optional<Date> from = request.span.from;
  std::vector<PlayerDay> days = ReadPlayerDays(
      request.path, from ? std::optional(TrailStart(*from, request.trail)) : std::nullopt, request.span.to);
  const std::size_t first = from && !days.empty() ? DayAtOrNear(days, *from, true) : 0;
  if (days.empty() || (from && days[first].date < *from)) {
    std::string span;
    if (from) span += " from " + IsoText(*from);
    if (request.span.to) span += " to " + IsoText(*request.span.to);
    throw PlatformError("no day with data" + span + " in " + QuotedName(request.path));
  }
  const std::vector<std::size_t> frames = FrameDays(days, first, days.size() - 1, request.every);
  std::vector<Day> frameDays;
  for (const std::size_t i : frames) frameDays.push_back(DayOfDate(days[i].date));
  if (const std::string problem = SharedFileProblem(request.target, frameDays); !problem.empty())
    throw UsageError(problem);
  std::vector<std::string> targets;
  for (const Day& day : frameDays) targets.push_back(OutputName(request.target, day));
  const std::string format = CheckedChartOutput(targets.front(), request.force, request.size);
  for (const std::string& target : targets) RefuseToReplace(target, request.force);
  for (const std::string& target : targets) MakeFolders(target);
  const PlayerSpan span(std::move(days), first, request.view, request.path, request.jobs);
  const FrameScene scene = SceneOf(span, request.trail, std::move(fixed));
  const ImageSize size = request.size;
  DaysLeftOut unfitted;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    const std::size_t i = frames[f];
    NoteUnfitted(span, i, request.verbose, unfitted, streams.err);
    const std::string bytes = EncodeChart(
        size.width, size.height, format,
        [&](QPainter& painter) { PaintPlayerFrame(painter, span, i, scene, size.width, size.height); },
        FrameTexts(span, i, scene), size.Physical() ? QSizeF(size.pointsWide, size.pointsHigh) : QSizeF(),
        size.Ratio());
    WriteOutput(targets[f], bytes, streams.out, request.force);
  }
  streams.err << unfitted.Summary("termfit curves: ", "drawn without the fit", request.verbose);
  return exitOk;
}

int CurvesCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  const CurvesRequest request = RequestOf(parsed);
  return request.playing ? Frames(request, streams) : Curves(request, streams);
}

const CurvesCommand instance;

}  // namespace

const Command& curvesCommand = instance;
