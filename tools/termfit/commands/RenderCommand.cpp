// `termfit render`: the window's plot of one day, drawn without a display
// and written as an image file.
#include "RenderCommand.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "CommandLine.h"
#include "ConsoleRecord.h"
#include "DayJobs.h"
#include "Days.h"
#include "FileOutput.h"
#include "Kinds.h"
#include "Models.h"
#include "OffscreenQt.h"
#include "Progress.h"
#include "SharedOptions.h"
#include "dataset/DataSet.h"
#include "lifetime/Fit.h"
#include "platform/Bitmap.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Quoted.h"
#include "platform/Surface.h"
#include "plot/CurveOverlay.h"
#include "plot/Plot.h"
#include "plot/PlotTexts.h"
#include "termdata/TermData.h"

namespace {

// The help of --overlay, naming the curve models of their table.
const std::string overlayHelp =
    "draw over the plot the day's fitted curve of " + CurveModelNames(" or ") + ", in a colour of its own";

struct RenderRequest;

// `termfit render` and its options.
class RenderCommand final : public Command {
 public:
  RenderCommand()
      : Command("render", "draw the plot of one day, or of many, as images",
                "Draws the window's plot of a day after \"Read Data : \" (and \"Best Fit\" with --fit), pixel for "
                "pixel as the window shows it, and saves it; a PNG file also says in text chunks what it shows. "
                "Several --date, or --from and --to, draw many days in one run, one file each, named by the pattern "
                "of --out, whose folders are made as they are needed. For a figure with rate values on its axes and "
                "the date in its title, see termfit curves.") {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;
  // The request of the parsed arguments. Throws UsageError for --date with
  // --from or --to, no day, a day named twice or a bad pattern, and IoError
  // when the data file cannot be read for --from and --to.
  RenderRequest RequestOf(const ParsedArgs& parsed) const;

  const RepeatedOption<Date> date_ = Declare(
      Valued("--date", ValueKind::Day, "YYYY-MM-DD", "a day, 1962 to 2061; give it once for each day").Repeated());
  const OptionalOption<Date> from_ =
      Declare(Valued("--from", ValueKind::Date, "YYYY-MM-DD", "instead of --date: the days with data from this one"));
  const OptionalOption<Date> to_ =
      Declare(Valued("--to", ValueKind::Date, "YYYY-MM-DD", "instead of --date: the days with data up to this one"));
  const ValuedOption<std::string> out_ =
      Declare(Valued("--out", ValueKind::Path, "FILE",
                     "the image to write; its suffix names the format (png, bmp, jpg ... as Qt writes them); for "
                     "many days a pattern in which %Y, %m and %d stand for the day's year, month and day (%% for a "
                     "%), such as plots/%Y-%m-%d.png, taken when it names a file for each day (%d alone for days of "
                     "one month) and refused, naming two days, when they would share one")
                  .Required());
  const FlagOption force_ = Declare(ForceOption(out_));
  const ValuedOption<std::string> data_ = Declare(DataOption());
  const ValuedOption<std::vector<LifeTimeKind>> kind_ = Declare(
      Valued("--kind", ValueKind::Kind, "KIND", "calibrate, single (the default), uniform, linear or quartercircle")
          .Fallback("single"));
  const ValuedOption<int> mtbf_ =
      Declare(Valued("--mtbf", ValueKind::Whole, "N", "the MTBF in percent, 1 to 100 (default 30)")
                  .Range(1, 100)
                  .Fallback("30"));
  const FlagOption fit_ = Declare(Flag("--fit", "run \"Best Fit\" after reading"));
  const FlagOption bleeding_ = Declare(Flag("--bleeding", "shade the plot by the closeness score").Within(fit_));
  const OptionalOption<CurveModel> overlay_ = Declare(Valued("--overlay", ValueKind::Curve, "MODEL", overlayHelp));
  const OptionalOption<std::string> constraints_ = Declare(ConstraintsOption(overlay_));
  const OptionalOption<int> jobs_ = Declare(
      JobsOption("draw N days at a time, 1 to 256 (default: one per hardware thread); the files stay the same"));
  const FlagOption verbose_ = Declare(VerboseOption());
};

// What `termfit render` is asked to do.
struct RenderRequest {
  std::vector<Day> days;  // in the order to draw them
  bool named = true;      // the days are those of --date, not of --from and --to
  std::string target;     // the file, or with `pattern` the pattern of the names
  bool pattern = false;
  bool force = false;
  std::string path;  // the data file
  LifeTimeKind kind = Single;
  int mtbf = 30;
  bool fit = false;
  bool bleeding = false;
  std::optional<CurveModel> overlay;                          // the curve model drawn over the plot
  CurveConstraints constraints = CurveConstraints::Economic;  // of its fit
  bool verbose = false;
  unsigned jobs = 1;
  DateSpan span;               // of --from and --to
  std::size_t char26Line = 0;  // where a character 26 ended the data of the span's days; 0 for none
};

// The days of the data lines of `path` within `span`, in file order, the
// first line of a key counting as in the window; `char26Line` the line in
// which a character 26 ended the data, or 0.
std::vector<Day> DaysOfSpan(const std::string& path, const DateSpan& span, std::size_t& char26Line) {
  std::vector<Day> days;
  FirstLines firstLines;
  char26Line = ForEachDataKey(path, [&](std::string_view key) {
    std::optional<Day> day = DayOfKey(key);
    if (day && span.Holds(day->date) && firstLines.IsFirst(*day)) days.push_back(std::move(*day));
  });
  return days;
}

RenderRequest RenderCommand::RequestOf(const ParsedArgs& parsed) const {
  RenderRequest request;
  request.target = parsed[out_];
  request.force = parsed[force_];
  request.path = DataFileIn(parsed[data_]);
  request.kind = parsed[kind_].front();
  request.mtbf = parsed[mtbf_];
  request.fit = parsed[fit_];
  request.bleeding = parsed[bleeding_];
  request.overlay = parsed[overlay_];
  request.constraints = ConstraintsOf(parsed, constraints_);
  request.verbose = parsed[verbose_];
  request.jobs = JobsOf(parsed, jobs_);
  const bool span = parsed.Has(from_) || parsed.Has(to_);
  if (span && parsed.Has(date_)) throw UsageError("give --date, or --from and --to, not both");
  if (!span && !parsed.Has(date_)) throw UsageError("missing --date YYYY-MM-DD (or --from and --to)");
  request.named = !span;
  if (request.named) {
    for (const Date& date : parsed[date_]) request.days.push_back(DayOfDate(date));
    RefuseRepeatedDays(request.days);
  }
  const bool many = !request.named || request.days.size() > 1;
  request.pattern = many || request.target.find('%') != std::string::npos;
  if (request.pattern) {
    const std::string problem = PatternProblem(request.target);
    if (!problem.empty()) throw UsageError(problem);
  }
  request.span = SpanOf(parsed, from_, to_);
  if (!request.named) request.days = DaysOfSpan(request.path, request.span, request.char26Line);
  if (request.pattern) {
    const std::string problem = SharedFileProblem(request.target, request.days);
    if (!problem.empty()) throw UsageError(problem);
  }
  return request;
}

// The file of `day`.
std::string TargetOf(const RenderRequest& request, const Day& day) {
  return request.pattern ? OutputName(request.target, day) : request.target;
}

// True when each day without an overlay gets a line of its own: days named
// by --date, or any day with --verbose; those of a span are counted.
bool SaysEachDay(const RenderRequest& request) { return request.named || request.verbose; }

// A day without a data set, the message saying why.
class NoDataSet : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// Draws the plot of `day` that `request` asks for on `image`, with `shade`
// the bitmap of its shading, and gives the PNG text chunks that say what it
// shows; a note on a cut line on `err`, and on a day of too few points for
// the overlay its line, unless `overlayFewest` is to count it: it is set to
// the fewest points the overlay takes. Throws NoDataSet when the day has no
// data.
std::vector<std::pair<std::string, std::string>> DrawRequested(const RenderRequest& request, const Day& day,
                                                               DrawingSurface& image, Bitmap& shade, std::ostream& err,
                                                               int& overlayFewest) {
  const PlotFrame frame = StartPlot(image, shade);
  // The one lookup of the day's key, which also says why it has no data or
  // where a character 26 cut its line. Its key line goes on the console
  // first, as LoadForKey writes it.
  WriteConsoleLine(day.key);
  const DataLineLookup found = LookUpDataLine(day.key, request.path);
  const DataPoints raw = PointsOfLookup(found, day.key, request.path);
  const DataPoints scaled = raw.empty() ? raw : ScaleDataSet(raw, day.key, request.path);
  if (scaled.empty()) throw NoDataSet(NoDataSetReason(day, request.path, found));
  const std::string cut = CutLineNote(day, request.path, found);
  if (!cut.empty()) err << "termfit render: " << day.iso << ": " << cut << '\n';
  ShownPlot shown{day.iso, request.kind, request.mtbf, std::nullopt, request.path, "termfit"};
  RedrawPlot(image, frame, scaled, request.kind, shown.mtbfPercent / 100.0);
  // BestFitOf finds a tau for every day with data, the only days drawn.
  if (request.fit) {
    if (const std::optional<BestFit> fit = BestFitOf(scaled, request.kind)) {
      shown.mtbfPercent = MtbfPercent(fit->tau);
      // The shading scores against the search's last trial of tau, as the window's does.
      std::optional<ShadingModel> bleeding;
      if (request.bleeding) bleeding = ShadingModel{request.kind, fit->lastTrial, fit->precision};
      DrawFitPlot(image, shade, frame, scaled, bleeding, request.kind, shown.mtbfPercent / 100.0);
      shown.fit = PlotFit{fit->tau, fit->objective};
    }
  }
  std::vector<std::pair<std::string, std::string>> texts = PlotTexts(shown);
  // A PNG's text chunks keep outside text, the data file's name, Printable.
  for (auto& [key, value] : texts) value = Printable(value);
  if (request.overlay) {
    // The model's points, as fit takes them: with the 1-month yield, which the plot leaves out.
    const std::vector<CurvePoint> points = CurvePointsOf(WithOneMonth(raw, found.line));
    if (const std::optional<CurveFit> fit = FitCurve(*request.overlay, points, {}, request.constraints)) {
      const PointBounds bounds = BoundsOf(raw);
      DrawCurveOverlay(image.GetCanvas(), frame, *fit, bounds.minY, bounds.maxY);
      texts.emplace_back("Overlay", CurveModelName(fit->model));
      texts.emplace_back("Overlay fit", OverlayText(*fit));
    } else {
      const int fewest = FewestPoints(*request.overlay, {}, request.constraints);
      const bool tooFew = points.size() < static_cast<std::size_t>(fewest);
      if (tooFew) overlayFewest = fewest;
      if (!tooFew || SaysEachDay(request))
        err << "termfit render: " << day.iso
            << ": no overlay: " << NoFitReason(points.size(), *request.overlay, request.constraints) << '\n';
    }
  }
  return texts;
}

// What drawing one day gave: the bytes of its file, none when the day has
// no data or a fault ended its drawing, and the lines for the error stream.
struct DrawnDay {
  std::optional<std::string> encoded;
  std::string messages;
  int overlayFewest = 0;  // drawn without its overlay: the fewest points that takes
};

// Draws `day` on a surface and a shade bitmap of its own, as a run of one
// day does, so that its file is the same byte for byte, and encodes it in
// `format`. A day without data gets a line (only when named by --date, as
// fit passes such days over in a span), a fault ending its drawing its
// message; an IoError of reading the data file passes to the caller.
DrawnDay DrawDay(const RenderRequest& request, const Day& day, const std::string& format) {
  DrawnDay drawn;
  std::ostringstream err;
  OffscreenSurface image(plotImageWidth, plotImageHeight);
  Bitmap shade;
  try {
    const std::vector<std::pair<std::string, std::string>> texts =
        DrawRequested(request, day, image, shade, err, drawn.overlayFewest);
    drawn.encoded = image.Picture()->Encoded(format, texts);
  } catch (const IoError&) {
    throw;
  } catch (const NoDataSet& error) {
    if (request.named) err << "termfit render: " << day.iso << ": " << error.what() << '\n';
  } catch (const std::exception& error) {
    err << "termfit render: " << day.iso << ": " << MessageOf(error) << '\n';
  }
  drawn.messages = err.str();
  return drawn;
}

// The days a job has at most in flight: drawn or being drawn, their files
// not yet written.
constexpr std::size_t daysPerJob = 4;

// Renders every day of `request`, one file each, with the progress bar of
// fit: the days are drawn and encoded on its jobs, and their files written
// (whole, through WriteOutput) and their lines given in the order of the
// days, so that an error ends the run after the files of the days before
// it and no later day's file is written. Every output is checked before the
// first is drawn, after the folders that a pattern names are made. Gives exitOk when a file was written and, for days
// named by --date, every one was.
int Render(const RenderRequest& request, const CommandStreams& streams) {
  std::ostream& out = streams.out;
  std::ostream& err = streams.err;
  const std::unique_ptr<QApplication> qt = StartOffscreenQt(err);
  NoteHeaderDataLine(err, "render", request.path);
  // The note of fit's run over the file: the days of the span end there.
  if (request.char26Line != 0) err << "termfit render: " << Char26Note(request.path, request.char26Line) << '\n';
  if (request.days.empty()) {  // none within --from and --to: days named by --date are never none
    std::string span;
    if (request.span.from) span += " from " + IsoText(*request.span.from);
    if (request.span.to) span += " to " + IsoText(*request.span.to);
    throw PlatformError("no day" + span + " in " + QuotedName(request.path));
  }
  if (request.pattern)
    for (const Day& day : request.days) MakeFolders(TargetOf(request, day));
  const std::string format = CheckedImageOutput(TargetOf(request, request.days.front()), request.force);
  for (const Day& day : request.days) RefuseToReplace(TargetOf(request, day), request.force);
  Progress progress(request.days.size(), request.verbose, streams);
  const ConsoleRecord console(request.verbose, err);
  std::vector<DrawnDay> drawn(std::min(daysPerJob * request.jobs, request.days.size()));
  std::size_t written = 0;
  std::size_t next = 0;  // the day delivered next
  DaysLeftOut withoutOverlay;
  const auto drawDay = [&](std::size_t i) { drawn[i % drawn.size()] = DrawDay(request, request.days[i], format); };
  const auto deliver = [&](std::size_t i) {
    const DrawnDay day = std::move(drawn[i % drawn.size()]);
    next = i;  // an IoError of the write below names this day
    if (day.encoded) {
      WriteOutput(TargetOf(request, request.days[i]), *day.encoded, out, request.force);
      ++written;
    }
    if (!day.messages.empty()) {
      progress.Break();
      err << day.messages;
    }
    if (day.overlayFewest > 0) withoutOverlay.Add(day.overlayFewest);
    progress.Step(i + 1);
    next = i + 1;
  };
  try {
    RunDaysInOrder(request.days.size(), request.jobs, request.verbose, drawDay, deliver, drawn.size());
  } catch (const IoError& error) {
    progress.Break();
    err << "termfit render: " << request.days[next].iso << ": " << error.what() << '\n';
    return exitFailure;
  }
  if (!request.named) {
    if (const std::string summary =
            withoutOverlay.Summary("termfit render: ", "drawn without the overlay", request.verbose);
        !summary.empty()) {
      progress.Break();
      err << summary;
    }
  }
  return written > 0 && (!request.named || written == request.days.size()) ? exitOk : exitFailure;
}

int RenderCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  return Render(RequestOf(parsed), streams);
}

const RenderCommand instance;

}  // namespace

const Command& renderCommand = instance;
