// `termfit fetch`: downloading the yields and writing them as `termfit
// import` does, or bringing a term data file up to date.
#include "FetchCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string_view>

#include "FileOutput.h"
#include "Http.h"
#include "Import.h"
#include "TreasuryTable.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TextFile.h"

namespace {

constexpr std::string_view fredSource = "fred";
constexpr std::string_view treasurySource = "treasury";

Checked<std::string> ReadSource(std::string_view text) {
  if (text == fredSource || text == treasurySource) return {std::string(text), ""};
  return {std::nullopt, Quoted(text) + " is not fred or treasury"};
}

Checked<ArgumentValue> ReadSourceArgument(std::string_view text, int, int) { return AsArgument(ReadSource(text)); }

// The kind of --source: fred or treasury (std::string).
const KindOfValue sourceKind{ReadSourceArgument};

}  // namespace

const CommandSpec fetchCommand = {
    "fetch",
    "download the yields into a term data file or bring it up to date",
    "Downloads the daily Treasury yields, from FRED (the eleven series DGS1MO to DGS30) or from the Treasury's "
    "daily par yield curve tables (one a year, from 1990), and writes them as a term data file, exactly as import "
    "writes the same tables. An existing FILE is brought up to date: the days after its last day are added, every "
    "line already there is kept as it is, and a day whose values have changed at the source is named on standard "
    "error and left as it was. The file is replaced whole or not at all.",
    {
        Valued("--out", ValueKind::Path, "FILE", "the term data file to write or bring up to date").Required(),
        Flag("--force", "build FILE anew from all that the source gives instead of bringing it up to date")
            .Within("--out"),
        Valued("--source", sourceKind, "SOURCE", "fred (the H.15 series as FRED gives them) or treasury")
            .Fallback(fredSource),
        Valued("--from", ValueKind::Date, "YYYY-MM-DD", "leave out the dates before this one"),
    },
    {},
    "The environment: TERMFIT_FRED_URL and TERMFIT_TREASURY_URL replace the addresses of the sources (a series is "
    "fetched from TERMFIT_FRED_URL?id=DGS10, a year from TERMFIT_TREASURY_URL/2018.csv); with FRED_API_KEY set FRED's "
    "web service is asked with that key; http_proxy, https_proxy and no_proxy are used as libcurl uses them.",
};

namespace {

// The first year of the Treasury's daily par yield curve tables.
constexpr int firstTreasuryYear = 1990;

constexpr std::string_view fredCsvAddress = "https://fred.stlouisfed.org/graph/fredgraph.csv";
constexpr std::string_view fredServiceAddress = "https://api.stlouisfed.org/fred/series/observations";

// The value of the environment variable `name`; nothing when it is unset or empty.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// The year of today's date in UTC.
int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  return parts.tm_year + 1900;
}

// One table to download: what messages call it, its address and the name
// the term data file's header gives it.
struct TableToFetch {
  std::string label;  // "DGS10", "2018"
  std::string url;
  std::string name;  // "DGS10.csv", "2018.csv"
};

// The addresses of the eleven FRED series: the CSV download, or with a key
// FRED's web service.
std::vector<TableToFetch> FredTables(const std::optional<std::string>& key) {
  const std::string base =
      Environment("TERMFIT_FRED_URL").value_or(std::string(key ? fredServiceAddress : fredCsvAddress));
  std::vector<TableToFetch> tables;
  for (const std::string& series : FredSeries()) {
    const std::string query = key ? "?series_id=" + series + "&api_key=" + *key + "&file_type=json" : "?id=" + series;
    tables.push_back({series, base + query, series + ".csv"});
  }
  return tables;
}

// The addresses of the Treasury's tables of the years `from` to `to`.
std::vector<TableToFetch> TreasuryTables(int from, int to) {
  std::optional<std::string> base = Environment("TERMFIT_TREASURY_URL");
  if (base && base->ends_with('/')) base->pop_back();
  std::vector<TableToFetch> tables;
  for (int year = from; year <= to; ++year) {
    const std::string y = std::to_string(year);
    const std::string url =
        base ? *base + "/" + y + ".csv"
             : "https://home.treasury.gov/resource-center/data-chart-center/interest-rates/daily-treasury-rates.csv/" +
                   y + "/all?type=daily_treasury_yield_curve&field_tdr_date_value=" + y + "&page&_format=csv";
    tables.push_back({y, url, y + ".csv"});
  }
  return tables;
}

