// `termfit pca`: principal components of yield changes at chosen terms.
#include "PcaCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "ChartFile.h"
#include "ChartPicture.h"
#include "Days.h"
#include "FileOutput.h"
#include "OffscreenQt.h"
#include "RateSeries.h"
#include "SharedOptions.h"
#include "analysis/Components.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"

namespace {

struct PcaRequest;

// `termfit pca` and its options.
class PcaCommand final : public Command {
 public:
  PcaCommand()
      : Command("pca", "principal components of yield changes at chosen terms, as CSV",
                "Finds the principal components of the daily changes of the yields (percentage points) at the terms "
                "chosen, over the days of the span with a quote at every one of them: the sample covariance matrix "
                "of the changes (centred, divided by n - 1), its eigenvalues and unit eigenvectors, largest first. "
                "Writes CSV on standard output or in FILE: component,eigenvalue,explained,cumulative and a column "
                "per term (3m,6m,1y,...), a row per component, explained = eigenvalue / trace. Signs: the first "
                "component's loadings sum to a positive number, the second's is larger at the longest term than at "
                "the shortest, the third's is positive at the middle term, any further one has its largest loading "
                "positive.",
                "Days left out for missing a term are counted in one line on standard error, and another line gives "
                "the sample and the share of the first three components.") {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;
  PcaRequest RequestOf(const ParsedArgs& parsed) const;

  const ValuedOption<std::string> data_ = Declare(DataOption());
  const OptionalOption<std::string> terms_ =
      Declare(Valued("--terms", ValueKind::Word, "M,M...",
                     "the terms in months, " + std::string(termList) +
                         " (default: those quoted on at least 99 % of the span's days with any quote)"));
  const FlagOption levels_ = Declare(Flag("--levels", "the yields themselves instead of their changes"));
  const ValuedOption<int> step_ =
      Declare(Valued("--step", ValueKind::Whole, "N",
                     "the changes between kept days N apart, 1 to 10000 (default 1: from one day to the next)")
                  .Range(1, 10000)
                  .Fallback("1"));
  const OptionalOption<Date> from_ = Declare(DaysFromOption());
  const OptionalOption<Date> to_ = Declare(DaysToOption());
  const OptionalOption<std::string> out_ = Declare(CsvOutOption());
  const OptionalOption<std::string> scores_ = Declare(Valued(
      "--scores", ValueKind::Path, "FILE", "also write date,pc1,...,pcN: each kept vector, centred, on each loading"));
  const OptionalOption<std::string> figure_ =
      Declare(Valued("--figure", ValueKind::Path, "FILE",
                     "also draw the first three loadings against the term in years, the legend giving each one's "
                     "share of the variance; its suffix names the format: svg, pdf, or png ... as Qt writes them"));
  const ValuedOption<ImageSize> size_ = Declare(FigureSizeOption());
  const OptionalOption<int> dpi_ = Declare(DpiOption());
  const FlagOption force_ = Declare(Flag("--force", "replace an output (--out, --scores, --figure) that exists"));
};

// The share of the days with any quote at which --terms falls back to a
// term: quoted on at least this share of them.
constexpr double defaultTermShare = 0.99;

// The names of the components the sign rule orients.
constexpr const char* componentMeanings[] = {"level", "slope", "curvature"};

// What `termfit pca` is asked to do.
struct PcaRequest {
  std::string path;
  std::optional<std::vector<RateLine>> terms;  // nothing: the default terms
  bool levels = false;
  std::size_t step = 1;
  DateSpan span;
  std::string target;
  std::string scores;  // "" for none
  std::string figure;  // "" for none
  ImageSize size;
  bool force = false;
};

PcaRequest PcaCommand::RequestOf(const ParsedArgs& parsed) const {
  PcaRequest request;
  request.path = DataFileIn(parsed[data_]);
  if (const std::optional<std::string> text = parsed[terms_]) {
    const Checked<std::vector<RateLine>> terms = ParseTerms(*text);
    if (!terms.value) throw UsageError(terms.problem);
    if (terms.value->size() < 2) throw UsageError("--terms takes two terms or more, not " + Quoted(*text));
    request.terms = *terms.value;
    std::sort(request.terms->begin(), request.terms->end(),
              [](const RateLine& a, const RateLine& b) { return a.term < b.term; });
  }
  request.levels = parsed[levels_];
  if (request.levels && parsed.Has(step_)) throw UsageError("--step takes changes, not --levels");
  request.step = static_cast<std::size_t>(parsed[step_]);
  request.span = SpanOf(parsed, from_, to_);
  request.target = parsed[out_].value_or(std::string(standardOutputName));
  request.scores = parsed[scores_].value_or("");
  request.figure = parsed[figure_].value_or("");
  request.size = FigureSizeOf(parsed, size_, dpi_);
  if (parsed.Has(size_) && request.figure.empty()) throw UsageError("--size goes with --figure");
  if (parsed.Has(dpi_) && request.figure.empty()) throw UsageError("--dpi goes with --figure");
  request.force = parsed[force_];
  return request;
}

// The sample of a run: the kept vectors with their days, and the terms.
struct PcaSample {
  std::vector<RateLine> terms;
  SampleRows rows;
  std::vector<int> days;   // the day of each row (of a change, its later day)
  std::size_t left = 0;    // the days with a quote that miss a chosen term
  std::size_t quoted = 0;  // the days with a quote
};

bool HasQuote(double rate) { return !std::isnan(rate); }

// The terms among `all` (every layout term, in the order of `days`' values)
// quoted on at least defaultTermShare of the days with any quote.
std::vector<RateLine> DefaultTerms(const std::vector<RateLine>& all, const std::vector<RateDay>& days) {
  std::vector<std::size_t> counts(all.size(), 0);
  std::size_t anyQuote = 0;
  for (const RateDay& day : days) {
    if (std::none_of(day.values.begin(), day.values.end(), HasQuote)) continue;
    ++anyQuote;
    for (std::size_t i = 0; i < all.size(); ++i) counts[i] += HasQuote(day.values[i]);
  }
  std::vector<RateLine> terms;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (anyQuote > 0 && static_cast<double>(counts[i]) >= defaultTermShare * static_cast<double>(anyQuote))
      terms.push_back(all[i]);
  return terms;
}

// The place of each of `terms` among `all`.
std::vector<std::size_t> PlacesOf(const std::vector<RateLine>& terms, const std::vector<RateLine>& all) {
  std::vector<std::size_t> places;
  for (const RateLine& term : terms)
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].term == term.term) places.push_back(i);
  return places;
}

