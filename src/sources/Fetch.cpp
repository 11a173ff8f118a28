// Downloading a source's tables into a term data file, or bringing one up
// to date.
#include "sources/Fetch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string_view>

#include "platform/ListText.h"
#include "platform/Quoted.h"
#include "platform/Words.h"
#include "sources/Http.h"
#include "sources/Tables.h"
#include "termdata/TermData.h"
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

// Downloads `tables` of `source` for a file whose columns of `fileSeries`
// hold values and gives them as sources of an import, in their order; a
// table without a day yet is left out. Throws DownloadError when one cannot
// be downloaded, ImportError when the source refuses one.
std::vector<ImportSource> DownloadTables(const DataSource& source, const std::vector<TableToFetch>& tables,
                                         const std::vector<std::size_t>& fileSeries, const FetchWatch& watch) {
  const DownloadLimits limits = TermfitDownloadLimits();
  std::vector<ImportSource> sources;
  for (const TableToFetch& table : tables) {
    DownloadRequest request{table.url, "termfit/" PROJECT_VERSION, table.secrets, {}, {}};
    request.progress = [&](std::size_t bytes) { watch.progress(table.label, bytes); };
    request.waiting = [&](const std::string& note) { watch.say(table.label + ": " + note); };
    watch.progress(table.label, 0);
    AnswerTable answer = source.ReadAnswer(table, Download(request, limits), fileSeries);
    if (!answer.problem.empty())
      throw ImportError("the answer for " + table.label + " from " +
                        QuotedName(WithoutSecrets(table.url, table.secrets)) + " " + answer.problem);
    if (answer.table) sources.push_back({table.name, std::move(*answer.table)});
  }
  return sources;
}

// A term data file that exists: its header lines, the rest of its text,
// the lines of its days by date and what they show.
struct ExistingFile {
  std::string text;
  std::vector<std::string_view> header;      // its lines, each without its line end
  std::vector<std::string_view> headerEnds;  // the line end of each
  std::size_t dataStart = 0;                 // where the first data line begins in `text`
  std::map<Date, std::string_view> days;     // each line without its line end
  Date last;
  std::string_view lineEnd;         // of its last line, which every line added takes
  std::vector<std::size_t> series;  // the series (seriesNames indexes) of the columns that hold a value
};

// The bytes of the regular file `path`.
std::string ReadWhole(const std::string& path) {
  InputFile file(path);
  std::string text;
  char block[1 << 16];
  for (std::size_t got; (got = file.Read(block, sizeof block)) > 0;) text.append(block, got);
  return text;
}

// True when the caller may write the file `path`: by its mode for the
// superuser, who may write any file but whose tools treat one without a
// write permission as read-only, else as the system says.
bool Writable(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return true;  // it is for the writing to say what fails
  if (::geteuid() == 0) return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return ::access(path.c_str(), W_OK) == 0;
}

