// `termfit inversions`: runs of days with a negative spread, as CSV.
#include "InversionsCommand.h"

#include <algorithm>
#include <cmath>

#include "Days.h"
#include "FileOutput.h"
#include "RateSeries.h"
#include "SharedOptions.h"
#include "analysis/Inversions.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"

namespace {

// `termfit inversions` and its options.
class InversionsCommand final : public Command {
 public:
  InversionsCommand()
      : Command("inversions", "list the episodes in which a spread stays below zero, as CSV",
                "Lists the episodes in which the curve was inverted: the runs of days whose spread LONG less SHORT "
                "(in percentage points, on the days with a quote at both terms) is below 0, two runs joined into one "
                "when fewer than N days at 0 or above lie between them. Writes CSV on standard output or in FILE: "
                "start,end,days,inverted_days,min_spread,min_date (the first and the last inverted day, the days "
                "with both quotes from start to end, how many of them are inverted, the lowest spread and the first "
                "day it was reached).",
                "A line on standard error counts the episodes and the days with both quotes.") {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;
  // The one spread of --spread in `parsed`. Throws UsageError for anything
  // ParseSpreads refuses, and for more than one spread.
  RateLine SpreadOf(const ParsedArgs& parsed) const;

  const ValuedOption<std::string> data_ = Declare(DataOption());
  const ValuedOption<std::string> spread_ =
      Declare(Valued("--spread", ValueKind::Word, "LONG-SHORT",
                     "the terms in months, " + std::string(termList) + " (default 120-3: 10 years less 3 months)")
                  .Fallback("120-3"));
  const ValuedOption<int> gap_ =
      Declare(Valued("--gap", ValueKind::Whole, "N",
                     "join two runs fewer than N days at 0 or above apart, 0 to 10000 (default " +
                         std::to_string(defaultInversionGap) + "; 0 joins nothing)")
                  .Range(0, 10000)
                  .Fallback(std::to_string(defaultInversionGap)));
  const OptionalOption<Date> from_ = Declare(DaysFromOption());
  const OptionalOption<Date> to_ = Declare(DaysToOption());
  const OptionalOption<std::string> out_ = Declare(CsvOutOption());
  const FlagOption force_ = Declare(ForceOption(out_));
};

// The spreads of `days`, the values of one spread (ReadRateDays), in date
// order.
std::vector<SpreadDay> SpreadDaysOf(const std::vector<RateDay>& days) {
  std::vector<SpreadDay> spreads;
  for (const RateDay& day : days) spreads.push_back({day.day, day.values.front()});
  return spreads;
}

RateLine InversionsCommand::SpreadOf(const ParsedArgs& parsed) const {
  const std::string text = parsed[spread_];
  const Checked<std::vector<RateLine>> spreads = ParseSpreads(text);
  if (!spreads.value) throw UsageError(spreads.problem);
  if (spreads.value->size() != 1) throw UsageError("--spread takes one LONG-SHORT, not " + Quoted(text));
  return spreads.value->front();
}

// "10y less 3m".
std::string SpreadName(const RateLine& spread) { return TermName(spread.term) + " less " + TermName(spread.minus); }

// The CSV of `episodes`, with its header.
std::string EpisodesCsv(const std::vector<InversionEpisode>& episodes) {
  std::string csv = "start,end,days,inverted_days,min_spread,min_date\n";
  const auto iso = [](int day) { return IsoText(DateOfDaysSinceEpoch(day)); };
  for (const InversionEpisode& e : episodes)
    csv += iso(e.start) + ',' + iso(e.end) + ',' + std::to_string(e.days) + ',' + std::to_string(e.invertedDays) + ',' +
           FifteenDigits(e.minSpread) + ',' + iso(e.minDay) + '\n';
  return csv;
}

int InversionsCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  const RateLine spread = SpreadOf(parsed);
  const DateSpan span = SpanOf(parsed, from_, to_);
  const std::string path = DataFileIn(parsed[data_]);
  const std::string target = parsed[out_].value_or(std::string(standardOutputName));
  const bool force = parsed[force_];
  RefuseToReplace(target, force);
  NoteHeaderDataLine(streams.err, "inversions", path);
  const std::vector<SpreadDay> days = SpreadDaysOf(ReadRateDays(path, {spread}, span, "inversions", streams.err));
  const std::size_t quoted = static_cast<std::size_t>(
      std::count_if(days.begin(), days.end(), [](const SpreadDay& day) { return !std::isnan(day.spread); }));
  if (quoted == 0)
    throw PlatformError(QuotedName(path) + " holds no day with quotes at both " + TermName(spread.term) + " and " +
                        TermName(spread.minus) + " on the days chosen");
  const std::vector<InversionEpisode> episodes = InversionEpisodes(days, parsed[gap_]);
  WriteOutput(target, EpisodesCsv(episodes), streams.out, force);
  streams.err << "termfit inversions: " + CountOf(episodes.size(), "episode") + " of " + SpreadName(spread) +
                     " below 0 in " + CountOf(quoted, "day") + " with both quotes\n";
  return exitOk;
}

const InversionsCommand instance;

}  // namespace

const Command& inversionsCommand = instance;