// The sample of `request` from the rates of the data file.
PcaSample SampleOf(const PcaRequest& request, std::ostream& err) {
  const std::vector<RateLine> all = LayoutTerms();
  const std::vector<RateDay> days = ReadRateDays(request.path, all, request.span, "pca", err);
  PcaSample sample;
  sample.terms = request.terms ? *request.terms : DefaultTerms(all, days);
  const std::vector<std::size_t> places = PlacesOf(sample.terms, all);
  SampleRows levels;
  for (const RateDay& day : days) {
    if (std::none_of(day.values.begin(), day.values.end(), HasQuote)) continue;
    ++sample.quoted;
    std::vector<double> row;
    for (const std::size_t place : places) row.push_back(day.values[place]);
    if (!std::all_of(row.begin(), row.end(), HasQuote)) {
      ++sample.left;
      continue;
    }
    levels.push_back(std::move(row));
    sample.days.push_back(day.day);
  }
  if (request.levels) {
    sample.rows = std::move(levels);
  } else {
    sample.rows = ChangesOf(levels, request.step);
    sample.days.erase(sample.days.begin(),
                      sample.days.begin() + static_cast<std::ptrdiff_t>(std::min(request.step, sample.days.size())));
  }
  return sample;
}

// "3m,6m,1y".
std::string TermNames(const std::vector<RateLine>& terms, const std::string& separator) {
  std::string names;
  for (const RateLine& term : terms) names += (names.empty() ? "" : separator) + TermName(term.term);
  return names;
}

