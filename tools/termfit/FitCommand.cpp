// `termfit fit`: the window's Best Fit for the days of the data file or the
// dates given, one CSV row per day and kind.
#include "FitCommand.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <set>

#include "CommandLine.h"
#include "Days.h"
#include "FitJobs.h"
#include "Kinds.h"
#include "dataset/DataSet.h"
#include "model/Fit.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "plot/StateScope.h"
#include "state/AppState.h"
#include "termdata/Begrepen.h"

namespace {

constexpr std::string_view usageText =
    "usage: termfit fit [--data FILE] [--kind calibrate|single|uniform|linear|quartercircle|all]\n"
    "                   [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--jobs N] [--verbose]\n"
    "                   [DATE ...]";

constexpr std::string_view helpText =
    "\n"
    "Runs \"Best Fit\" as the window does for each day and writes CSV on standard\n"
    "output: date,kind,mtbf_percent,tau,objective,points,at_bound (at_bound 1\n"
    "when the search ended at an end of its range, 0.01 or 0.99).\n"
    "  DATE ...            the days to fit, YYYY-MM-DD, 1962 to 2061; without\n"
    "                      them every data line of the file, in file order\n"
    "  --data FILE         the term data file (default termdata.txt)\n"
    "  --kind KIND         calibrate, single (the default), uniform, linear,\n"
    "                      quartercircle, or all for the five\n"
    "  --from YYYY-MM-DD   without DATE: leave out the days before this one\n"
    "  --to YYYY-MM-DD     without DATE: leave out the days after this one\n"
    "  --jobs N            fit N days at a time, 1 to 256 (default: one per\n"
    "                      hardware thread); the output stays the same\n"
    "  --verbose           the window's console record on standard error\n"
    "A DATE that cannot be fitted gets a line on standard error saying why.\n";

const std::vector<KnownOption> fitOptions = {
    {"--data", true}, {"--kind", true},     {"--from", true},  {"--to", true},
    {"--jobs", true}, {"--verbose", false}, {"--help", false},
};

// A day to fit and, in a run over the whole file, its data line, which is
// read as it stands; a day named on the command line has none and is looked
// up by its key.
struct DayToFit {
  Day day;
  std::string line;
};

// What fitting one day gave: its CSV rows, one per kind that the search
// fitted, and, when it has none, why (for a day named on the command line
// or a fault); a line without data of a whole-file run has no problem.
struct DayFit {
  std::string rows;
  int rowCount = 0;
  bool hasData = false;  // its data set was read and not empty
  std::string problem;
};

// A progress bar on standard error, drawn only when that is a terminal, the
// run is long enough to want one and standard error does not carry the
// console record (`verbose`), whose lines would run into the bar's.
class Progress {
 public:
  Progress(std::size_t total, bool verbose)
      : total_(total), shown_(!verbose && total >= 500 && isatty(STDERR_FILENO) != 0) {}
  ~Progress() {
    if (shown_) std::fputs("\n", stderr);
  }
  // Ends the bar's line so that a message can stand on a line of its own;
  // the next step draws the bar again below it.
  void Break() {
    if (shown_) std::fputs("\n", stderr);
    broken_ = true;
  }
  void Step(std::size_t done) {
    if (!shown_ || (done * 100 / total_ == percent_ && !broken_)) return;
    broken_ = false;
    percent_ = done * 100 / total_;
    const int bar = static_cast<int>(percent_ / 2);
    std::fprintf(stderr, "\r[%-50.*s] %3zu%% %zu/%zu", bar, "##################################################",
                 percent_, done, total_);
    std::fflush(stderr);
  }

 private:
  std::size_t total_;
  bool shown_;
  std::size_t percent_ = 0;
  bool broken_ = false;
};

int ValidPoints(const punten& points) {
  return static_cast<int>(std::count_if(points.begin() + 1, points.end(), [](const punt& p) { return p.valid; }));
}

// The CSV rows of one day's data set, one per kind: Best Fit as the button
// runs it, then the objective at the fitted tau.
void AddRows(const std::string& iso, const punten& points, const std::vector<int>& kinds, DayFit& fit) {
  for (int kind : kinds) {
    AppState.points = points;
    AppState.kind = kind;
    const std::optional<double> tau = BestFitSearch();
    if (!tau) continue;
    const double objective = FitObjective(*tau);
    fit.rows += iso + ',' + kindNames[kind] + ',' + std::to_string(MtbfPercent(*tau)) + ',' + SeventeenDigits(*tau) +
                ',' + SeventeenDigits(objective) + ',' + std::to_string(ValidPoints(points)) + ',' +
                (AtBracketEnd(*tau) ? '1' : '0') + '\n';
    ++fit.rowCount;
  }
}

// The number of --jobs N: 1 to maxJobs; nothing for any other text.
std::optional<unsigned> JobsOf(std::string_view text) {
  unsigned jobs = 0;
  const std::from_chars_result end = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (end.ec != std::errc() || end.ptr != text.data() + text.size() || jobs < 1 || jobs > maxJobs) return std::nullopt;
  return jobs;
}

// Fits one day for each of `kinds` on the data file `path`, through the data
// set and Best Fit routines of the window (it uses AppState). A fault of the
// day's numbers (FloatError, ConversionError) becomes its problem; errors of
// reading the file (IoError) pass to the caller and end the run.
DayFit FitDay(const DayToFit& toFit, const std::vector<int>& kinds, const std::string& path) {
  const Day& day = toFit.day;
  DayFit fit;
  try {
    const punten points =
        toFit.line.empty() ? ReadDataSetOfKey(day.key, path) : ReadDataSetOfLine(toFit.line, day.key, path);
    fit.hasData = !points.empty();
    if (fit.hasData) {
      AddRows(day.iso, points, kinds, fit);
    } else if (toFit.line.empty()) {
      fit.problem = NoDataSetReason(day, path);
    }
  } catch (const FloatError& fault) {
    fit.problem = fault.what();
  } catch (const ConversionError& fault) {  // a digit run too long for the reader
    fit.problem = fault.what();
  }
  return fit;
}

}  // namespace