// The first line of `text`, without its line end and a UTF-8 byte order mark.
std::string_view FirstLine(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// True when `text` holds a line after its first that is not empty.
bool HasRows(std::string_view text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  return text.substr(end + 1).find_first_not_of("\r\n") != std::string_view::npos;
}

// The text of the JSON string that begins at `at` (its opening quote) in
// `json`, and the place after it; nothing when there is none. The
// observations of FRED hold dates and plain numbers, so an escape is taken
// as the character after the backslash.
std::optional<std::string> JsonString(std::string_view json, std::size_t& at) {
  if (at >= json.size() || json[at] != '"') return std::nullopt;
  std::string text;
  for (++at; at < json.size(); ++at) {
    if (json[at] == '"') {
      ++at;
      return text;
    }
    if (json[at] == '\\' && ++at == json.size()) break;
    text += json[at];
  }
  return std::nullopt;
}

// The observations of an answer of FRED's web service,
// {"observations":[{"date":"2001-11-09","value":"4.34",...},...]}, as the
// CSV download gives them: "observation_date,DGS10", then "date,value"
// lines, "." where a value is missing. Nothing when `json` holds no list of
// observations.
std::optional<std::string> CsvOfObservations(std::string_view json, const std::string& series) {
  const std::size_t list = json.find("\"observations\"");
  if (list == std::string_view::npos) return std::nullopt;
  std::size_t at = json.find('[', list);
  if (at == std::string_view::npos) return std::nullopt;
  std::string csv = "observation_date," + series + "\n";
  while (true) {
    at = json.find_first_of("{]", at);
    if (at == std::string_view::npos) return std::nullopt;
    if (json[at] == ']') return csv;
    std::optional<std::string> date;
    std::optional<std::string> value;
    for (++at; at < json.size() && json[at] != '}';) {
      if (json[at] != '"') {
        ++at;
        continue;
      }
      const std::optional<std::string> key = JsonString(json, at);
      if (!key) return std::nullopt;
      at = json.find_first_not_of(" \t\r\n:", at);
      if (at == std::string_view::npos) return std::nullopt;
      if (json[at] != '"') continue;  // a number or other value, passed over
      const std::optional<std::string> text = JsonString(json, at);
      if (!text) return std::nullopt;
      if (*key == "date") date = text;
      if (*key == "value") value = text;
    }
    if (!date || !value) return std::nullopt;
    csv += *date + "," + *value + "\n";
  }
}

// Draws the progress of the downloads on one line of a terminal.
class FetchProgress {
 public:
  explicit FetchProgress(const CommandStreams& streams) : err_(streams.err), shown_(streams.errIsTerminal) {}
  ~FetchProgress() {
    if (shown_ && drawn_) err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  }
  FetchProgress(const FetchProgress&) = delete;
  FetchProgress& operator=(const FetchProgress&) = delete;

  // `bytes` of the table `label` have come.
  void Show(const std::string& label, std::size_t bytes) {
    if (!shown_) return;
    const std::string line = "termfit fetch: " + label + ", " + CountOf(bytes, "byte");
    err_ << '\r' << line << std::string(width_ > line.size() ? width_ - line.size() : 0, ' ') << std::flush;
    width_ = std::max(width_, line.size());
    drawn_ = true;
  }

 private:
  std::ostream& err_;
  bool shown_;
  bool drawn_ = false;
  std::size_t width_ = 0;
};

// What `termfit fetch` is asked to do.
struct FetchRequest {
  std::string target;
  bool force = false;
  bool treasury = false;
  std::optional<Date> from;
};

// Downloads `tables` and gives them as sources of an import, in their
// order; a Treasury year without a day yet is left out. Throws
// DownloadError when one cannot be downloaded, ImportError when one is not
// the table asked for or a FRED series holds no day.
std::vector<ImportSource> DownloadTables(const std::vector<TableToFetch>& tables, bool treasury,
                                         const std::optional<std::string>& key, const CommandStreams& streams) {
  FetchProgress progress(streams);
  const DownloadLimits limits = TermfitDownloadLimits();
  std::vector<ImportSource> sources;
  for (const TableToFetch& table : tables) {
    DownloadRequest request{table.url, "termfit/" PROJECT_VERSION, {}, {}};
    if (key) request.secrets.push_back(*key);
    request.progress = [&](std::size_t bytes) { progress.Show(table.label, bytes); };
    progress.Show(table.label, 0);
    std::string body = Download(request, limits);
    const auto refuse = [&](const std::string& what) {
      return ImportError("the answer for " + table.label + " from " + QuotedName(HostOf(table.url)) + " " + what);
    };
    if (key && !treasury) {
      std::optional<std::string> csv = CsvOfObservations(body, table.label);
      if (!csv) throw refuse("is not a list of observations");
      body = std::move(*csv);
    }
    const std::string_view header = FirstLine(body);
    if (treasury) {
      if (!IsTreasuryHeader(header.substr(0, header.find(','))))
        throw refuse("is not a Treasury table: its first line is " + Quoted(header));
      if (!HasRows(body)) continue;  // a year without a day yet
    } else {
      // Its date column is import's to check.
      const std::vector<std::string_view> fields = SplitAt(header, ',');
      if (fields.size() != 2 || fields[1] != table.label)
        throw refuse("is not its table: its first line is " + Quoted(header));
      if (!HasRows(body)) throw refuse("holds no dates");
    }
    sources.push_back({table.name, std::move(body)});
  }
  return sources;
}

// A term data file that exists: its text and the lines of its days by date.
struct ExistingFile {
  std::string text;
  std::map<Date, std::string> days;  // each line without its line end
  Date last;
};

// The bytes of the regular file `path`.
std::string ReadWhole(const std::string& path) {
  InputFile file(path);
  std::string text;
  char block[1 << 16];
  for (std::size_t got; (got = file.Read(block, sizeof block)) > 0;) text.append(block, got);
  return text;
}

// Reads the term data file `path`: its header lines, then a line a day with
// its key. Throws IoError when it cannot be read or is no such file.
ExistingFile ReadExisting(const std::string& path) {
  ExistingFile file{ReadWhole(path), {}, {}};
  const std::string_view text = file.text;
  const auto refuse = [&](const std::string& why) {
    return IoError(QuotedName(path) + " is not a term data file (" + why + "); give --force to build it anew");
  };
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (++lineNumber <= headerLines) continue;
    const std::optional<Date> date = DateOfKey(KeyOfLine(line));
    if (!date) throw refuse("line " + std::to_string(lineNumber) + " has no date key");
    if (!file.days.emplace(*date, std::string(line)).second)
      throw refuse("line " + std::to_string(lineNumber) + " repeats " + IsoText(*date));
  }
  if (file.days.empty()) throw refuse("no data line after its " + std::to_string(headerLines) + " header lines");
  file.last = file.days.rbegin()->first;
  return file;
}

