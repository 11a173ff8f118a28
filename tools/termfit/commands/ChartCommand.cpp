// `termfit chart`: a column of the CSV of `termfit fit`, or rates and
// spreads of the term data file, over time, drawn with Qt's painter.
#include "ChartCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <span>

#include "ChartFile.h"
#include "ChartPicture.h"
#include "CommandLine.h"
#include "Days.h"
#include "FileOutput.h"
#include "FitsTable.h"
#include "InversionsCommand.h"
#include "Kinds.h"
#include "Models.h"
#include "OffscreenQt.h"
#include "Periods.h"
#include "RateSeries.h"
#include "Residuals.h"
#include "SharedOptions.h"
#include "analysis/Inversions.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"
#include "termdata/TextFile.h"

namespace {

struct ChartRequest;

// `termfit chart` and its options.
class ChartCommand final : public Command {
 public:
  ChartCommand()
      : Command("chart", "draw fits, yields or spreads of many days over time",
                "Draws a column of termfit fit's CSV over time, one line per kind or model, a ring round each fit "
                "that ended at a bound; reads FITS.csv, or standard input without it or for \"-\". With --terms or "
                "--spread it draws the rates of the term data file instead, and with --surface all its terms as a "
                "heat map of date and term.") {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;
  // The request of the parsed arguments. Throws UsageError for options that
  // do not go together or a value the chart cannot read.
  ChartRequest RequestOf(const ParsedArgs& parsed) const;

  const ValuedOption<std::string> out_ = Declare(PictureOutOption());
  const FlagOption force_ = Declare(ForceOption(out_));
  const ValuedOption<ImageSize> size_ = Declare(FigureSizeOption());
  const OptionalOption<int> dpi_ = Declare(DpiOption());
  const ValuedOption<std::string> column_ =
      Declare(Valued("--column", ValueKind::Word, "NAME",
                     "the numeric column of the CSV to draw, by its name in the header (default mtbf_percent): "
                     "tau, objective, points, at_bound, rmse_bp, max_abs_bp; a model's b0 ... b3, t1, t2; "
                     "the residuals resid_1m ... resid_30y; the columns of a series, such as zero_10y")
                  .Fallback(defaultChartColumn));
  const ValuedOption<std::vector<LifeTimeKind>> kinds_ = Declare(
      Valued("--kinds", ValueKind::Kinds, "KIND,...",
             "the kinds to draw (default all present): calibrate, single, uniform, linear, quartercircle, or all")
          .Fallback("all"));
  const ValuedOption<std::string> data_ =
      Declare(Valued("--data", ValueKind::Path, "FILE",
                     "with --terms or --spread: the term data file, or a folder holding termdata.txt (default "
                     "termdata.txt)")
                  .Fallback(dataFileName));
  const OptionalOption<std::string> terms_ =
      Declare(Valued("--terms", ValueKind::Word, "M,M...",
                     "the rates in % of these terms in months (1, 3, 6, 12, 24, 36, 60, 84, 120, 240, 360) from the "
                     "data file; a day without a rate leaves a gap"));
  const OptionalOption<std::string> spread_ =
      Declare(Valued("--spread", ValueKind::Word, "L-S,...",
                     "the rate of L months less that of S months, in percentage points, with a zero line"));
  const FlagOption inversions_ =
      Declare(Flag("--inversions",
                   "with one --spread: shade the episodes in which it stays below 0, as termfit inversions lists them "
                   "(runs under 20 days apart joined)"));
  const FlagOption surface_ =
      Declare(Flag("--surface",
                   "the rates of every term of the data file as a surface: date across, term up, the rate as a "
                   "colour of the viridis map with a colour bar; a day without a rate is left blank. With FITS.csv "
                   "its residual columns resid_1m ... resid_30y instead, on a red-blue scale centred on 0, grey "
                   "where a day has no quote"));
  const OptionalOption<Date> from_ = Declare(DaysFromOption());
  const OptionalOption<Date> to_ = Declare(DaysToOption());
  const OptionalOption<std::string> every_ =
      Declare(Valued("--every", ValueKind::Word, "PERIOD",
                     "one point per week, month, quarter or year: the mean of its days, its range as a light band; "
                     "spans over 2000 days pick one on their own, which the title says; day draws every day at any "
                     "span"));
  const OptionalOption<std::string> title_ = Declare(TitleOption());
  const OptionalOption<std::string> yRange_ = Declare(YRangeOption());
  const Operands<std::string> sources_ = Declare(OperandsOf("FITS.csv", ValueKind::Path, "").Or("-"));
};

// The colour of each kind, in the order of the " LifeTimes " group, and of
// none, the bootstrap without a model (whose rows share no CSV with the
// kinds'); the curve models have theirs (CurveModelInfo::line).
constexpr Palette kindColours[] = {Palette::orange, Palette::blue, Palette::bluishGreen, Palette::reddishPurple,
                                   Palette::vermillion};
constexpr Palette noModelColour = Palette::blue;

// The input refused: the message names the source and the line.
class ChartInputError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// The residual columns among the fields of the header `line`, in their
// order.
std::vector<std::string> ResidualColumnsOf(std::string_view line) {
  std::vector<std::string> columns;
  for (const std::string_view name : SplitAt(line, ','))
    if (ResidualMonthsOf(name)) columns.emplace_back(name);
  return columns;
}

// The values of one column of fit's CSV, in the order of the rows.
struct ColumnValues {
  std::string name;
  std::vector<FitValue> values;
  std::size_t emptyRows = 0;  // the rows that leave it empty
};

// The values of the columns chosen in the CSV that `reader` reads, `source`
// naming it: `column`, or with `residuals` every
// residual column of its header (none is a problem of the header). The
// header is checked first, then each row as it comes. Throws
// ChartInputError naming the source and the line of the first problem, and
// the reader's errors.
std::vector<ColumnValues> ReadFits(LineReader& reader, const std::string& source, const std::string& column,
                                   bool residuals) {
  std::vector<std::string> names;
  std::vector<FitsTableReader> tables;
  std::size_t number = 0;
  std::string_view line;
  while (reader.NextRaw(line)) {
    ++number;
    // As a spreadsheet saves it: lines may end in CR LF, and the first may
    // begin with a UTF-8 byte order mark.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    std::string problem;
    if (number == 1) {
      names = residuals ? ResidualColumnsOf(line) : std::vector<std::string>{column};
      for (const std::string& name : names) tables.emplace_back(name);
      if (tables.empty()) problem = "no residual column resid_1m ... resid_30y in its header (fit --residuals)";
    }
    for (FitsTableReader& table : tables) {
      if (!problem.empty()) break;
      problem = number == 1 ? table.Header(line) : table.Row(line);
    }
    if (!problem.empty()) throw ChartInputError(source + ", line " + std::to_string(number) + ": " + problem);
  }
  if (number == 0) throw ChartInputError(source + " is empty, not the CSV of termfit fit");
  std::vector<ColumnValues> columns;
  for (std::size_t i = 0; i < tables.size(); ++i)
    columns.push_back({names[i], std::move(tables[i].Values()), tables[i].EmptyRows()});
  return columns;
}

// The fits of the chart's input: standard input (`in`) for "" or "-", else
// the file `operand`; `source` names it. ReadFits's columns.
std::vector<ColumnValues> ReadInput(const std::string& operand, int in, const std::string& source,
                                    const std::string& column, bool residuals) {
  if (operand.empty() || operand == "-") {
    LineReader reader(StandardInput{in});
    return ReadFits(reader, source, column, residuals);
  }
  LineReader reader(operand, false, Takes::regularFilesAndPipes);
  return ReadFits(reader, source, column, residuals);
}

// What `termfit chart` is asked to do.
struct ChartRequest {
  std::string source;  // the CSV file; standardOutputName ("-") for standard input
  std::string target;
  bool force = false;
  ImageSize size;
  std::string column;
  std::vector<LifeTimeKind> kinds;  // the lifetime kinds chosen
  DateSpan span;
  std::optional<Period> every;  // none: the span decides
  std::vector<RateLine> rates;  // not empty: from the data file
  bool surface = false;         // the rates, or the residuals of fit's CSV, as a surface
  bool inversions = false;      // the episodes of the one spread shaded
  std::string dataPath;
  std::string title;  // not empty: the title instead of the one made
  std::optional<std::pair<double, double>> valueRange;
};

// Where the series of the kind or model `name` goes among the lines, and its
// colour: the kinds in the group's order, then the curve models (fit's CSV
// names nothing else).
struct SeriesPlace {
  int order = 0;
  QRgb colour = 0;
};

SeriesPlace PlaceOf(std::string_view name) {
  if (const std::optional<LifeTimeKind> kind = KindOfName(name)) return {*kind, PaletteColour(kindColours[*kind])};
  // The models of fit's CSV: the curve models in the order of their table, then none.
  const int models = static_cast<int>(std::size(kindColours));
  if (const std::optional<CurveModel> model = CurveModelNamed(name))
    return {models + static_cast<int>(*model), PaletteColour(InfoOf(*model).line)};
  return {models + static_cast<int>(curveModels.size()), PaletteColour(noModelColour)};
}

// One line of the chart before it is laid out: the values of its days.
struct DaySeries {
  std::string name;
  QRgb colour = 0;
  std::vector<DayValue> values;
  std::vector<bool> atBound;  // one per value
  // A model's decay times when every row has the same (fixed by --tau, as no
  // free fit of two days gives), NaN otherwise.
  double t1 = noValue;
  double t2 = noValue;
};

// True when `a` and `b` are the same decay time, or both none.
bool SameDecay(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// ", svensson with its decays fixed at 1.5 and 8 years" for each model of
// `series` whose decay times were fixed ("at 1 year" for one of 1).
std::string FixedDecaysText(const std::vector<DaySeries>& series) {
  std::string text;
  for (const DaySeries& line : series) {
    if (std::isnan(line.t1)) continue;
    const auto years = [](double t) { return QString::number(t, 'g', 6).toStdString(); };
    text += ", " + line.name + " with its " +
            (std::isnan(line.t2) ? "decay fixed at " + years(line.t1) + (line.t1 == 1 ? " year" : " years")
                                 : "decays fixed at " + years(line.t1) + " and " + years(line.t2) + " years");
  }
  return text;
}

// The lines of `series` over first .. last as chart series: every value,
// or with a period its means and range bands. A lone series is drawn in the
// palette's blue, dark on white, the others in their colour and, past the
// palette, their dash.
std::vector<ChartSeries> ChartLines(const std::vector<DaySeries>& series, Period period, int first, int last) {
  std::vector<ChartSeries> lines;
  for (const DaySeries& day : series) {
    ChartSeries line;
    line.name = day.name;
    line.colour = series.size() == 1 ? PaletteColour(Palette::blue) : day.colour;
    line.dash = SeriesDash(lines.size());
    if (period == Period::none) {
      for (std::size_t i = 0; i < day.values.size(); ++i)
        line.points.push_back({static_cast<double>(day.values[i].day), day.values[i].value, noValue, noValue,
                               day.atBound.empty() ? false : static_cast<bool>(day.atBound[i])});
    } else {
      line.band = true;
      for (const PeriodValue& p : PeriodValues(day.values, period, first, last))
        line.points.push_back({p.day, p.mean, p.lowest, p.highest, false, p.across});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The span's ends: the first and the last day with a value in `series`
// (which hold only days within --from and --to).
std::pair<int, int> SpanDays(const std::vector<DaySeries>& series) {
  int first = std::numeric_limits<int>::max();
  int last = std::numeric_limits<int>::min();
  for (const DaySeries& line : series)
    for (const DayValue& value : line.values)
      if (!std::isnan(value.value)) {
        first = std::min(first, value.day);
        last = std::max(last, value.day);
      }
  return {first, last};
}

// The period of a chart of `first` to `last`: --every, else the span's own.
Period PeriodOf(const ChartRequest& request, int first, int last) {
  return request.every ? *request.every : AutomaticPeriod(first, last, request.size.width * 0.9);
}

// The title `title` with the span of `first` to `last` and the `period`
// added (or --title instead), the value axis `meaning` (or --y-range) and a
// time axis of `first` to `last`: the frame of a chart of the request.
ChartSpec FrameOf(const ChartRequest& request, int first, int last, Period period, std::string title,
                  const ColumnMeaning& meaning) {
  ChartSpec chart;
  chart.title =
      std::move(title) + ", " + IsoText(DateOfDaysSinceEpoch(first)) + " to " + IsoText(DateOfDaysSinceEpoch(last));
  if (period != Period::none)
    chart.title += ", " + PeriodAdjective(period) + " means" + (request.every ? "" : " (chosen for the span)");
  if (!request.title.empty()) chart.title = request.title;
  chart.valueTitle = meaning.title;
  chart.xTitle = "Date";
  chart.xFirst = first;
  chart.xLast = last;
  chart.fixedValues = meaning.percentOf100 || request.valueRange;
  chart.lowest = request.valueRange ? request.valueRange->first : 0;
  chart.highest = request.valueRange ? request.valueRange->second : 100;
  return chart;
}

// The chart of `series` with the title `title` (to which the span and the
// period are added) and the value axis `meaning`.
ChartSpec ChartOf(const ChartRequest& request, const std::vector<DaySeries>& series, std::string title,
                  const ColumnMeaning& meaning, bool zeroLine) {
  const auto [first, last] = SpanDays(series);
  const Period period = PeriodOf(request, first, last);
  ChartSpec chart = FrameOf(request, first, last, period, std::move(title), meaning);
  chart.zeroLine = zeroLine;
  chart.series = ChartLines(series, period, first, last);
  chart.ringLegend = "fit at a bound";
  return chart;
}

// The lines of fit's CSV: one per kind chosen (--kinds) or model present,
// the kinds in the group's order and then the models, its values in date
// order (stable: a day named twice keeps its order), a model's decay times
// kept when every one of its rows has the same.
std::vector<DaySeries> FitSeries(std::vector<FitValue> fits, const ChartRequest& request) {
  const int firstDay = request.span.from ? DaysSinceEpoch(*request.span.from) : std::numeric_limits<int>::min();
  const int lastDay = request.span.to ? DaysSinceEpoch(*request.span.to) : std::numeric_limits<int>::max();
  std::erase_if(fits, [&](const FitValue& fit) {
    const std::optional<LifeTimeKind> kind = KindOfName(fit.series);
    return fit.day < firstDay || fit.day > lastDay ||
           (kind && std::find(request.kinds.begin(), request.kinds.end(), *kind) == request.kinds.end());
  });
  std::stable_sort(fits.begin(), fits.end(), [](const FitValue& a, const FitValue& b) { return a.day < b.day; });
  std::map<int, DaySeries> byPlace;
  for (const FitValue& fit : fits) {
    const SeriesPlace place = PlaceOf(fit.series);
    DaySeries& line = byPlace[place.order];
    line.name = fit.series;
    line.colour = place.colour;
    if (line.values.empty()) {
      line.t1 = fit.t1;
      line.t2 = fit.t2;
    } else if (!SameDecay(line.t1, fit.t1) || !SameDecay(line.t2, fit.t2)) {
      line.t1 = line.t2 = noValue;
    }
    line.values.push_back({fit.day, fit.value});
    line.atBound.push_back(fit.atBound);
  }
  std::vector<DaySeries> series;
  for (auto& [order, line] : byPlace) {
    if (line.values.size() < 2) line.t1 = line.t2 = noValue;
    series.push_back(std::move(line));
  }
  return series;
}

// The lines of the rates of the data file.
std::vector<DaySeries> RateSeries(const ChartRequest& request, std::ostream& err) {
  const std::vector<RateDay> days = ReadRateDays(request.dataPath, request.rates, request.span, "chart", err);
  std::vector<DaySeries> series;
  for (std::size_t i = 0; i < request.rates.size(); ++i) {
    DaySeries line{request.rates[i].Name(), SeriesColour(i), {}, {}};
    for (const RateDay& day : days) line.values.push_back({day.day, day.values[i]});
    series.push_back(std::move(line));
  }
  return series;
}

// The lines as a reader names them: "2y and 10y", "3m, 2y and 10y",
// "10y − 3m"; more than three as their count ("10 terms", "4 spreads"), the
// legend naming them.
std::string TermsText(const std::vector<RateLine>& lines) {
  if (lines.size() > 3) return CountOf(lines.size(), lines.front().minus == 0 ? "term" : "spread");
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
    text += lines[i].Name();
  }
  return text;
}

bool AnyValue(std::span<const DaySeries> series) {
  for (const DaySeries& line : series)
    for (const DayValue& value : line.values)
      if (!std::isnan(value.value)) return true;
  return false;
}

// Draws `chart` of `source` and writes it to the request's target.
void DrawAndWrite(const ChartSpec& chart, const ChartRequest& request, const std::string& format,
                  const std::string& source, std::ostream& out) {
  WriteChart(chart, request.size, format, {{"Title", chart.title}, {"Source", source}, {"Software", "termfit"}},
             request.target, request.force, out);
}

ChartRequest ChartCommand::RequestOf(const ParsedArgs& parsed) const {
  ChartRequest request;
  const std::vector<std::string> sources = parsed[sources_];
  request.source = sources.empty() ? std::string(standardOutputName) : sources.front();
  request.target = parsed[out_];
  request.force = parsed[force_];
  request.size = FigureSizeOf(parsed, size_, dpi_);
  request.column = parsed[column_];
  request.kinds = parsed[kinds_];
  request.span = SpanOf(parsed, from_, to_);
  if (const std::optional<std::string> every = parsed[every_]) {
    request.every = PeriodOfName(*every);
    if (!request.every) throw UsageError("--every takes day, week, month, quarter or year, not " + Quoted(*every));
  }
  if (const std::optional<std::string> title = parsed[title_]) request.title = *title;
  request.valueRange = YRangeOf(parsed, yRange_);
  request.surface = parsed[surface_];
  request.inversions = parsed[inversions_];
  const std::optional<std::string> terms = parsed[terms_];
  const std::optional<std::string> spread = parsed[spread_];
  const bool fromData = terms || spread || request.surface;
  if (terms.has_value() + spread.has_value() + request.surface > 1)
    throw UsageError("--terms, --spread and --surface draw on axes of their own: give one of them");
  if (request.inversions && !fromData) throw UsageError("--inversions shades the episodes of one --spread");
  if (request.surface && !sources.empty()) {
    if (parsed.Has(data_)) throw UsageError("--surface draws FITS.csv or the data file of --data, not both");
    if (parsed.Has(column_) || parsed.Has(kinds_))
      throw UsageError("--surface draws the residual columns of FITS.csv, not --column or --kinds");
    if (request.inversions) throw UsageError("--inversions shades the episodes of one --spread");
    if (request.valueRange) throw UsageError("--y-range goes with lines, not with --surface");
    return request;
  }
  if (parsed.Has(data_) && !fromData) throw UsageError("--data FILE needs --terms, --spread or --surface");
  if (fromData) {
    if (!sources.empty()) throw UsageError("--terms and --spread read the data file, not a CSV");
    if (parsed.Has(column_) || parsed.Has(kinds_))
      throw UsageError("--column and --kinds choose from fit's CSV, not from the data file");
    if (request.surface && request.valueRange) throw UsageError("--y-range goes with lines, not with --surface");
    const Checked<std::vector<RateLine>> lines = request.surface ? Checked<std::vector<RateLine>>{LayoutTerms(), ""}
                                                 : terms         ? ParseTerms(*terms)
                                                                 : ParseSpreads(*spread);
    if (!lines.value) throw UsageError(lines.problem);
    request.rates = *lines.value;
    if (request.inversions && (!spread || request.rates.size() != 1))
      throw UsageError("--inversions shades the episodes of one --spread");
    request.dataPath = DataFileIn(parsed[data_]);
  }
  return request;
}

// The values of a surface: a series a row, all of them of the same days,
// a day without a value NaN; the names of the rows, the title (the span
// and the period added), the colour bar's title, and whether the values lie
// on either side of 0 (ChartSurface::diverging).
struct SurfaceRows {
  std::vector<DaySeries> series;
  std::vector<std::string> names;
  std::string title;
  std::string barTitle;
  bool diverging = false;
};

// The surface of `rows` over the days with a value: a column a day, or a
// period's means, and a row for each series that has a value on some day.
ChartSpec SurfaceOf(const ChartRequest& request, SurfaceRows surfaceRows) {
  std::vector<DaySeries>& series = surfaceRows.series;
  const auto [first, last] = SpanDays(series);
  const Period period = PeriodOf(request, first, last);
  ChartSpec chart = FrameOf(request, first, last, period, surfaceRows.title, {"Term", false});
  ChartSurface& surface = chart.surface;
  surface.barTitle = surfaceRows.barTitle;
  surface.diverging = surfaceRows.diverging;
  std::vector<std::vector<double>> rows;
  for (std::size_t i = 0; i < series.size(); ++i) {
    // The bounds by value: a lambda may not name a structured binding in C++20.
    std::erase_if(series[i].values,
                  [from = first, to = last](const DayValue& v) { return v.day < from || v.day > to; });
    if (!AnyValue(std::span(&series[i], 1))) continue;
    surface.columns.clear();
    std::vector<double>& row = rows.emplace_back();
    if (period == Period::none) {
      for (const DayValue& v : series[i].values) {
        surface.columns.push_back(v.day);
        row.push_back(v.value);
      }
    } else {
      for (const PeriodValue& p : PeriodValues(series[i].values, period, first, last)) {
        surface.columns.push_back(p.day);
        row.push_back(p.mean);
      }
    }
    surface.rowNames.push_back(surfaceRows.names[i]);
  }
  for (std::size_t column = 0; column < surface.columns.size(); ++column)
    for (const std::vector<double>& row : rows) surface.values.push_back(row[column]);
  return chart;
}

// The episodes of inversion of the spread `series` (its days in date
// order) as the chart's shades, and their legend.
void ShadeInversions(const DaySeries& series, ChartSpec& chart) {
  std::vector<SpreadDay> days;
  for (const DayValue& value : series.values) days.push_back({value.day, value.value});
  const std::vector<InversionEpisode> episodes = InversionEpisodes(days, defaultInversionGap);
  for (const InversionEpisode& episode : episodes)
    if (episode.end >= chart.xFirst && episode.start <= chart.xLast)
      chart.shades.push_back({static_cast<double>(episode.start), static_cast<double>(episode.end)});
  chart.shadeLegend = "inverted: " + CountOf(chart.shades.size(), "episode");
}

// The chart of the rates of the data file.
int ChartRates(const ChartRequest& request, const std::string& format, const CommandStreams& streams) {
  NoteHeaderDataLine(streams.err, "chart", request.dataPath);
  const std::vector<DaySeries> series = RateSeries(request, streams.err);
  const std::string source = QuotedName(request.dataPath);
  if (!AnyValue(series))
    throw ChartInputError(source + " holds no rate of " + TermsText(request.rates) + " on the days chosen");
  const bool spread = request.rates.front().minus != 0;
  std::vector<std::string> terms;
  for (const RateLine& rate : request.rates) terms.push_back(TermName(rate.term));
  ChartSpec chart = request.surface
                        ? SurfaceOf(request, {series, terms, "Yield surface", "Yield in %", false})
                        : ChartOf(request, series, (spread ? "Spreads of " : "Yields at ") + TermsText(request.rates),
                                  {spread ? "Spread in percentage points" : "Yield in %", false}, spread);
  if (request.inversions) ShadeInversions(series.front(), chart);
  DrawAndWrite(chart, request, format, source, streams.out);
  return exitOk;
}

// The surface of the residual columns `columns` of fit's CSV `source` (in
// the header's order, the shortest term first): a row a term, over every
// day of any of them within the span, grey where the day has no value; the
// rows of one model alone.
ChartSpec ResidualSurface(const ChartRequest& request, const std::vector<ColumnValues>& columns,
                          const std::string& source) {
  std::map<int, std::size_t> days;  // the days of any column, in date order, and their places
  std::string model;
  for (const ColumnValues& column : columns)
    for (const FitValue& value : column.values) {
      if (!request.span.Holds(DateOfDaysSinceEpoch(value.day))) continue;
      if (model.empty()) model = value.series;
      if (value.series != model)
        throw ChartInputError(source + " holds fits of " + model + " and of " + value.series +
                              "; --surface draws the residuals of one model");
      days.emplace(value.day, 0);
    }
  if (days.empty()) throw ChartInputError(source + " holds no residual on the days chosen");
  std::size_t place = 0;
  for (auto& [day, at] : days) at = place++;
  SurfaceRows rows{{}, {}, "Residuals of " + model + ", observed less fitted par yield", "Residual in bp", true};
  for (const ColumnValues& column : columns) {
    DaySeries& line = rows.series.emplace_back();
    for (const auto& [day, at] : days) line.values.push_back({day, noValue});
    for (const FitValue& value : column.values)
      if (const auto it = days.find(value.day); it != days.end()) line.values[it->second].value = value.value;
    rows.names.push_back(TermName(*ResidualMonthsOf(column.name)));
  }
  return SurfaceOf(request, std::move(rows));
}

// The chart of a column of fit's CSV.
int ChartFits(const ChartRequest& request, const std::string& format, const CommandStreams& streams) {
  const bool fromInput = request.source == standardOutputName;
  const std::string source = fromInput ? "standard input" : QuotedName(request.source);
  if (request.surface) {
    DrawAndWrite(ResidualSurface(request, ReadInput(request.source, streams.in, source, "", true), source), request,
                 format, source, streams.out);
    return exitOk;
  }
  ColumnValues column = std::move(ReadInput(request.source, streams.in, source, request.column, false).front());
  const std::vector<DaySeries> series = FitSeries(std::move(column.values), request);
  if (series.empty() && column.emptyRows > 0)
    throw ChartInputError(source + " holds no value of " + request.column +
                          " in the fits of the kinds and days chosen");
  if (series.empty()) throw ChartInputError(source + " holds no fit of the kinds and days chosen");
  const ColumnMeaning meaning = MeaningOfColumn(request.column);
  const std::string title =
      (request.column == defaultChartColumn ? "Fitted MTBF in % of 360 months" : "Fitted " + meaning.title) +
      FixedDecaysText(series);
  DrawAndWrite(ChartOf(request, series, title, meaning, false), request, format, source, streams.out);
  return exitOk;
}

int ChartCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  const ChartRequest request = RequestOf(parsed);
  const std::unique_ptr<QApplication> qt = StartOffscreenQt(streams.err);
  const std::string format = CheckedChartOutput(request.target, request.force, request.size);
  return request.rates.empty() ? ChartFits(request, format, streams) : ChartRates(request, format, streams);
}

const ChartCommand instance;

}  // namespace

const Command& chartCommand = instance;
