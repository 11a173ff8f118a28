// Downloading a source's tables into a term data file, or bringing one up
// to date.
#include "sources/Fetch.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <string_view>

#include "platform/Quoted.h"
#include "platform/Words.h"
#include "sources/Http.h"
#include "sources/Tables.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TermDataText.h"
#include "termdata/TextFile.h"

namespace {

// The year of today's date in UTC.
int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  return parts.tm_year + 1900;
}

// Downloads `tables` of `source` and gives them as sources of an import, in
// their order; a table without a day yet is left out. Throws DownloadError
// when one cannot be downloaded, ImportError when the source refuses one.
std::vector<ImportSource> DownloadTables(const DataSource& source, const std::vector<TableToFetch>& tables,
                                         const FetchProgress& progress) {
  const DownloadLimits limits = TermfitDownloadLimits();
  std::vector<ImportSource> sources;
  for (const TableToFetch& table : tables) {
    DownloadRequest request{table.url, "termfit/" PROJECT_VERSION, table.secrets, {}};
    request.progress = [&](std::size_t bytes) { progress(table.label, bytes); };
    progress(table.label, 0);
    AnswerTable answer = source.ReadAnswer(table, Download(request, limits));
    if (!answer.problem.empty())
      throw ImportError("the answer for " + table.label + " from " + QuotedName(HostOf(table.url)) + " " +
                        answer.problem);
    if (answer.table) sources.push_back({table.name, std::move(*answer.table)});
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
  const auto refuse = [&](const std::string& why) {
    return IoError(QuotedName(path) + " is not a term data file (" + why + "); give --force to build it anew");
  };
  TextLines lines(file.text);
  for (std::string_view line; lines.Next(line);) {
    if (lines.Number() <= headerLines) continue;
    const std::optional<Date> date = DateOfKey(KeyOfLine(line));
    if (!date) throw refuse("line " + std::to_string(lines.Number()) + " has no date key");
    if (!file.days.emplace(*date, std::string(line)).second)
      throw refuse("line " + std::to_string(lines.Number()) + " repeats " + IsoText(*date));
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
  TextLines lines(text);
  for (std::string_view line; lines.Next(line);) {
    if (lines.Number() <= headerLines) continue;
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

// Appends the notes that name the days `dates`, `what` said of each, to `notes`.
void NameDays(const std::vector<Date>& dates, const std::string& what, std::vector<std::string>& notes) {
  for (std::size_t i = 0; i < dates.size() && i < daysNamed; ++i) notes.push_back(IsoText(dates[i]) + ' ' + what);
  if (dates.size() > daysNamed) notes.push_back("and " + CountOf(dates.size() - daysNamed, "more day") + " likewise");
}

// The summary of the file `target`, whose last day is `last`, when it is up to date.
std::string UpToDate(const std::string& target, const Date& last) {
  return QuotedName(target) + " is up to date: the source has no date after " + IsoText(last);
}

// Brings `existing` (the file `target`) up to date with `fetched`, after
// the notes `outcome` holds.
void Update(const std::string& target, const ExistingFile& existing, const TermDataImport& fetched,
            FetchOutcome& outcome) {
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
  NameDays(changed, "has other values at the source; its line is kept as it was", outcome.notes);
  NameDays(missing, "is at the source but not in the file, before its last day; it is left out", outcome.notes);
  // The file would hold a line that its next update could not read.
  if (outside > 0)
    outcome.notes.push_back(CountOf(outside, "date") + " at the source " + (outside == 1 ? "lies" : "lie") +
                            " outside " + std::to_string(firstCalendarYear) + " to " +
                            std::to_string(lastCalendarYear) + ", which neither the window nor termfit reaches; " +
                            (outside == 1 ? "it is" : "they are") + " left out");
  if (added.empty()) {
    outcome.summary = UpToDate(target, existing.last);
    return;
  }
  outcome.text = std::move(text);
  outcome.summary = "added " + CountOf(added.size(), "date") + " (" + IsoText(added.front()) + " to " +
                    IsoText(added.back()) + ") to " + QuotedName(target);
}

}  // namespace

FetchOutcome FetchTermData(const FetchRequest& request, const FetchProgress& progress) {
  std::optional<ExistingFile> existing;
  if (request.update) existing = ReadExisting(request.target);

  const DataSource& source = *request.source;
  std::optional<Date> firstDay = request.from;
  if (existing && (!firstDay || existing->last > *firstDay)) firstDay = existing->last;
  const std::vector<TableToFetch> tables = source.Tables(firstDay, ThisYear());
  const std::vector<ImportSource> sources = DownloadTables(source, tables, progress);
  FetchOutcome outcome;
  if (existing && sources.empty()) {  // tables without a day
    outcome.summary = UpToDate(request.target, existing->last);
    return outcome;
  }
  TermDataImport fetched;
  try {
    fetched = ImportTables(sources, {request.from, std::nullopt});
  } catch (ImportError& error) {
    throw ImportError("the tables from " + QuotedName(HostOf(tables.front().url)) +
                      " cannot be imported: " + error.what());
  }
  outcome.notes = fetched.notes;
  if (existing) {
    Update(request.target, *existing, fetched, outcome);
    return outcome;
  }
  outcome.summary = fetched.Summary(request.target);
  outcome.text = std::move(fetched.text);
  return outcome;
}