// The data lines of a term data file `text` made by ImportTables, each
// without its line end, by date. ImportTables also writes days outside the
// years of the calendar (with a note), whose keys give no date: those are
// counted in `outside` and left out.
std::map<Date, std::string_view> DataLines(std::string_view text, std::size_t& outside) {
  std::map<Date, std::string_view> days;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(lineEnd, start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + lineEnd.size();
    if (++lineNumber <= headerLines) continue;
    if (const std::optional<Date> date = DateOfKey(KeyOfLine(line))) {
      days.emplace(*date, line);
    } else {
      ++outside;
    }
  }
  return days;
}

// The most days a kind of difference names one by one.
constexpr std::size_t daysNamed = 10;

// Writes the lines that name the days `dates`, `what` said of each, on `err`.
void NameDays(const std::vector<Date>& dates, const std::string& what, std::ostream& err) {
  for (std::size_t i = 0; i < dates.size() && i < daysNamed; ++i)
    err << "termfit fetch: " << IsoText(dates[i]) << ' ' << what << '\n';
  if (dates.size() > daysNamed)
    err << "termfit fetch: and " << CountOf(dates.size() - daysNamed, "more day") << " likewise\n";
}

// Says that the file `target`, whose last day is `last`, is up to date,
// and gives exitOk.
int UpToDate(const std::string& target, const Date& last, const CommandStreams& streams) {
  streams.out << QuotedName(target) << " is up to date: the source has no date after " << IsoText(last) << '\n';
  return exitOk;
}