// "daily changes", "changes over 5 days", "yields".
std::string SampleName(const PcaRequest& request) {
  if (request.levels) return "yields";
  return request.step == 1 ? "daily changes" : "changes over " + std::to_string(request.step) + " days";
}

std::string ComponentsCsv(const PcaSample& sample, const Components& components) {
  std::string csv = "component,eigenvalue,explained,cumulative," + TermNames(sample.terms, ",") + '\n';
  for (std::size_t c = 0; c < components.eigenvalues.size(); ++c) {
    csv += std::to_string(c + 1) + ',' + SeventeenDigits(components.eigenvalues[c]) + ',' +
           SeventeenDigits(ExplainedShare(components, c)) + ',' + SeventeenDigits(CumulativeShare(components, c));
    for (const double loading : components.loadings[c]) csv += ',' + SeventeenDigits(loading);
    csv += '\n';
  }
  return csv;
}

std::string ScoresCsv(const PcaSample& sample, const Components& components) {
  std::string csv = "date";
  for (std::size_t c = 0; c < components.loadings.size(); ++c) csv += ",pc" + std::to_string(c + 1);
  csv += '\n';
  const SampleRows scores = ScoresOf(sample.rows, MeanOf(sample.rows), components.loadings);
  for (std::size_t k = 0; k < scores.size(); ++k) {
    csv += IsoText(DateOfDaysSinceEpoch(sample.days[k]));
    for (const double score : scores[k]) csv += ',' + SeventeenDigits(score);
    csv += '\n';
  }
  return csv;
}

// "87.3 %".
std::string PercentText(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
  return text;
}

// The span of the sample's days, "1990-01-03 to 2018-07-25".
std::string SpanText(const PcaSample& sample) {
  return IsoText(DateOfDaysSinceEpoch(sample.days.front())) + " to " +
         IsoText(DateOfDaysSinceEpoch(sample.days.back()));
}

// "holds 3 vectors of daily changes at 2y,10y on the days chosen": what the
// sample of a run that cannot go on holds.
std::string HoldsText(const PcaRequest& request, const PcaSample& sample) {
  return " holds " + CountOf(sample.rows.size(), "vector") + " of " + SampleName(request) + " at " +
         TermNames(sample.terms, ",") + " on the days chosen";
}

bool AllFinite(const SquareMatrix& matrix) {
  for (const std::vector<double>& row : matrix)
    if (!std::all_of(row.begin(), row.end(), [](double value) { return std::isfinite(value); })) return false;
  return true;
}

// The value of the sample largest in size, to six digits, and where it
// lies: "the change at 2y to 1990-01-03 is 1e+200", "the yield at 2y on 1990-01-03 is 1e+200".
std::string LargestValueText(const PcaRequest& request, const PcaSample& sample) {
  std::size_t row = 0;
  std::size_t column = 0;
  for (std::size_t k = 0; k < sample.rows.size(); ++k)
    for (std::size_t j = 0; j < sample.rows[k].size(); ++j)
      if (std::fabs(sample.rows[k][j]) > std::fabs(sample.rows[row][column])) {
        row = k;
        column = j;
      }
  char value[32];
  std::snprintf(value, sizeof value, "%.6g", sample.rows[row][column]);
  return std::string(request.levels ? "the yield at " : "the change at ") + TermName(sample.terms[column].term) +
         (request.levels ? " on " : " to ") + IsoText(DateOfDaysSinceEpoch(sample.days[row])) + " is " + value;
}

