// `termfit import`: reading FRED tables and writing them as a term data file.
#include "Import.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <map>
#include <string_view>

#include "CommandLine.h"
#include "Days.h"
#include "FileOutput.h"
#include "termdata/TextFile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view usageText =
    "usage: termfit import --out FILE [--force] [--from YYYY-MM-DD] [--to YYYY-MM-DD] SOURCE...";

constexpr std::string_view helpText =
    "\n"
    "Builds a term data file from FRED tables: tab-separated multi-series tables\n"
    "and single-series CSV files (DATE or observation_date, then DGS* columns),\n"
    "combined by date.\n"
    "  --out FILE          the term data file to write\n"
    "  --force             replace FILE when it exists\n"
    "  --from YYYY-MM-DD   leave out the dates before this one\n"
    "  --to YYYY-MM-DD     leave out the dates after this one\n";

// The series of the term data file in the order of its columns. The column
// after DGS10 is an unused slot, always ND, so DGS20 and DGS30 stand one
// column further on.
constexpr std::array<std::string_view, 11> seriesNames = {"DGS1MO", "DGS3MO", "DGS6MO", "DGS1",  "DGS2", "DGS3",
                                                          "DGS5",   "DGS7",   "DGS10",  "DGS20", "DGS30"};
constexpr std::size_t firstAfterUnusedSlot = 9;  // seriesNames[9], DGS20

constexpr std::size_t headerLines = 41;

// The most digits a value may have before and after its point: more would
// not fit the 32-bit digit runs of the term data reader.
constexpr std::size_t maxDigits = 9;

// One FRED table as read from its file. A value is its text in the file, or
// empty when the file marks it missing.
struct SourceTable {
  std::string file;
  std::vector<std::size_t> series;  // the seriesNames index of each column after the date
  struct Row {
    std::string date;  // YYYY-MM-DD
    std::size_t line = 0;
    std::vector<std::string> values;
  };
  std::vector<Row> rows;
};

// The value of one series on one date and where it came from.
struct Cell {
  std::string value;  // empty: no source gave a value
  std::size_t source = 0;
  std::size_t line = 0;
};

// All dates of all sources, in ascending order, with the value of each series.
using Days = std::map<std::string, std::array<Cell, seriesNames.size()>>;

ImportError AtLine(const std::string& file, std::size_t line, const std::string& problem) {
  return ImportError("\"" + file + "\", line " + std::to_string(line) + ": " + problem);
}

// Takes the next line of a source: up to its line feed, without a carriage
// return before it. The last line needs no line feed. False at the end.
bool NextLine(LineReader& reader, std::string_view& line) {
  if (!reader.NextRaw(line)) return false;
  if (line.ends_with('\r')) line.remove_suffix(1);
  return true;
}

bool IsDigitRun(std::string_view run) {
  return !run.empty() && run.size() <= maxDigits &&
         std::all_of(run.begin(), run.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A plain decimal number: an optional "-", digits, and optionally "." and
// more digits, such as 4.06, -0.01 or 5.
bool IsPlainDecimal(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  if (!IsDigitRun(text.substr(0, point))) return false;
  return point == std::string_view::npos || IsDigitRun(text.substr(point + 1));
}

// The same text for every writing of one plain decimal number: without
// leading zeros, trailing fraction zeros or the sign of zero.
std::string DecimalKey(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  while (whole.starts_with('0')) whole.remove_prefix(1);
  while (fraction.ends_with('0')) fraction.remove_suffix(1);
  const std::string key = std::string(whole) + "." + std::string(fraction);
  return negative && key != "." ? "-" + key : key;
}

std::size_t SeriesIndex(std::string_view name) {
  return static_cast<std::size_t>(std::find(seriesNames.begin(), seriesNames.end(), name) - seriesNames.begin());
}

// Reads the header line: the date column, then the series columns.
void ParseHeader(std::string_view header, char separator, SourceTable& table) {
  const std::vector<std::string_view> fields = SplitAt(header, separator);
  if (fields[0] != "DATE" && fields[0] != "observation_date") {
    throw AtLine(table.file, 1, "not a FRED table: the first line does not begin with DATE or observation_date");
  }
  if (fields.size() == 1) throw AtLine(table.file, 1, "no series column after " + std::string(fields[0]));
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::size_t index = SeriesIndex(fields[i]);
    if (index == seriesNames.size()) throw AtLine(table.file, 1, "unknown series " + Quoted(fields[i]));
    if (std::find(table.series.begin(), table.series.end(), index) != table.series.end()) {
      throw AtLine(table.file, 1, "duplicate series " + Quoted(fields[i]));
    }
    table.series.push_back(index);
  }
}

// Reads one data line: its date and the value of each series column.
SourceTable::Row ParseRow(std::string_view line, std::size_t lineNumber, char separator, const SourceTable& table) {
  const std::vector<std::string_view> fields = SplitAt(line, separator);
  const std::size_t expected = table.series.size() + 1;
  if (fields.size() != expected) {
    throw AtLine(table.file, lineNumber,
                 std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                     " where the header has " + std::to_string(expected));
  }
  if (!ParseIsoDate(fields[0])) throw AtLine(table.file, lineNumber, "malformed date " + Quoted(fields[0]));
  SourceTable::Row row{std::string(fields[0]), lineNumber, {}};
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::string_view value = fields[i];
    if (value.empty() || value == ".") {
      row.values.emplace_back();
    } else if (IsPlainDecimal(value)) {
      row.values.emplace_back(value);
    } else {
      throw AtLine(table.file, lineNumber,
                   "malformed value " + Quoted(value) + " for " + std::string(seriesNames[table.series[i - 1]]));
    }
  }
  return row;
}