// Marks in `series` the columns of the data line `line` that hold a value.
void MarkValues(std::string_view line, std::vector<bool>& series) {
  const LinePieces pieces = DataFields(line);
  for (std::size_t column = 0; column < columnCount; ++column) {
    if (column == unusedColumn) continue;
    const std::string& piece = pieces[column];
    if (std::any_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
      series[column < unusedColumn ? column : column - 1] = true;
  }
}

// Reads the term data file `path`: its header lines, then a line a day with
// its key. Throws IoError when it cannot be read, is no such file or its
// last line is cut short.
ExistingFile ReadExisting(const std::string& path) {
  ExistingFile file{ReadWhole(path), {}, {}, 0, {}, {}, {}, {}};
  const auto refuse = [&](const std::string& why) {
    return IoError(QuotedName(path) + " is not a term data file (" + why + "); give --force to build it anew");
  };
  std::vector<bool> valued(seriesNames.size());
  TextLines lines(file.text);
  std::string_view line;
  std::size_t position = 0;
  while (lines.Next(line)) {
    position += line.size() + lines.LineEnd().size();
    if (lines.Number() <= headerLines) {
      file.header.push_back(line);
      file.headerEnds.push_back(lines.LineEnd());
      file.dataStart = position;
      continue;
    }
    const std::optional<Date> date = DateOfKey(KeyOfLine(line));
    if (!date) throw refuse("line " + std::to_string(lines.Number()) + " has no date key");
    if (!file.days.emplace(*date, line).second)
      throw refuse("line " + std::to_string(lines.Number()) + " repeats " + IsoText(*date));
    MarkValues(line, valued);
  }
  if (file.days.empty()) throw refuse("no data line after its " + std::to_string(headerLines) + " header lines");
  file.last = file.days.rbegin()->first;
  // A file cut short keeps a part of its last line, which an update would keep for good.
  const LinePieces lastPieces = DataFields(line);
  const auto pieces = static_cast<std::size_t>(
      std::count_if(lastPieces.begin(), lastPieces.end(), [](const std::string& piece) { return !piece.empty(); }));
  if (lines.LineEnd() != "\n" && lines.LineEnd() != "\r\n")
    throw IoError(QuotedName(path) + " is damaged: its last line, line " + std::to_string(lines.Number()) +
                  ", has no line end, as if the file were cut short; give --force to build it anew");
  if (pieces < columnCount)
    throw IoError(QuotedName(path) + " is damaged: its last line, line " + std::to_string(lines.Number()) + ", has " +
                  std::to_string(pieces) + " of the " + std::to_string(columnCount) +
                  " columns, as if the file were cut short; give --force to build it anew");
  file.lineEnd = lines.LineEnd();
  for (std::size_t series = 0; series < valued.size(); ++series)
    if (valued[series]) file.series.push_back(series);
  return file;
}

// The data lines of a term data file `text` made by ImportTables, each
// without its line end, by date.
std::map<Date, std::string_view> DataLines(std::string_view text) {
  std::map<Date, std::string_view> days;
  TextLines lines(text);
  for (std::string_view line; lines.Next(line);) {
    if (lines.Number() <= headerLines) continue;
    if (const std::optional<Date> date = DateOfKey(KeyOfLine(line))) days.emplace(*date, line);
  }
  return days;
}

// The header lines of a term data file `text` made by ImportTables.
std::vector<std::string_view> HeaderOf(std::string_view text) {
  std::vector<std::string_view> header;
  TextLines lines(text);
  for (std::string_view line; header.size() < headerLines && lines.Next(line);) header.push_back(line);
  return header;
}

// Where the list of tables of a header that TableImport wrote stands: the
// lines from `first` up to the "Dates ..." line at `dates`; nothing for a
// header of another making.
struct TableList {
  std::size_t first = 0;
  std::size_t dates = 0;
};
std::optional<TableList> TableListOf(const std::vector<std::string_view>& header) {
  const auto made = std::find_if(header.begin(), header.end(),
                                 [](std::string_view line) { return line.starts_with("Made by termfit import "); });
  if (made == header.end()) return std::nullopt;
  const auto dates = std::find_if(made, header.end(), [](std::string_view line) {
    return line.starts_with("Dates ") && (line.ends_with(" lines.") || line.ends_with(" line."));
  });
  if (dates == header.end()) return std::nullopt;
  return TableList{static_cast<std::size_t>(made - header.begin()) + 1,
                   static_cast<std::size_t>(dates - header.begin())};
}

// The header of `existing` for its days from its first to `last`, `count`
// of them, when it is of TableImport's making: its "Dates" line rewritten,
// and the tables of `fetched` that its list lacks added to it (while it
// has room, and lists them all), so that it is the header of a fresh fetch
// of the same days. Each line keeps its line end, an added one takes the
// file's. Another header stays as it is.
std::string UpdatedHeader(const ExistingFile& existing, const TermDataImport& fetched, const Date& last,
                          std::size_t count) {
  std::vector<std::string> lines(existing.header.begin(), existing.header.end());
  std::vector<std::string_view> ends = existing.headerEnds;
  const std::optional<TableList> list = TableListOf(existing.header);
  const std::vector<std::string_view> fetchedHeader = HeaderOf(fetched.text);
  const std::optional<TableList> fetchedList = TableListOf(fetchedHeader);
  if (list) {
    lines[list->dates] = DatesLine(IsoText(existing.days.begin()->first), IsoText(last), count);
    const bool listsAll = list->dates == list->first || !lines[list->dates - 1].starts_with("  ... and ");
    std::size_t room = 0;  // the empty lines at the end
    while (room < lines.size() - list->dates - 1 && lines[lines.size() - 1 - room].empty()) ++room;
    std::size_t at = list->dates;
    for (std::size_t i = fetchedList ? fetchedList->first : 0; listsAll && fetchedList && i < fetchedList->dates; ++i) {
      const std::string_view table = fetchedHeader[i];
      if (std::find(lines.begin() + static_cast<std::ptrdiff_t>(list->first),
                    lines.begin() + static_cast<std::ptrdiff_t>(at),
                    table) != lines.begin() + static_cast<std::ptrdiff_t>(at))
        continue;
      if (room == 0) break;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::string(table));
      ends.insert(ends.begin() + static_cast<std::ptrdiff_t>(at), existing.lineEnd);
      lines.pop_back();
      ends.pop_back();
      --room;
      ++at;
    }
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    text += ends[i];
  }
  return text;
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
  std::string added;
  std::vector<Date> changed;
  std::vector<Date> missing;
  std::vector<Date> addedDays;
  for (const auto& [date, line] : DataLines(fetched.text)) {
    if (date > existing.last) {
      added += line;
      added += existing.lineEnd;
      addedDays.push_back(date);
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
  if (addedDays.empty()) {
    outcome.summary = UpToDate(target, existing.last);
    return;
  }
  outcome.text = UpdatedHeader(existing, fetched, addedDays.back(), existing.days.size() + addedDays.size()) +
                 existing.text.substr(existing.dataStart) + added;
  outcome.summary = "added " + CountOf(addedDays.size(), "date") + " (" + IsoText(addedDays.front()) + " to " +
                    IsoText(addedDays.back()) + ") to " + QuotedName(target);
}

// Refuses to bring the file `target`, read as `existing`, up to date from
// `source` when its header names other sources.
void RefuseOtherSource(const std::string& target, const ExistingFile& existing, const DataSource& source) {
  const std::vector<const DataSource*> sources = SourcesOfHeader(existing.header);
  if (sources.empty() || std::find(sources.begin(), sources.end(), &source) != sources.end()) return;
  std::vector<std::string_view> names;
  for (const DataSource* named : sources) names.push_back(named->Name());
  throw IoError(QuotedName(target) + " holds the yields of " + ListText(names, " and ") + ", not of " +
                std::string(source.Name()) + "; give --force to build it anew from " + std::string(source.Name()));
}

}  // namespace

FetchOutcome FetchTermData(const FetchRequest& request, const FetchWatch& watch) {
  const DataSource& source = *request.source;
  std::optional<ExistingFile> existing;
  if (request.update) {
    if (!Writable(request.target))
      throw IoError(QuotedName(request.target) + " is read-only; give --force to replace it");
    existing = ReadExisting(request.target);
    RefuseOtherSource(request.target, *existing, source);
  }

  std::optional<Date> firstDay = request.from;
  if (existing && (!firstDay || existing->last > *firstDay)) firstDay = existing->last;
  const std::vector<TableToFetch> tables = source.Tables(firstDay, ThisYear());
  const std::vector<ImportSource> sources =
      DownloadTables(source, tables, existing ? existing->series : std::vector<std::size_t>{}, watch);
  FetchOutcome outcome;
  if (existing && sources.empty()) {  // tables without a day
    outcome.summary = UpToDate(request.target, existing->last);
    return outcome;
  }
  TermDataImport fetched;
  try {
    fetched = ImportTables(sources, {request.from, std::nullopt});
  } catch (ImportError& error) {
    throw ImportError("the tables from " + QuotedName(source.Address()) + " cannot be imported: " + error.what());
  }
  if (fetched.valued == 0) throw ImportError("the source gave no value");
  outcome.notes = fetched.notes;
  if (existing) {
    Update(request.target, *existing, fetched, outcome);
    return outcome;
  }
  outcome.summary = fetched.Summary(request.target);
  outcome.text = std::move(fetched.text);
  return outcome;
}
