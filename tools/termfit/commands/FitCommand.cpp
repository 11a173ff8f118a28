// `termfit fit`: the window's Best Fit for the days of the data file or the
// dates given, one CSV row per day and kind, or the fit of Nelson-Siegel or
// Svensson, one row per day.
#include "FitCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "CommandLine.h"
#include "ConsoleRecord.h"
#include "CurveSeries.h"
#include "DayJobs.h"
#include "Days.h"
#include "FileOutput.h"
#include "Kinds.h"
#include "Models.h"
#include "Progress.h"
#include "Residuals.h"
#include "SharedOptions.h"
#include "curves/Bootstrap.h"
#include "curves/Curves.h"
#include "curves/ParCurves.h"
#include "dataset/DataSet.h"
#include "lifetime/Fit.h"
#include "lifetime/LifeTime.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TextFile.h"

namespace {

// True for the curve models with two decay parameters, which --tau T1,T2
// fixes.
bool HasTwoDecays(const CurveModelInfo& model) { return model.Decays() == 2; }

// The texts of fit's help that name the curve models, the series and
// their counts, from their tables.
const std::string curveModelNames = CurveModelNames(" or ");
const std::string fitDescription =
    "Runs \"Best Fit\" as the window does for each day and writes CSV on standard output or in FILE: "
    "date,kind,mtbf_percent,tau,objective,points,at_bound,rmse_bp,max_abs_bp (at_bound 1 when the search ended at an "
    "end of its range, 0.01 or 0.99; rmse_bp and max_abs_bp the root mean square and the largest distance of the "
    "day's rates from the curve, in basis points). With --model " +
    curveModelNames + " it fits that model instead: " + CurveCsvHeader() + " (" + EmptyParametersText() +
    "; t1 and t2 "
    "in years, searched within the range of --constraints; at_bound 1 when one ended at an end of that range or a "
    "constraint holds, b0 or b0 + b1 at an end of its band, a beta at its cap, or t1 held on a day of 4 points; "
    "the day's points include its 1-month yield where the file has one). With --series the model's curve is taken as "
    "the day's par curve and bootstrapped (semiannual par bonds at the half-years, bills on the same basis below six "
    "months, a spline of ln d between; zero and forward rates continuously compounded, in percent; man termfit "
    "says more), and each series at each term of --at (every year from 1 to 30 without it) "
    "adds a column SERIES_TERMy after at_bound: zero_10y, forward1y_4y, par_0.5y. --model none bootstraps the "
    "observed par yields without a model: date,model,points and the series' columns.";
const std::string modelHelp = "lifetime (the default: the kinds of --kind), " + CurveModelNames(", ") +
                              ", or none with --series (the observed par yields, a monotone cubic between their "
                              "terms)";
const std::string tauHelp = "with " + curveModelNames + ": t1 fixed at T years instead of searched (and t2 at T2 for " +
                            CurveModelNames(" or ", HasTwoDecays) + ")";
const std::string seriesHelp =
    "with " + CurveModelNames(", ") +
    " or none: the series of the day's discount function to add, separated by commas: " + SeriesGlosses();
const std::string residualsHelp = "with " + curveModelNames +
                                  ": after the model's columns resid_1m, resid_3m, resid_6m, resid_1y, resid_2y, "
                                  "resid_3y, resid_5y, resid_7y, resid_10y, resid_20y, resid_30y, the observed minus "
                                  "the fitted par yield in basis points, empty where the day has no quote";
const std::string fitNotes =
    "A DATE that cannot be fitted gets a line on standard error saying why, and so does every day with too few valid "
    "points: with the economic constraints " +
    std::to_string(FewestPoints(CurveModel::NelsonSiegel, {}, CurveConstraints::Economic)) +
    " for each model, with none as many as the model has parameters (" +
    EachCurveModel(
        ", ", [](const CurveModelInfo& model) { return std::to_string(model.Parameters()) + " for " + model.name; }) +
    ").";

struct FitRequest;

// `termfit fit` and its options.
class FitCommand final : public Command {
 public:
  FitCommand() : Command("fit", "fit the lifetime model to many days, as CSV", fitDescription, fitNotes) {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;
  // The request of the parsed arguments. Throws UsageError for options
  // that do not go with the model chosen.
  FitRequest RequestOf(const ParsedArgs& parsed) const;

  const ValuedOption<std::string> data_ = Declare(DataOption());
  const ValuedOption<FitModel> model_ =
      Declare(Valued("--model", ValueKind::Model, "MODEL", modelHelp).Fallback("lifetime"));
  const OptionalOption<std::vector<double>> tau_ =
      Declare(Valued("--tau", ValueKind::Decays, "T[,T2]", tauHelp).Within(model_));
  const OptionalOption<std::string> constraints_ = Declare(ConstraintsOption(model_));
  const FlagOption residuals_ = Declare(Flag("--residuals", residualsHelp).Within(model_));
  const OptionalOption<std::vector<CurveSeries>> series_ =
      Declare(Valued("--series", ValueKind::Series, "SERIES,...", seriesHelp).Within(model_));
  const OptionalOption<std::vector<double>> at_ =
      Declare(Valued("--at", ValueKind::Terms, "YEARS,...",
                     "with --series: the terms in years to write them at, above 0 and at most 30 (default: every "
                     "year from 1 to 30)")
                  .Within(series_));
  const ValuedOption<std::vector<LifeTimeKind>> kind_ =
      Declare(Valued("--kind", ValueKind::Kinds, "KIND,...",
                     "the kinds to fit, separated by commas: calibrate, single (the default), uniform, linear, "
                     "quartercircle, or all for the five")
                  .Fallback("single"));
  const OptionalOption<Date> from_ =
      Declare(Valued("--from", ValueKind::Date, "YYYY-MM-DD", "without DATE: leave out the days before this one"));
  const OptionalOption<Date> to_ =
      Declare(Valued("--to", ValueKind::Date, "YYYY-MM-DD", "without DATE: leave out the days after this one"));
  const OptionalOption<int> jobs_ = Declare(
      JobsOption("fit N days at a time, 1 to 256 (default: one per hardware thread); the output stays the same"));
  const OptionalOption<std::string> out_ =
      Declare(Valued("--out", ValueKind::Path, "FILE",
                     "write the CSV to FILE, whole or not at all, and only when a row was fitted (\"-\": standard "
                     "output, the default)"));
  const FlagOption force_ = Declare(ForceOption(out_));
  const FlagOption verbose_ = Declare(VerboseOption());
  const Operands<Date> dates_ = Declare(
      OperandsOf("DATE", ValueKind::Day,
                 "the days to fit, YYYY-MM-DD, 1962 to 2061; without them every data line of the file, in file order")
          .Repeated());
};

// The size in bytes of the regular file `path`, or 0 when it is none or its
// size cannot be known (the bar of a reading then stays hidden).
std::size_t FileSize(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return 0;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::size_t>(size);
}

// The data lines a job holds at most in a run over the whole file, those it
// fits and those read for it, waiting: linesPerJob of them, and at most
// bytesPerJob of their text (one line more when a single line is longer).
constexpr std::size_t linesPerJob = 64;
constexpr std::size_t bytesPerJob = std::size_t{2} << 20;

// A day to fit and its data line: in a run over the whole file the line as
// it stands; for a day named on the command line what the lookup of its key
// found (LookUpDataLine).
struct DayToFit {
  Day day;
  DataLineLookup found;
  std::string problem;  // why the line cannot be read: it is too long
  bool named = false;
};

// What fitting one day gave: its CSV rows, one per kind that the search
// fitted, and, when it has none, why (for a day named on the command line
// or a fault); a line without data of a whole-file run has no problem.
struct DayFit {
  std::string rows;
  int rowCount = 0;
  bool hasData = false;  // its data set was read and not empty
  std::string problem;
  int fewest = 0;    // with a problem of too few points: the fewest the fit takes
  std::string note;  // for standard error besides its rows
};

int ValidPoints(const DataPoints& points) {
  return static_cast<int>(std::count_if(points.begin() + 1, points.end(), [](const DataPoint& p) { return p.valid; }));
}

// The root mean square and the largest distance, in basis points, of the
// valid rates of `raw` from the model curve of `kind` at `tau` taken back to
// rates: rate = lowest + y * (highest - lowest), the scaling of `scaled`,
// the day's data set.
std::pair<double, double> RateDistances(const DataPoints& raw, const DataPoints& scaled, LifeTimeKind kind,
                                        double tau) {
  const PointBounds bounds = BoundsOf(raw);
  const LifeTimeSteps steps = StepsOf(kind, tau);  // once for all points
  double squares = 0.0;
  double largest = 0.0;
  int count = 0;
  for (std::size_t i = 1; i < raw.size(); ++i) {
    if (!raw[i].valid) continue;
    const double model = bounds.minY + ModelValue(steps, scaled[i].x) * (bounds.maxY - bounds.minY);
    const double distance = (raw[i].y - model) * 100;
    squares += distance * distance;
    largest = std::max(largest, std::abs(distance));
    ++count;
  }
  return {std::sqrt(squares / count), largest};
}

// The CSV rows of one day, `raw` its points as read and `scaled` its data
// set, one per kind: Best Fit as the button runs it, then the objective and
// the distances of the rates at the fitted tau.
void AddRows(const std::string& iso, const DataPoints& raw, const DataPoints& scaled,
             const std::vector<LifeTimeKind>& kinds, DayFit& fit) {
  for (const LifeTimeKind kind : kinds) {
    const std::optional<BestFit> best = BestFitOf(scaled, kind);
    if (!best) continue;
    const auto [rmse, largest] = RateDistances(raw, scaled, kind, best->tau);
    fit.rows += iso + ',' + kindNames[kind] + ',' + std::to_string(MtbfPercent(best->tau)) + ',' +
                SeventeenDigits(best->tau) + ',' + SeventeenDigits(best->objective) + ',' +
                std::to_string(ValidPoints(scaled)) + ',' + (best->atBound ? '1' : '0') + ',' + SeventeenDigits(rmse) +
                ',' + SeventeenDigits(largest) + '\n';
    ++fit.rowCount;
  }
}

// What `termfit fit` is asked to do.
struct FitRequest {
  std::string path;                     // the data file
  std::optional<CurveModel> curve;      // the curve model to fit; nothing for the lifetime kinds and none
  bool bootstrap = false;               // --model none: the observed par yields bootstrapped
  std::optional<SeriesColumns> series;  // of --series and --at
  bool residuals = false;               // --residuals: the residual columns after the model's
  FixedDecays decays;                   // of --tau
  CurveConstraints constraints = CurveConstraints::Economic;
  std::vector<LifeTimeKind> kinds;
  DateSpan span;           // without named days
  std::vector<Day> named;  // the days named; none for every day of the file
  unsigned jobs = 1;
  std::string target;  // the output, standardOutputName for standard output
  bool force = false;
  bool verbose = false;
};

FitRequest FitCommand::RequestOf(const ParsedArgs& parsed) const {
  FitRequest request;
  request.path = DataFileIn(parsed[data_]);
  const FitModel model = parsed[model_];
  const bool lifetime = model.kind == FitModel::Kind::lifetime;
  request.curve = model.Curve();
  request.bootstrap = model.kind == FitModel::Kind::none;
  if (!lifetime && parsed.Has(kind_)) throw UsageError("--kind goes with --model lifetime");
  if (const std::optional<std::vector<CurveSeries>> series = parsed[series_]) {
    if (lifetime) throw UsageError("--series goes with --model " + CurveModelNames(", ") + " or none");
    request.series = SeriesColumns{*series, parsed[at_].value_or(WholeYears())};
  }
  if (request.bootstrap && !request.series) throw UsageError("--model none goes with --series");
  if (const std::optional<std::vector<double>> tau = parsed[tau_]) {
    if (!request.curve) throw UsageError("--tau goes with --model " + curveModelNames);
    if (tau->size() > static_cast<std::size_t>(InfoOf(*request.curve).Decays()))
      throw UsageError("--tau T1,T2 goes with --model " + CurveModelNames(" or ", HasTwoDecays));
    request.decays.t1 = (*tau)[0];
    if (tau->size() == 2) request.decays.t2 = (*tau)[1];
  }
  request.residuals = parsed[residuals_];
  if (request.residuals && !request.curve) throw UsageError("--residuals goes with --model " + curveModelNames);
  if (parsed.Has(constraints_) && !request.curve)
    throw UsageError("--constraints goes with --model " + curveModelNames);
  request.constraints = ConstraintsOf(parsed, constraints_);
  request.kinds = parsed[kind_];
  request.span = SpanOf(parsed, from_, to_);
  for (const Date& date : parsed[dates_]) request.named.push_back(DayOfDate(date));
  RefuseRepeatedDays(request.named);
  request.jobs = JobsOf(parsed, jobs_);
  request.target = parsed[out_].value_or(std::string(standardOutputName));
  request.force = parsed[force_];
  request.verbose = parsed[verbose_];
  return request;
}

// The CSV row of the curve model of `request` fitted to the valid points of
// `raw`, the day's points with its 1-month yield (term in years = months /
// 12, rate in percent), with its decay parameters, and the columns of its
// series, under its constraints; or of the bootstrap of those points
// without a model. A day with fewer points than the fit takes (FewestPoints)
// gets its problem instead.
void AddCurveRow(const std::string& iso, const DataPoints& raw, const FitRequest& request, DayFit& fit) {
  const std::vector<CurvePoint> points = CurvePointsOf(raw);
  if (request.bootstrap) {
    fit.rows += iso + ',' + noModelName + ',' + std::to_string(points.size()) +
                request.series->Fields(DiscountCurve(ObservedParCurve(points))) + '\n';
    ++fit.rowCount;
    return;
  }
  const std::optional<CurveFit> curve = FitCurve(*request.curve, points, request.decays, request.constraints);
  if (!curve) {
    fit.problem = NoFitReason(points.size(), *request.curve, request.constraints);
    if (const int fewest = FewestPoints(*request.curve, {}, request.constraints);
        points.size() < static_cast<std::size_t>(fewest))
      fit.fewest = fewest;
    return;
  }
  std::string more = request.residuals ? ResidualFields(*curve, points) : std::string();
  if (request.series) more += request.series->Fields(DiscountCurve(FittedParCurve(*curve)));
  fit.rows += CurveRow(iso, *curve, more);
  ++fit.rowCount;
}

// Fits one day as `request` asks, for each of its kinds through the data
// set and Best Fit routines of the window, or for its
// curve model from the day's points as read. A fault of the day's numbers
// (FloatError, ConversionError) or a line of the day too long to be read
// (LongLineError) becomes its problem (DayProblemOf); other errors of reading the file
// (IoError) pass to the caller and end the run.
DayFit FitDay(const DayToFit& toFit, const FitRequest& request) {
  const Day& day = toFit.day;
  const std::string& path = request.path;
  DayFit fit;
  if (!toFit.problem.empty()) {
    if (toFit.named) WriteConsoleLine(day.key);  // as the lookup of its key writes it
    fit.problem = toFit.problem;
    return fit;
  }
  std::string fault = DayProblemOf([&] {
    const DataPoints raw =
        toFit.named ? LoadForLookup(toFit.found, day.key, path) : LoadForLine(toFit.found.line, day.key, path);
    fit.hasData = !raw.empty();
    if (fit.hasData) {
      if (request.curve || request.bootstrap) {
        AddCurveRow(day.iso, WithOneMonth(raw, toFit.found.line), request, fit);
      } else {
        AddRows(day.iso, raw, ScaleDataSet(raw, day.key, path), request.kinds, fit);
      }
      if (toFit.named) fit.note = CutLineNote(day, path, toFit.found);
    } else if (toFit.named) {
      fit.problem = NoDataSetReason(day, path, toFit.found);
    }
  });
  if (!fault.empty()) fit.problem = std::move(fault);
  return fit;
}

// Reads the data file of `request` once, line by line, and gives each day
// to fit to `take`, in file order: every data line of a day within the span,
// the first line of a key counting, as in the window; a line too long for
// the reader is a day with its problem. `bytesRead` follows the reading: the
// bytes of the file up to the end of the line read last. A character 26 is
// noted on `err`. Throws PlatformError when no line of the file is a data
// line.
void TakeDaysOfFile(const FitRequest& request, const std::function<void(DayToFit&&)>& take, std::ostream& err,
                    std::size_t& bytesRead) {
  FirstLines firstLines;
  bool anyDay = false;
  const std::size_t char26Line = ReadDataLines(request.path, [&](const DataLine& line) {
    bytesRead = line.end;
    std::optional<Day> day = DayOfKey(KeyOfLine(line.text));
    if (!day || !firstLines.IsFirst(*day)) return true;
    anyDay = true;
    if (!request.span.Holds(day->date)) return true;
    DataLineLookup found;
    if (!line.tooLong) found.line = line.text;
    DayToFit toFit{std::move(*day), std::move(found), line.problem, false};
    take(std::move(toFit));
    return true;
  });
  if (char26Line != 0) err << "termfit fit: " << Char26Note(request.path, char26Line) << '\n';
  if (!anyDay) throw PlatformError(NoDataLineText(request.path));
}

// The named days of `request` with what the lookup of each key finds, as
// LookUpDataLine would find it (a line too long being the day's problem),
// all found in one pass over the file. Throws IoError when the file cannot
// be read.
std::vector<DayToFit> NamedDays(const FitRequest& request) {
  // The lookup of each key named, and the number of the line it found.
  struct Lookup {
    DataLineLookup found;
    std::string problem;
    std::size_t number = 0;
  };
  std::map<std::string, Lookup, std::less<>> lookups;
  for (const Day& day : request.named) lookups.try_emplace(day.key);
  const std::size_t char26Line = ReadDataLines(request.path, [&](const DataLine& line) {
    const auto it = lookups.find(KeyOfLine(line.text));
    if (it == lookups.end() || it->second.number != 0) return true;  // not named, or not the key's first line
    it->second.number = line.number;
    if (line.tooLong) {
      it->second.problem = line.problem;
    } else {
      it->second.found.line = std::string(line.text);
    }
    return true;
  });
  std::vector<DayToFit> days;
  for (const Day& day : request.named) {
    Lookup lookup = lookups.find(day.key)->second;
    // A character 26 ended the data before the key's line, or within it.
    lookup.found.cut = lookup.number != 0 && lookup.number == char26Line;
    if (lookup.number == 0 || lookup.found.cut) lookup.found.char26Line = char26Line;
    days.push_back({day, std::move(lookup.found), std::move(lookup.problem), true});
  }
  return days;
}

// The CSV as it is fitted: on standard output as the rows come, the header
// before the first; for a file kept until Finish writes it whole. Nothing
// is written when no row comes.
class CsvOutput {
 public:
  CsvOutput(const FitRequest& request, std::ostream& out)
      : header_(HeaderOf(request)),
        target_(request.target),
        force_(request.force),
        out_(out),
        direct_(GoesToStandardOutput(request.target)) {}
  void Add(const std::string& rows) {
    if (rows.empty()) return;
    if (!started_) Put(header_ + '\n');
    started_ = true;
    Put(rows);
  }
  void Finish() {
    if (!direct_ && started_) WriteOutput(target_, kept_, out_, force_);
  }