// Reads and checks one source file. The separator is a tab when the header
// line holds one, otherwise a comma. Empty lines are passed over.
SourceTable ParseTable(const std::string& file) {
  LineReader reader(file, false);
  std::string_view header;
  NextLine(reader, header);
  if (header.starts_with("\xEF\xBB\xBF")) header.remove_prefix(3);  // a UTF-8 byte order mark

  SourceTable table{file, {}, {}};
  const char separator = header.find('\t') != std::string_view::npos ? '\t' : ',';
  ParseHeader(header, separator, table);

  std::map<std::string, std::size_t> lineOfDate;
  std::string_view line;
  for (std::size_t lineNumber = 2; NextLine(reader, line); ++lineNumber) {
    if (line.empty()) continue;
    SourceTable::Row row = ParseRow(line, lineNumber, separator, table);
    const auto [seen, isNew] = lineOfDate.emplace(row.date, lineNumber);
    if (!isNew) {
      throw AtLine(file, lineNumber,
                   "duplicate date " + row.date + " (also on line " + std::to_string(seen->second) + ")");
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

// Combines the tables by date. A value fills a series that the tables before
// lacked on that date; two different values of one series are refused.
Days Combine(const std::vector<SourceTable>& tables) {
  Days days;
  for (std::size_t source = 0; source < tables.size(); ++source) {
    const SourceTable& table = tables[source];
    for (const SourceTable::Row& row : table.rows) {
      auto& cells = days[row.date];
      for (std::size_t i = 0; i < row.values.size(); ++i) {
        const std::string& value = row.values[i];
        if (value.empty()) continue;
        Cell& cell = cells[table.series[i]];
        if (cell.value.empty()) {
          cell = Cell{value, source, row.line};
        } else if (DecimalKey(cell.value) != DecimalKey(value)) {
          throw ImportError("conflicting values for " + std::string(seriesNames[table.series[i]]) + " on " + row.date +
                            ": " + Quoted(cell.value) + " in \"" + tables[cell.source].file + "\", line " +
                            std::to_string(cell.line) + ", and " + Quoted(value) + " in \"" + table.file + "\", line " +
                            std::to_string(row.line));
        }
      }
    }
  }
  return days;
}

// The 41 header lines: what the file is, the sources and their series, the
// span of dates and the layout, padded with empty lines.
std::vector<std::string> HeaderLines(const std::vector<SourceTable>& tables, const std::string& first,
                                     const std::string& last, std::size_t count) {
  std::vector<std::string> lines = {
      "Daily yields on U.S. Treasury securities at constant maturity, percent per annum.",
      "Source: Board of Governors of the Federal Reserve System, release H.15 Selected",
      "Interest Rates, as distributed by FRED (Federal Reserve Bank of St. Louis).",
      "Made by termfit import from these FRED tables, with the series each gave:",
  };
  const std::vector<std::string> after = {
      "Dates " + first + " to " + last + ", " + std::to_string(count) + " lines.",
      "",
      "Layout of every line after this 41-line header:",
      "  characters 1-9    date key YYYYMM.DD",
      "  characters 10-12  blanks",
      "  from character 13 twelve blank-separated columns, the series",
      "     DGS1MO (1-month), DGS3MO, DGS6MO, DGS1, DGS2, DGS3, DGS5, DGS7, DGS10,",
      "     an unused slot (always ND), DGS20, DGS30",
      "  Values in percent as written in the tables; ND marks a day or a maturity",
      "  without a quote (holidays, series gaps).",
  };
  const std::size_t room = headerLines - lines.size() - after.size();
  const std::size_t listed = tables.size() <= room ? tables.size() : room - 1;
  for (std::size_t t = 0; t < listed; ++t) {
    std::string line = "  " + Quoted(tables[t].file, std::string::npos) + ":";
    for (const std::size_t series : tables[t].series) {
      line += ' ';
      line += seriesNames[series];
    }
    lines.push_back(line);
  }
  if (listed < tables.size()) {
    lines.push_back("  ... and " + std::to_string(tables.size() - listed) + " more tables");
  }
  lines.insert(lines.end(), after.begin(), after.end());
  lines.resize(headerLines);
  return lines;
}

// One data line: the key YYYYMM.DD, three blanks and the twelve columns.
std::string DataLine(const std::string& date, const std::array<Cell, seriesNames.size()>& cells) {
  std::string line = date.substr(0, 4) + date.substr(5, 2) + "." + date.substr(8, 2) + "  ";
  for (std::size_t i = 0; i < seriesNames.size(); ++i) {
    if (i == firstAfterUnusedSlot) line += " ND";
    line += ' ';
    line += cells[i].value.empty() ? std::string("ND") : cells[i].value;
  }
  return line + "\r\n";
}

// Checks the arguments; gives the problem, or "" when they are sound.
std::string ArgumentProblem(const ParsedArgs& parsed) {
  if (!parsed.error.empty()) return parsed.error;
  if (!parsed.Has("--out")) return "no output file (--out FILE)";
  if (parsed.operands.empty()) return "no SOURCE given";
  for (const char* option : {"--from", "--to"}) {
    if (parsed.Has(option) && !ParseIsoDate(parsed.Value(option))) {
      return std::string(option) + " " + Quoted(parsed.Value(option)) + " is not a calendar date YYYY-MM-DD";
    }
  }
  if (parsed.Has("--from") && parsed.Has("--to") && parsed.Value("--from") > parsed.Value("--to")) {
    return "--from " + parsed.Value("--from") + " is after --to " + parsed.Value("--to");
  }
  return "";
}

// The notes for standard error, one a line, when the dates written go
// beyond what the window can show: `afterSpan` of them, `firstAfter` to
// `last`, after the last day the window steps to, and `outside` of them
// outside the years termfit reaches. None when they do not.
std::vector<std::string> ReachNotes(std::size_t afterSpan, const std::string& firstAfter, const std::string& last,
                                    std::size_t outside) {
  std::vector<std::string> notes;
  if (afterSpan > 0) {
    notes.push_back(
        "note: " + std::to_string(afterSpan) + " of the dates written (" + firstAfter + " to " + last +
        ") lie after 22 November 2002, where the window's Previous and Next stop in a file whose days all lie in "
        "2002 or before; typed into its date fields they are read, and termfit fit and render reach them");
  }
  if (outside > 0) {
    notes.push_back("note: " + std::to_string(outside) +
                    " of the dates written lie outside 1962 to 2061, which neither the window nor termfit reaches");
  }
  return notes;
}

// What an import gave: the summary line for standard output and any notes
// for standard error.
struct Imported {
  std::string summary;
  std::vector<std::string> notes;
};

// The import itself, after the arguments were checked; the file written to
// standard output when it is "-".
Imported Import(const ParsedArgs& parsed, std::ostream& out) {
  const std::string target = parsed.Value("--out");
  RefuseToReplace(target, parsed.Has("--force"));

  std::vector<SourceTable> tables;
  for (const std::string& source : parsed.operands) tables.push_back(ParseTable(source));
  const Days days = Combine(tables);

  // Dates are checked YYYY-MM-DD texts, so their text order is their order in time.
  const std::string from = parsed.Value("--from");
  const std::string to = parsed.Value("--to");
  const auto begin = from.empty() ? days.begin() : days.lower_bound(from);
  const auto end = to.empty() ? days.end() : days.upper_bound(to);
  if (begin == end) {
    std::string problem = "no dates to write";
    if (!from.empty()) problem += " from " + from;
    if (!to.empty()) problem += " to " + to;
    throw ImportError(problem);
  }

  const std::size_t count = static_cast<std::size_t>(std::distance(begin, end));
  const std::string first = begin->first;
  const std::string last = std::prev(end)->first;
  std::string text;
  for (const std::string& line : HeaderLines(tables, first, last, count)) text += line + "\r\n";
  for (auto day = begin; day != end; ++day) text += DataLine(day->first, day->second);
  WriteOutput(target, text, out);

  // The window walks a file that reaches past 2002 to its last day; one
  // whose days end in 2002 only to 22 November.
  const std::string spanEnd = IsoOfCalendarDay(fixedSpanEnd);
  const bool endsIn2002 = last <= IsoOfCalendarDay(lastDayOf2002);
  std::string firstAfter;
  std::size_t afterSpan = 0;
  std::size_t outside = 0;
  for (auto day = begin; day != end; ++day) {
    if (endsIn2002 && day->first > spanEnd && afterSpan++ == 0) firstAfter = day->first;
    if (!ParseDay(day->first).value) ++outside;
  }
  return {"wrote " + std::to_string(count) + " dates (" + first + " to " + last + ") to \"" + target + "\"",
          ReachNotes(afterSpan, firstAfter, last, outside)};
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed =
      ParseArgs(args, {{"--out", true}, {"--force", false}, {"--from", true}, {"--to", true}, {"--help", false}});
  if (parsed.error.empty() && parsed.Has("--help")) {
    out << usageText << '\n' << helpText;
    return exitOk;
  }
  const std::string problem = ArgumentProblem(parsed);
  if (!problem.empty()) return ReportUsageError(err, "import", problem, usageText);
  try {
    const Imported imported = Import(parsed, out);
    // The summary stays off standard output when the file itself goes there.
    (parsed.Value("--out") == standardOutputName ? err : out) << imported.summary << '\n';
    for (const std::string& note : imported.notes) err << "termfit import: " << note << '\n';
    return exitOk;
  } catch (const PlatformError& error) {
    err << "termfit import: " << error.what() << '\n';
    return exitFailure;
  }
}
