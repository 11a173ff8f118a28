// `termfit fetch`: reads its options, downloads the tables of the source
// and writes them (sources/Fetch.h).
#include "FetchCommand.h"

#include <algorithm>

#include "FileOutput.h"
#include "sources/DataSource.h"
#include "sources/Fetch.h"

namespace {

// The texts of the help, from those of the sources.
struct FetchTexts {
  std::string sourceNames = EachSource([](const DataSource& s) { return s.Name(); }, " or ");
  std::string sourceHelp = EachSource([](const DataSource& s) { return s.Help().option; }, " or ");
  std::string description =
      "Downloads the daily Treasury yields, from " +
      EachSource([](const DataSource& s) { return s.Help().downloads; }, " or from ") +
      ", and writes them as a term data file, exactly as import writes the same tables. An existing FILE is brought "
      "up to date: the days after its last day are added, every day's line already there is kept as it is (the "
      "header's span and count are rewritten), and a day whose values have changed at the source is named on "
      "standard error and left as it was. A file cut short, one you may not write or one made from another source "
      "is refused without --force. The file is replaced whole or not at all.";
  std::string notes =
      "The environment: " + EachSource([](const DataSource& s) { return s.Help().addressVariable; }, " and ") +
      " replace the addresses of the sources (" +
      EachSource([](const DataSource& s) { return s.Help().addressExample; }, ", ") + ")" + MoreEnvironment() +
      "; http_proxy, https_proxy and no_proxy are used as libcurl uses them.";

  // What else the sources read of the environment, each after "; ".
  static std::string MoreEnvironment() {
    std::string text;
    for (const DataSource* source : DataSources())
      if (!source->Help().moreEnvironment.empty()) text += "; " + std::string(source->Help().moreEnvironment);
    return text;
  }
};

const FetchTexts& Texts() {
  static const FetchTexts texts;
  return texts;
}

Checked<std::string> ReadSource(std::string_view text) {
  if (SourceNamed(text) != nullptr) return {std::string(text), ""};
  return {std::nullopt, Quoted(text) + " is not " + Texts().sourceNames};
}

// The kind of --source: the name of one of DataSources.
constinit const KindOf<std::string> sourceKind{[](std::string_view text, int, int) { return ReadSource(text); }};

// `termfit fetch` and its options.
class FetchCommand final : public Command {
 public:
  FetchCommand()
      : Command("fetch", "download the yields into a term data file or bring it up to date", Texts().description,
                Texts().notes) {}

 private:
  int Body(const ParsedArgs& parsed, const CommandStreams& streams) const override;

  const ValuedOption<std::string> out_ =
      Declare(Valued("--out", ValueKind::Path, "FILE", "the term data file to write or bring up to date").Required());
  const FlagOption force_ = Declare(
      Flag("--force", "build FILE anew from all that the source gives instead of bringing it up to date").Within(out_));
  const ValuedOption<std::string> source_ =
      Declare(Valued("--source", sourceKind, "SOURCE", Texts().sourceHelp).Fallback(DataSources().front()->Name()));
  const OptionalOption<Date> from_ =
      Declare(Valued("--from", ValueKind::Date, "YYYY-MM-DD", "leave out the dates before this one"));
};

// Draws the progress of the downloads on one line of a terminal.
class FetchProgressLine {
 public:
  explicit FetchProgressLine(const CommandStreams& streams) : err_(streams.err), shown_(streams.errIsTerminal) {}
  ~FetchProgressLine() { Clear(); }
  FetchProgressLine(const FetchProgressLine&) = delete;
  FetchProgressLine& operator=(const FetchProgressLine&) = delete;

  // Writes the line "termfit fetch: <note>", the progress line cleared first.
  void Say(const std::string& note) {
    Clear();
    err_ << "termfit fetch: " << note << '\n' << std::flush;
  }

  // `bytes` of the table `label` have come.
  void Show(const std::string& label, std::size_t bytes) {
    if (!shown_) return;
    const std::string line = "termfit fetch: " + label + ", " + CountOf(bytes, "byte");
    err_ << '\r' << line << std::string(width_ > line.size() ? width_ - line.size() : 0, ' ') << std::flush;
    width_ = std::max(width_, line.size());
    drawn_ = true;
  }

 private:
  void Clear() {
    if (shown_ && drawn_) err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    drawn_ = false;
  }

  std::ostream& err_;
  bool shown_;
  bool drawn_ = false;
  std::size_t width_ = 0;
};

int FetchCommand::Body(const ParsedArgs& parsed, const CommandStreams& streams) const {
  const std::string target = parsed[out_];
  const bool force = parsed[force_];
  const FetchRequest request{target, !force && IsExistingRegularFile(target), SourceNamed(parsed[source_]),
                             parsed[from_]};
  FetchOutcome outcome;
  {
    FetchProgressLine progress(streams);
    outcome = FetchTermData(request, {[&](const std::string& label, std::size_t bytes) { progress.Show(label, bytes); },
                                      [&](const std::string& note) { progress.Say(note); }});
  }
  for (const std::string& note : outcome.notes) streams.err << "termfit fetch: " << note << '\n';
  if (outcome.text) WriteOutput(target, *outcome.text, streams.out, force || request.update);
  // The summary stays off standard output when the file itself goes there.
  (GoesToStandardOutput(target) ? streams.err : streams.out) << outcome.summary << '\n';
  return exitOk;
}

const FetchCommand instance;

}  // namespace

const Command& fetchCommand = instance;