// Brings `existing` (the file request.target) up to date with `fetched`.
int Update(const FetchRequest& request, const ExistingFile& existing, const TermDataImport& fetched,
           const CommandStreams& streams) {
  std::string text = existing.text;
  if (!text.empty() && !text.ends_with('\n')) text += lineEnd;
  std::vector<Date> changed;
  std::vector<Date> missing;
  std::vector<Date> added;
  std::size_t outside = 0;
  for (const auto& [date, line] : DataLines(fetched.text, outside)) {
    if (date > existing.last) {
      text += line;
      text += lineEnd;
      added.push_back(date);
      continue;
    }
    const auto old = existing.days.find(date);
    if (old == existing.days.end()) {
      missing.push_back(date);
    } else if (old->second != line) {
      changed.push_back(date);
    }
  }
  NameDays(changed, "has other values at the source; its line is kept as it was", streams.err);
  NameDays(missing, "is at the source but not in the file, before its last day; it is left out", streams.err);
  // The file would hold a line that its next update could not read.
  if (outside > 0)
    streams.err << "termfit fetch: " + CountOf(outside, "date") + " at the source " + (outside == 1 ? "lies" : "lie") +
                       " outside " + std::to_string(firstCalendarYear) + " to " + std::to_string(lastCalendarYear) +
                       ", which neither the window nor termfit reaches; " + (outside == 1 ? "it is" : "they are") +
                       " left out\n";
  if (added.empty()) return UpToDate(request.target, existing.last, streams);
  WriteOutput(request.target, text, streams.out, true);
  streams.out << "added " << CountOf(added.size(), "date") << " (" << IsoText(added.front()) << " to "
              << IsoText(added.back()) << ") to " << QuotedName(request.target) << '\n';
  return exitOk;
}

int FetchBody(const ParsedArgs& parsed, const CommandStreams& streams) {
  const FetchRequest request{*parsed.Get<std::string>("--out"), parsed.Has("--force"),
                             *parsed.Get<std::string>("--source") == treasurySource, parsed.Get<Date>("--from")};
  std::optional<ExistingFile> existing;
  if (!request.force && IsExistingRegularFile(request.target)) existing = ReadExisting(request.target);

  const std::optional<std::string> key = request.treasury ? std::nullopt : Environment("FRED_API_KEY");
  std::vector<TableToFetch> tables;
  if (request.treasury) {
    std::int64_t first =
        request.from ? std::max<std::int64_t>(request.from->year, firstTreasuryYear) : firstTreasuryYear;
    if (existing) first = std::max(first, existing->last.year);
    const int thisYear = ThisYear();
    if (first > thisYear) throw ImportError("the Treasury has no table of " + std::to_string(first) + " or later yet");
    tables = TreasuryTables(static_cast<int>(first), thisYear);
  } else {
    tables = FredTables(key);
  }
  const std::vector<ImportSource> sources = DownloadTables(tables, request.treasury, key, streams);
  if (existing && sources.empty()) return UpToDate(request.target, existing->last, streams);  // years without a day
  TermDataImport fetched;
  try {
    fetched = ImportTables(sources, {request.from, std::nullopt});
  } catch (ImportError& error) {
    throw ImportError("the tables from " + QuotedName(HostOf(tables.front().url)) +
                      " cannot be imported: " + error.what());
  }
  for (const std::string& note : fetched.notes) streams.err << "termfit fetch: " << note << '\n';
  if (existing) return Update(request, *existing, fetched, streams);

  WriteOutput(request.target, fetched.text, streams.out, request.force);
  (GoesToStandardOutput(request.target) ? streams.err : streams.out) << fetched.Summary(request.target) << '\n';
  return exitOk;
}

}  // namespace

int RunFetch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunFetch(args, {STDIN_FILENO, out, err});
}

int RunFetch(const std::vector<std::string>& args, const CommandStreams& streams) {
  return RunDeclared(fetchCommand, FetchBody, args, streams);
}