// The figure of the first three loadings against the term in years.
ChartSpec LoadingsFigure(const PcaRequest& request, const PcaSample& sample, const Components& components) {
  ChartSpec chart;
  chart.title = "Loadings of the principal components of " + SampleName(request) + ", " + SpanText(sample);
  chart.valueTitle = "Loading";
  chart.xTitle = "Term in years";
  chart.timeAxis = false;
  chart.xFirst = sample.terms.front().term / 12.0;
  chart.xLast = sample.terms.back().term / 12.0;
  chart.zeroLine = true;
  for (std::size_t c = 0; c < std::min<std::size_t>(3, components.loadings.size()); ++c) {
    ChartSeries series;
    series.name = "PC" + std::to_string(c + 1) + " (" + componentMeanings[c] + "), " +
                  PercentText(ExplainedShare(components, c)) + " of the variance";
    series.colour = SeriesColour(c);
    series.marker = SeriesMarker(c);
    for (std::size_t j = 0; j < sample.terms.size(); ++j)
      series.points.push_back({sample.terms[j].term / 12.0, components.loadings[c][j]});
    chart.series.push_back(std::move(series));
  }
  return chart;
}

int PcaCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  const PcaRequest request = RequestOf(parsed);
  CheckOutputs({{"--out", request.target}, {"--scores", request.scores}, {"--figure", request.figure}}, request.force);
  std::unique_ptr<QApplication> qt;
  std::string format;
  if (!request.figure.empty()) {
    qt = StartOffscreenQt(streams.err);
    format = CheckedChartOutput(request.figure, request.force, request.size, "--figure");
  }
  NoteHeaderDataLine(streams.err, "pca", request.path);
  const PcaSample sample = SampleOf(request, streams.err);
  if (sample.left > 0)
    streams.err << "termfit pca: " + CountOf(sample.left, "day") + " with a quote but none at some of " +
                       TermNames(sample.terms, ",") + " left out\n";
  if (sample.terms.size() < 2)
    throw PlatformError(QuotedName(request.path) +
                        (sample.quoted == 0 ? " holds no day with a quote on the days chosen"
                                            : " has fewer than two terms quoted on 99 % of the days chosen"));
  if (sample.rows.size() < 2)
    throw PlatformError(QuotedName(request.path) + HoldsText(request, sample) + "; the covariance takes two or more");
  const SquareMatrix covariance = CovarianceOf(sample.rows);
  if (!AllFinite(covariance))
    throw PlatformError(QuotedName(request.path) + HoldsText(request, sample) +
                        ", too large for a covariance a double holds: " + LargestValueText(request, sample));
  const Components components = ComponentsOf(covariance);
  if (!(components.trace > 0))
    throw PlatformError(QuotedName(request.path) + HoldsText(request, sample) +
                        ", all the same: no variance for a component to explain");
  WriteOutput(request.target, ComponentsCsv(sample, components), streams.out, request.force);
  if (!request.scores.empty()) WriteOutput(request.scores, ScoresCsv(sample, components), streams.out, request.force);
  if (!request.figure.empty()) {
    const ChartSpec chart = LoadingsFigure(request, sample, components);
    WriteChart(chart, request.size, format,
               {{"Title", chart.title}, {"Source", QuotedName(request.path)}, {"Software", "termfit"}}, request.figure,
               request.force, streams.out);
  }
  const double firstThree = CumulativeShare(components, std::min<std::size_t>(3, components.eigenvalues.size()) - 1);
  streams.err << "termfit pca: " + CountOf(sample.rows.size(), "vector") + " of " + SampleName(request) + " at " +
                     TermNames(sample.terms, ",") + ", " + SpanText(sample) + "; the first " +
                     std::to_string(std::min<std::size_t>(3, components.eigenvalues.size())) + " components explain " +
                     PercentText(firstThree) + "\n";
  return exitOk;
}

const PcaCommand instance;

}  // namespace

const Command& pcaCommand = instance;