int RunFit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, fitOptions);
  if (!parsed.error.empty()) return ReportUsageError(err, "fit", parsed.error, usageText);
  if (parsed.Has("--help")) {
    out << usageText << '\n' << helpText;
    return exitOk;
  }
  const Checked<std::vector<int>> kinds = ParseKinds(parsed, true);
  if (!kinds.value) return ReportUsageError(err, "fit", kinds.problem, usageText);
  const Checked<CalendarDate> from = ParseDateOption(parsed, "--from");
  const Checked<CalendarDate> to = ParseDateOption(parsed, "--to");
  for (const Checked<CalendarDate>* option : {&from, &to})
    if (!option->problem.empty()) return ReportUsageError(err, "fit", option->problem, usageText);
  std::vector<DayToFit> days;
  for (const std::string& operand : parsed.operands) {
    const Checked<Day> day = ParseDay(operand);
    if (!day.value) return ReportUsageError(err, "fit", day.problem, usageText);
    days.push_back({*day.value, {}});
  }
  const std::optional<unsigned> jobs = parsed.Has("--jobs") ? JobsOf(parsed.Value("--jobs")) : DefaultJobs();
  if (!jobs) {
    return ReportUsageError(err, "fit",
                            "job count " + Quoted(parsed.Value("--jobs")) + " is not 1 to " + std::to_string(maxJobs),
                            usageText);
  }
  const std::string path = parsed.Has("--data") ? parsed.Value("--data") : dataFileName;
  const StateScope state(StateUse::Fit, path);
  const ConsoleRedirect console(parsed.Has("--verbose") ? stderr : nullptr);
  try {
    out << fitCsvHeader << '\n';
    if (parsed.operands.empty()) {
      // Every data line in file order; the first line of a key counts, as in the window.
      std::set<std::string> seen;
      const std::size_t char26Line = ForEachDataLine(path, [&](std::string_view line) {
        std::optional<Day> day = DayOfKey(line.substr(0, 9));
        if (!day || !seen.insert(day->key).second) return true;
        if ((!from.value || day->date >= *from.value) && (!to.value || day->date <= *to.value))
          days.push_back({std::move(*day), std::string(line)});
        return true;
      });
      if (char26Line != 0)
        err << "termfit fit: \"" << path << "\": the data ends at a character 26 in line " << char26Line << '\n';
      if (seen.empty()) {
        err << "termfit fit: \"" << path
            << "\" holds no data line (no line after its 41 header lines begins with the key "
               "YYYYMM.DD of a day)\n";
        return exitFailure;
      }
    }
    // The days are fitted on `jobs` threads, each with the state of the
    // window's code to itself, and written here in their order.
    int rows = 0;
    std::size_t daysWithData = 0;
    std::size_t problems = 0;
    Progress progress(days.size(), parsed.Has("--verbose"));
    std::vector<DayFit> fits(days.size());
    const auto fitDay = [&](std::size_t i) { fits[i] = FitDay(days[i], *kinds.value, path); };
    const auto deliver = [&](std::size_t i) {
      const DayFit fit = std::move(fits[i]);
      out << fit.rows;
      rows += fit.rowCount;
      if (fit.hasData) ++daysWithData;
      if (!fit.problem.empty()) {
        ++problems;
        progress.Break();
        err << "termfit fit: " << days[i].day.iso << ": " << fit.problem << '\n';
      }
      progress.Step(i + 1);
    };
    FitDaysInOrder(days.size(), *jobs, parsed.Has("--verbose"), fitDay, deliver);
    // A run over the whole file that found nothing to fit says so; named
    // days without data have said why each.
    if (parsed.operands.empty() && daysWithData == 0 && problems == 0) {
      err << "termfit fit: no data for any day";
      if (from.value) err << " from " << parsed.Value("--from");
      if (to.value) err << " to " << parsed.Value("--to");
      err << " in " << Quoted(path) << '\n';
    }
    return rows > 0 ? exitOk : exitFailure;
  } catch (const PlatformError& error) {
    err << "termfit fit: " << error.what() << '\n';
    return exitFailure;
  }
}
