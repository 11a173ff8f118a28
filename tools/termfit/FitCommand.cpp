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
#include "Kinds.h"
#include "RunState.h"
#include "calendar/Dateren.h"
#include "dataset/DataSet.h"
#include "model/Fit.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "state/AppState.h"
#include "termdata/Begrepen.h"

namespace {

constexpr std::string_view usageText =
    "usage: termfit fit [--data FILE] [--kind calibrate|single|uniform|linear|quartercircle|all]\n"
    "                   [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--verbose] [DATE ...]";

const std::vector<OptionSpec> fitOptions = {
    {"--data", true}, {"--kind", true}, {"--from", true}, {"--to", true}, {"--verbose", false}, {"--help", false},
};

// A day to fit: its date as YYYY-MM-DD and either the texts of the window's
// date fields (looked up like "Read Data : ") or its data line and key.
struct Day {
  std::string iso;
  CalendarDate date;
  DateTexts texts;
  std::string key;
  std::string line;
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

// 17 significant digits, as %.17g writes them, but with "." as the decimal
// mark whatever the locale.
std::string G17(double v) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
  return std::string(text, end.ptr);
}

int ValidPoints(const punten& points) {
  return static_cast<int>(std::count_if(points.begin() + 1, points.end(), [](const punt& p) { return p.valid; }));
}

// The CSV rows of one day's data set, one per kind: Best Fit as the button
// runs it, then the objective at the fitted tau.
int WriteRows(const std::string& iso, const punten& points, const std::vector<int>& kinds, std::ostream& out) {
  int rows = 0;
  for (int kind : kinds) {
    AppState.points = points;
    AppState.kind = kind;
    const std::optional<double> tau = BestFitSearch();
    if (!tau) continue;
    const double objective = FitObjective(*tau);
    out << iso << ',' << kindNames[kind] << ',' << MtbfPercent(*tau) << ',' << G17(*tau) << ',' << G17(objective) << ','
        << ValidPoints(points) << '\n';
    ++rows;
  }
  return rows;
}

// IsValid of the date field texts without its console line: a data line that
// the window cannot reach is passed over silently.
bool FieldsAreValid(const DateTexts& texts) {
  std::FILE* const console = SetConsoleStream(nullptr);
  const bool valid = AppState.dates->IsValid(texts);
  SetConsoleStream(console);
  return valid;
}

// The day of a data line whose key "YYYYMM.DD" is a calendar day that the
// window's date fields can show and read; the same day an operand names.
std::optional<Day> DayOfLine(std::string_view line) {
  if (line.size() < 9 || line[6] != '.') return std::nullopt;
  const std::string key(line.substr(0, 9));
  const std::string iso = key.substr(0, 4) + "-" + key.substr(4, 2) + "-" + key.substr(7, 2);
  const std::optional<CalendarDate> date = ParseIsoDate(iso);
  if (!date) return std::nullopt;
  const std::optional<DateTexts> texts = FieldTexts(*date);
  if (!texts || !FieldsAreValid(*texts)) return std::nullopt;
  return Day{iso, *date, *texts, key, std::string(line)};
}

// A fault in the numbers of one day: reported on a line of its own, and the
// run goes on with the next day.
void ReportDayFault(const Day& day, const PlatformError& fault, Progress& progress, std::ostream& err) {
  progress.Break();
  err << "termfit fit: " << day.iso << ": " << fault.what() << '\n';
}

}  // namespace

int RunFit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = ParseArgs(args, fitOptions);
  if (!parsed.error.empty()) return ReportUsageError(err, "fit", parsed.error, usageText);
  if (parsed.Has("--help")) {
    out << usageText << '\n';
    return exitOk;
  }
  const std::optional<std::vector<int>> kinds = KindsOf(parsed.Has("--kind") ? parsed.Value("--kind") : "single", true);
  if (!kinds) return ReportUsageError(err, "fit", "unknown kind " + Quoted(parsed.Value("--kind")), usageText);
  std::optional<CalendarDate> from, to;
  for (const auto& [name, date] : {std::pair{"--from", &from}, std::pair{"--to", &to}}) {
    if (!parsed.Has(name)) continue;
    *date = ParseIsoDate(parsed.Value(name));
    if (!*date) return ReportUsageError(err, "fit", "malformed date " + Quoted(parsed.Value(name)), usageText);
  }
  const std::string path = parsed.Has("--data") ? parsed.Value("--data") : dataFileName;
  RunState state(parsed.Has("--verbose"));

  std::vector<Day> days;
  for (const std::string& operand : parsed.operands) {
    const std::optional<CalendarDate> date = ParseIsoDate(operand);
    if (!date) return ReportUsageError(err, "fit", "malformed date " + Quoted(operand), usageText);
    const std::optional<DateTexts> texts = FieldTexts(*date);
    if (!texts) return ReportUsageError(err, "fit", "date outside 1962 to 2061: " + operand, usageText);
    days.push_back(Day{operand, *date, *texts, {}, {}});
  }
  try {
    out << "date,kind,mtbf_percent,tau,objective,points\n";
    if (parsed.operands.empty()) {
      // Every data line in file order; the first line of a key counts, as in the window.
      std::set<std::string> seen;
      const std::size_t char26Line = ForEachDataLine(path, [&](std::string_view line) {
        std::optional<Day> day = DayOfLine(line);
        if (!day || !seen.insert(day->key).second) return true;
        if ((!from || day->date >= *from) && (!to || day->date <= *to)) days.push_back(std::move(*day));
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
    int rows = 0;
    std::size_t daysWithData = 0;
    std::size_t faults = 0;
    Progress progress(days.size(), parsed.Has("--verbose"));
    for (std::size_t i = 0; i < days.size(); ++i) {
      const Day& day = days[i];
      try {
        const punten points =
            day.line.empty() ? ReadDataSet(day.texts, path) : ReadDataSetOfLine(day.line, day.key, path);
        if (!points.empty()) {
          ++daysWithData;
          rows += WriteRows(day.iso, points, *kinds, out);
        }
      } catch (const FloatError& fault) {
        ++faults;
        ReportDayFault(day, fault, progress, err);
      } catch (const ConversionError& fault) {
        ++faults;
        ReportDayFault(day, fault, progress, err);
      }
      progress.Step(i + 1);
    }
    // A run over the whole file that found nothing to fit says so; named
    // days without data are passed over silently.
    if (parsed.operands.empty() && daysWithData == 0 && faults == 0) {
      err << "termfit fit: no data for any day";
      if (from) err << " from " << parsed.Value("--from");
      if (to) err << " to " << parsed.Value("--to");
      err << " in " << Quoted(path) << '\n';
    }
    return rows > 0 ? exitOk : exitFailure;
  } catch (const PlatformError& error) {
    err << "termfit fit: " << error.what() << '\n';
    return exitFailure;
  }
}