 private:
  void Put(const std::string& text) {
    if (direct_) {
      out_ << text;
    } else {
      kept_ += text;
    }
  }

  // The header line of the CSV of `request`.
  static std::string HeaderOf(const FitRequest& request) {
    const std::string first = request.bootstrap ? std::string(bootstrapCsvHeader)
                              : request.curve   ? CurveCsvHeader()
                                                : std::string(fitCsvHeader);
    return first + (request.residuals ? ResidualHeader() : std::string()) +
           (request.series ? request.series->Header() : std::string());
  }

  std::string header_;
  std::string target_;
  bool force_;
  std::ostream& out_;
  bool direct_;
  bool started_ = false;
  std::string kept_;
};

// Fits the days of `request` on its jobs into `csv`, as they are read (the
// named ones, or those of the whole file, of which a few are held at a
// time); the problems of single days on the error stream of `streams`.
// Gives the number of rows.
int FitDays(const FitRequest& request, CsvOutput& csv, const CommandStreams& streams) {
  std::ostream& err = streams.err;
  int rows = 0;
  std::size_t daysWithData = 0;
  std::size_t problems = 0;
  DaysLeftOut leftOut;
  // Over the whole file the bar follows the bytes read, as the number of
  // days is known only at its end.
  std::size_t bytesRead = 0;
  std::size_t taken = 0;
  Progress progress = request.named.empty() ? Progress::OfReading(FileSize(request.path), request.verbose, streams)
                                            : Progress(request.named.size(), request.verbose, streams);
  // Over the whole file, linesPerJob lines a job in flight: batches of them
  // keep every job busy while the next lines are read.
  const std::size_t window = request.named.empty() ? linesPerJob * request.jobs : request.named.size();
  std::vector<DayToFit> days(std::max<std::size_t>(window, 1));
  std::vector<DayFit> fits(days.size());
  const auto fitDay = [&](std::size_t i) { fits[i % fits.size()] = FitDay(days[i % days.size()], request); };
  // A day's line goes to the error stream in one piece: unbuffered, as
  // standard error is, each piece would be a write of its own, thousands of
  // them on the thread that reads the file where many days have too few
  // points.
  const auto deliver = [&](std::size_t i) {
    const DayFit fit = std::move(fits[i % fits.size()]);
    DayToFit& day = days[i % days.size()];
    std::string().swap(day.found.line);  // its text counts no longer against the bound in flight
    const std::string& iso = day.day.iso;
    csv.Add(fit.rows);
    rows += fit.rowCount;
    if (fit.hasData) ++daysWithData;
    if (!fit.problem.empty()) ++problems;
    // Over the whole file the days of too few points are counted, and named only with --verbose.
    if (fit.fewest > 0 && request.named.empty()) leftOut.Add(fit.fewest);
    if (!fit.problem.empty() && (fit.fewest == 0 || !request.named.empty() || request.verbose)) {
      progress.Break();
      err << "termfit fit: " + iso + ": " + fit.problem + '\n';
    }
    if (!fit.note.empty()) {
      progress.Break();
      err << "termfit fit: " + iso + ": " + fit.note + '\n';
    }
    if (request.named.empty()) {
      progress.StepReading(i + 1, taken, bytesRead);
    } else {
      progress.Step(i + 1);
    }
  };
  OrderedDays ordered(request.jobs, window, request.verbose, fitDay, deliver, bytesPerJob * request.jobs);
  const auto take = [&](DayToFit&& day) {
    // Add first delivers the day whose place this one takes, if it is in flight.
    const std::size_t bytes = day.found.line.size();
    ordered.Add([&] { days[taken++ % days.size()] = std::move(day); }, bytes);
  };
  if (request.named.empty()) {
    TakeDaysOfFile(request, take, err, bytesRead);
  } else {
    for (DayToFit& day : NamedDays(request)) take(std::move(day));
  }
  ordered.Finish();
  if (const std::string summary = leftOut.Summary("termfit fit: ", "left out", request.verbose); !summary.empty()) {
    progress.Break();
    err << summary;
  }
  // A run over the whole file that found nothing to fit says so; named
  // days without data have said why each.
  if (request.named.empty() && daysWithData == 0 && problems == 0) {
    err << "termfit fit: no data for any day";
    if (request.span.from) err << " from " << IsoText(*request.span.from);
    if (request.span.to) err << " to " << IsoText(*request.span.to);
    err << " in " << QuotedName(request.path) << '\n';
  }
  return rows;
}

int Fit(const FitRequest& request, const CommandStreams& streams) {
  RefuseToReplace(request.target, request.force);
  NoteHeaderDataLine(streams.err, "fit", request.path);
  const ConsoleRecord console(request.verbose, streams.err);
  CsvOutput csv(request, streams.out);
  const int rows = FitDays(request, csv, streams);
  csv.Finish();
  return rows > 0 ? exitOk : exitFailure;
}

int FitCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  return Fit(RequestOf(parsed), streams);
}

const FitCommand instance;

}  // namespace

const Command& fitCommand = instance;
