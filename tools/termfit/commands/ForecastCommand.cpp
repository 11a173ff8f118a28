// `termfit forecast`: Nelson-Siegel factor forecasts against a random walk.
#include "ForecastCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Days.h"
#include "FileOutput.h"
#include "Models.h"
#include "RateSeries.h"
#include "SharedOptions.h"
#include "analysis/FactorForecast.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"

namespace {

struct ForecastRequest;

// `termfit forecast` and its options.
class ForecastCommand final : public Command {
 public:
  ForecastCommand()
      : Command("forecast", "forecast yields from Nelson-Siegel factors against a random walk, as CSV",
                "Forecasts the yields as Diebold and Li do: each calendar month is represented by its last day with "
                "at least four quotes, whose factors are the Nelson-Siegel fit of its yields with the decay fixed at "
                "T years and no constraints, as termfit fit makes it; for an origin month o and a horizon of h "
                "months each factor has its own regression b(m + h) = c + g b(m) over the pairs of months up to o "
                "(an origin with fewer than 36 gives no forecast), and the forecast factors give the yields at each "
                "term quoted on the days of both o and o + h. The random walk forecasts the yield of o's day. Writes "
                "CSV on standard output or in FILE: origin,target,horizon,term,actual,forecast,random_walk (the days "
                "of months o and o + h, the horizon in months, the term as 10y, yields in percent with 17 "
                "significant digits), by origin, horizon and term.",
                "The summary is also shown as a table on standard error. The regressions use every month of the file "
                "up to the origin, whatever --from says.") {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;
  ForecastRequest RequestOf(const ParsedArgs& parsed) const;

  const ValuedOption<std::string> data_ = Declare(DataOption());
  const ValuedOption<std::vector<double>> tau_ =
      Declare(Valued("--tau", ValueKind::Decays, "YEARS",
                     "the decay of the loadings, " + DecayRangeText() + " (default 1.3684, a lambda of 0.0609 a month)")
                  .Fallback("1.3684"));
  const ValuedOption<std::string> horizons_ =
      Declare(Valued("--horizons", ValueKind::Word, "H,H...",
                     "the horizons in months, each a whole number from 1 to 120 (default 1,6,12)")
                  .Fallback("1,6,12"));
  const OptionalOption<std::string> window_ =
      Declare(Valued("--window", ValueKind::Word, "expanding|MONTHS",
                     "the pairs of each regression: every one up to the origin (expanding, the default), or those "
                     "whose later month is among the last MONTHS months up to it, 36 to 1200"));
  const OptionalOption<Date> from_ =
      Declare(Valued("--from", ValueKind::Date, "YYYY-MM-DD",
                     "the first origin's day at the earliest (default: the first origin with 36 pairs)"));
  const OptionalOption<Date> to_ =
      Declare(Valued("--to", ValueKind::Date, "YYYY-MM-DD", "the last origin's day at the latest"));
  const OptionalOption<std::string> out_ = Declare(CsvOutOption());
  const OptionalOption<std::string> summary_ =
      Declare(Valued("--summary", ValueKind::Path, "FILE",
                     "also write horizon,term,forecasts,rmse_bp,random_walk_rmse_bp,ratio: for each horizon and term "
                     "the number of forecasts, the root mean square errors of the model and of the random walk in "
                     "basis points, and the model's over the random walk's"));
  const FlagOption force_ = Declare(Flag("--force", "replace an output (--out, --summary) that exists"));
};

// The most months a horizon or a window spans.
constexpr int mostHorizon = 120;
constexpr int mostWindow = 1200;

// The horizons of --horizons `text`, ascending. Throws UsageError for a
// field that is no whole number from 1 to mostHorizon, or one named twice.
std::vector<int> HorizonsOf(const std::string& text) {
  std::vector<int> horizons;
  for (const std::string_view field : SplitAt(text, ',')) {
    const std::optional<int> months = DigitsValue(field);
    if (!months || *months < 1 || *months > mostHorizon)
      throw UsageError("--horizons takes whole numbers of months from 1 to 120, not " + Quoted(field));
    if (std::find(horizons.begin(), horizons.end(), *months) != horizons.end())
      throw UsageError("--horizons names " + Quoted(field) + " twice");
    horizons.push_back(*months);
  }
  std::sort(horizons.begin(), horizons.end());
  return horizons;
}

// The window of --window `text`: 0 for none or expanding. Throws
// UsageError for anything but expanding or a whole number from fewestPairs
// to mostWindow.
int WindowOf(const std::optional<std::string>& text) {
  if (!text || *text == "expanding") return 0;
  const std::optional<int> months = DigitsValue(*text);
  if (!months || *months < static_cast<int>(fewestPairs) || *months > mostWindow)
    throw UsageError("--window takes expanding or a whole number of months from 36 to 1200, not " + Quoted(*text));
  return *months;
}

// What `termfit forecast` is asked to do.
struct ForecastRequest {
  std::string path;
  ForecastPlan plan;
  std::string target;
  std::string summary;  // "" for none
  bool force = false;
};

ForecastRequest ForecastCommand::RequestOf(const ParsedArgs& parsed) const {
  ForecastRequest request;
  request.path = DataFileIn(parsed[data_]);
  const std::vector<double> tau = parsed[tau_];
  if (tau.size() != 1) throw UsageError("--tau takes one decay in years, not " + Quoted(parsed.Text(tau_)));
  request.plan.tau = tau.front();
  request.plan.horizons = HorizonsOf(parsed[horizons_]);
  request.plan.window = WindowOf(parsed[window_]);
  const DateSpan span = SpanOf(parsed, from_, to_);
  request.plan.firstOrigin = span.from ? DaysSinceEpoch(*span.from) : std::numeric_limits<int>::min();
  request.plan.lastOrigin = span.to ? DaysSinceEpoch(*span.to) : std::numeric_limits<int>::max();
  request.target = parsed[out_].value_or(std::string(standardOutputName));
  request.summary = parsed[summary_].value_or("");
  request.force = parsed[force_];
  return request;
}

std::string IsoOfDay(int day) { return IsoText(DateOfDaysSinceEpoch(day)); }

std::string ForecastsCsv(const std::vector<Forecast>& forecasts) {
  std::string csv = "origin,target,horizon,term,actual,forecast,random_walk\n";
  for (const Forecast& f : forecasts)
    csv += IsoOfDay(f.origin) + ',' + IsoOfDay(f.target) + ',' + std::to_string(f.horizon) + ',' + TermName(f.months) +
           ',' + SeventeenDigits(f.actual) + ',' + SeventeenDigits(f.forecast) + ',' + SeventeenDigits(f.randomWalk) +
           '\n';
  return csv;
}

// The summary as CSV, the ratio empty where the random walk made no error.
std::string SummaryCsv(const std::vector<ForecastScore>& scores) {
  std::string csv = "horizon,term,forecasts,rmse_bp,random_walk_rmse_bp,ratio\n";
  for (const ForecastScore& s : scores)
    csv += std::to_string(s.horizon) + ',' + TermName(s.months) + ',' + std::to_string(s.count) + ',' +
           SeventeenDigits(s.rmse) + ',' + SeventeenDigits(s.randomWalkRmse) + ',' +
           (s.randomWalkRmse > 0 ? SeventeenDigits(s.rmse / s.randomWalkRmse) : std::string()) + '\n';
  return csv;
}

// `value` right-aligned in `width` characters with `decimals` decimals, or
// from 1e9 on (the errors of a broken file's yields) in the exponent form to
// three digits, so that a line of the table keeps its columns.
std::string TableNumber(double value, int width, int decimals) {
  char text[48];
  if (std::fabs(value) < 1e9)
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  else
    std::snprintf(text, sizeof text, "%*.3g", width, value);
  return text;
}

// The summary as a table for people: a line a horizon and term, the errors
// in basis points to one decimal and their ratio to three ("-" where the
// random walk made no error).
std::string SummaryTable(const std::vector<ForecastScore>& scores) {
  std::string table = "horizon  term  forecasts  rmse_bp  random_walk_rmse_bp  ratio\n";
  for (const ForecastScore& s : scores) {
    char line[64];
    std::snprintf(line, sizeof line, "%7d  %4s  %9zu  ", s.horizon, TermName(s.months).c_str(), s.count);
    table += line + TableNumber(s.rmse, 7, 1) + "  " + TableNumber(s.randomWalkRmse, 19, 1) + "  " +
             (s.randomWalkRmse > 0 ? TableNumber(s.rmse / s.randomWalkRmse, 5, 3) : std::string("    -")) + '\n';
  }
  return table;
}

int ForecastCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  const ForecastRequest request = RequestOf(parsed);
  CheckOutputs({{"--out", request.target}, {"--summary", request.summary}}, request.force);
  NoteHeaderDataLine(streams.err, "forecast", request.path);
  const std::vector<MonthCurve> months = MonthCurvesOf(DayYieldsOfFile(request.path, streams.err), request.plan.tau);
  const std::vector<Forecast> forecasts = ForecastsOf(months, request.plan);
  if (forecasts.empty())
    throw PlatformError(QuotedName(request.path) + " gives no forecast: no origin in the span has 36 pairs of months " +
                        "at a horizon whose target month the file represents (" + CountOf(months.size(), "month") +
                        " with a day of four quotes)");
  const std::vector<ForecastScore> scores = ScoresOf(forecasts);
  WriteOutput(request.target, ForecastsCsv(forecasts), streams.out, request.force);
  if (!request.summary.empty()) WriteOutput(request.summary, SummaryCsv(scores), streams.out, request.force);
  streams.err << "termfit forecast: " + CountOf(forecasts.size(), "forecast") + " from origins " +
                     IsoOfDay(forecasts.front().origin) + " to " + IsoOfDay(forecasts.back().origin) + "\n" +
                     SummaryTable(scores);
  return exitOk;
}

const ForecastCommand instance;

}  // namespace

const Command& forecastCommand = instance;

std::vector<DayYields> DayYieldsOfFile(const std::string& path, std::ostream& err) {
  const std::vector<RateLine> terms = LayoutTerms();
  const std::vector<RateDay> days = ReadRateDays(path, terms, {}, "forecast", err);
  std::vector<DayYields> yields;
  for (const RateDay& day : days) {
    DayYields& quoted = yields.emplace_back(DayYields{day.day, {}});
    for (std::size_t i = 0; i < terms.size(); ++i)
      if (!std::isnan(day.values[i])) quoted.yields.push_back({terms[i].term, day.values[i]});
  }
  return yields;
}
