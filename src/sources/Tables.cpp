// Reading tables of the sources and writing them as a term data file.
#include "sources/Tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <queue>
#include <string_view>
#include <tuple>
#include <utility>

#include "calendar/Calendar.h"
#include "platform/Quoted.h"
#include "platform/Words.h"
#include "sources/DataSource.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TermDataText.h"
#include "termdata/TextFile.h"

namespace {

// The most digits a value may have before and after its point: more would
// not fit the 32-bit digit runs of the term data reader.
constexpr std::size_t maxDigits = 9;

// A plain decimal number as a table writes it, in nine bytes: all its
// digits as one number (the whole part, then the fraction) and its shape,
// which keeps the sign and the count of digits on each side of the point,
// so that leading zeros and trailing fraction zeros come back as written.
// Shape 0 is a missing value.
struct Decimal {
  std::uint64_t digits = 0;
  std::uint8_t shape = 0;
};

// The shapes: 1 + 90 * negative + 10 * (whole digits - 1) + fraction digits.
constexpr int shapesPerSign = 90;

// One table as read from its file: the rows it gives to the output, those
// of the dates within the span, in the order of the file, each with one
// value per series column (missing ones empty); its columns are those of
// its header that the layout has a column for.
// The values are packed, each its shape and, unless missing, its digits in
// groups of seven bits (the lowest first, the high bit set on all but the
// last), so that a row takes no more memory than its line.
struct SourceTable {
  std::string file;
  const ImportSource* source = nullptr;  // read again for the line of a date in a message
  const DataSource* from = nullptr;      // the source whose table it is
  TableColumns columns;
  std::vector<std::uint32_t> places;  // DatePlace of the date of each row
  std::vector<std::uint64_t> starts;  // where the values of each row begin in `packed`
  std::string packed;
  std::vector<std::uint32_t> byDate;  // the rows in date order, when the file's order is not

  std::size_t Rows() const { return places.size(); }
  Date DateOf(std::size_t row) const;
  // Appends the values of a row, one per series column.
  void AddValues(const std::vector<Decimal>& values);
  // The values of the row `row`, one per series column, into `values`.
  void Values(std::size_t row, std::vector<Decimal>& values) const;
  // The row that stands `rank`th in date order.
  std::size_t RowInDateOrder(std::size_t rank) const { return byDate.empty() ? rank : byDate[rank]; }
};

ImportError AtLine(const std::string& file, std::size_t line, const std::string& problem) {
  return ImportError(QuotedName(file) + ", line " + std::to_string(line) + ": " + problem);
}

// The lines of a source, read from its file or from the text it holds.
class SourceLines {
 public:
  explicit SourceLines(const ImportSource& source) {
    if (source.text) {
      text_.emplace(*source.text);
    } else {
      reader_.emplace(source.name, false);
    }
  }

  // Takes the next line: up to its line feed, without a carriage return
  // before it. The last line needs no line feed. False at the end.
  bool Next(std::string_view& line) {
    if (text_) return text_->Next(line);
    if (!reader_->NextRaw(line)) return false;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return true;
  }

 private:
  std::optional<LineReader> reader_;
  std::optional<TextLines> text_;  // of a text held in memory
};

// The value of the digits `run`, 1 to maxDigits of them; nothing otherwise.
std::optional<std::uint64_t> DigitRun(std::string_view run) {
  if (run.empty() || run.size() > maxDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : run) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

constexpr std::uint64_t PowerOfTen(int n) {
  std::uint64_t power = 1;
  while (n-- > 0) power *= 10;
  return power;
}

// `text` when it is a plain decimal number: an optional "-", digits, and
// optionally "." and more digits, such as 4.06, -0.01 or 5.
std::optional<Decimal> PlainDecimal(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::optional<std::uint64_t> whole = DigitRun(text.substr(0, point));
  if (!whole) return std::nullopt;
  std::uint64_t fraction = 0;
  int fractionDigits = 0;
  if (point != std::string_view::npos) {
    const std::optional<std::uint64_t> run = DigitRun(text.substr(point + 1));
    if (!run) return std::nullopt;
    fraction = *run;
    fractionDigits = static_cast<int>(text.size() - point - 1);
  }
  const int wholeDigits = static_cast<int>(std::min(point, text.size()));
  return Decimal{
      *whole * PowerOfTen(fractionDigits) + fraction,
      static_cast<std::uint8_t>(1 + (negative ? shapesPerSign : 0) + 10 * (wholeDigits - 1) + fractionDigits)};
}

// The parts of a value that is not missing.
struct DecimalParts {
  bool negative;
  std::uint64_t whole;
  int wholeDigits;
  std::uint64_t fraction;
  int fractionDigits;
};

DecimalParts PartsOf(const Decimal& value) {
  const int shape = value.shape - 1;
  const int fractionDigits = shape % 10;
  const std::uint64_t scale = PowerOfTen(fractionDigits);
  return {shape >= shapesPerSign, value.digits / scale, shape % shapesPerSign / 10 + 1, value.digits % scale,
          fractionDigits};
}

// The most bytes the text of a value takes: its digits, the point and the sign.
constexpr std::size_t decimalTextSize = 2 * maxDigits + 2;

// Writes `value` as the table wrote it into `out`, which has room for
// decimalTextSize bytes; gives the count written.
std::size_t WriteDecimal(char* out, const Decimal& value) {
  const DecimalParts parts = PartsOf(value);
  char digits[decimalTextSize];
  char* end = digits + sizeof digits;
  char* at = end;
  const auto putDigits = [&](std::uint64_t number, int count) {
    for (int i = 0; i < count; ++i, number /= 10) *--at = static_cast<char>('0' + number % 10);
  };
  putDigits(parts.fraction, parts.fractionDigits);
  if (parts.fractionDigits > 0) *--at = '.';
  putDigits(parts.whole, parts.wholeDigits);
  if (parts.negative) *--at = '-';
  std::copy(at, end, out);
  return static_cast<std::size_t>(end - at);
}

std::string DecimalText(const Decimal& value) {
  char text[decimalTextSize];
  return std::string(text, WriteDecimal(text, value));
}

// True when two values are one number however written: leading zeros,
// trailing fraction zeros and the sign of zero do not count.
bool SameNumber(const Decimal& a, const Decimal& b) {
  const auto canonical = [](const Decimal& value) {
    DecimalParts parts = PartsOf(value);
    while (parts.fractionDigits > 0 && parts.fraction % 10 == 0) {
      parts.fraction /= 10;
      --parts.fractionDigits;
    }
    const bool zero = parts.whole == 0 && parts.fraction == 0;
    return std::tuple(!zero && parts.negative, parts.whole, parts.fraction, parts.fractionDigits);
  };
  return canonical(a) == canonical(b);
}

// A place for each date of the years 1 to 9999, in date order, for the
// check that a table names each date once: 31 places a month.
std::size_t DatePlace(const Date& date) {
  return static_cast<std::size_t>(date.year * 372 + (date.month - 1) * 31 + date.day - 1);
}
constexpr std::size_t datePlaces = 10000 * 372;

Date SourceTable::DateOf(std::size_t row) const {
  const std::uint32_t place = places[row];
  return {place / 372, static_cast<int>(place % 372 / 31) + 1, static_cast<int>(place % 31) + 1};
}

void SourceTable::AddValues(const std::vector<Decimal>& values) {
  starts.push_back(packed.size());
  for (const Decimal& value : values) {
    packed += static_cast<char>(value.shape);
    if (value.shape == 0) continue;
    std::uint64_t digits = value.digits;
    for (; digits >= 0x80; digits >>= 7) packed += static_cast<char>(0x80 | (digits & 0x7F));
    packed += static_cast<char>(digits);
  }
}

void SourceTable::Values(std::size_t row, std::vector<Decimal>& values) const {
  values.resize(columns.series.size());
  const char* at = packed.data() + starts[row];
  for (Decimal& value : values) {
    value = Decimal{0, static_cast<std::uint8_t>(*at++)};
    if (value.shape == 0) continue;
    for (int shift = 0;; shift += 7) {
      const auto group = static_cast<unsigned char>(*at++);
      value.digits |= std::uint64_t{group & 0x7Fu} << shift;
      if ((group & 0x80) == 0) break;
    }
  }
}

// The source whose tables have the header `fields`: the first that takes
// it, or when none does the first of all, which refuses it.
const DataSource& SourceOfHeader(const std::vector<std::string_view>& fields) {
  for (const DataSource* source : DataSources())
    if (source->TakesHeader(fields[0])) return *source;
  return *DataSources().front();
}

// Reads the header line: the date column, then the series columns.
void ParseHeader(std::string_view header, char separator, SourceTable& table) {
  const std::vector<std::string_view> fields = SplitAt(header, separator);
  table.from = &SourceOfHeader(fields);
  const std::string problem = table.from->ReadHeader(fields, table.columns);
  if (!problem.empty()) throw AtLine(table.file, 1, problem);
}

// The date of the data line `line` of `table` as its first field writes
// it; nothing when it is malformed. `end` is where the field ends.
std::optional<Date> DateOfLine(std::string_view line, char separator, const SourceTable& table, std::size_t& end,
                               std::string_view& text) {
  end = line.find(separator);
  return table.from->ReadDate(line.substr(0, end), text);
}

// Reads one data line: its date, and the value of each series column into
// `values`.
Date ParseRow(std::string_view line, std::uint64_t lineNumber, char separator, const SourceTable& table,
              std::vector<Decimal>& values) {
  const std::size_t fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1;
  const TableColumns& columns = table.columns;
  const std::size_t expected = columns.fields.size() + 1;
  if (fields != expected) {
    throw AtLine(table.file, lineNumber,
                 CountOf(fields, "field") + " where the header has " + std::to_string(expected));
  }
  std::size_t end = 0;
  std::string_view date;
  const std::optional<Date> calendarDate = DateOfLine(line, separator, table, end, date);
  if (!calendarDate) throw AtLine(table.file, lineNumber, "malformed date " + Quoted(date));
  values.assign(columns.series.size(), Decimal{});
  for (std::size_t field = 0; field < columns.fields.size(); ++field) {
    const std::size_t start = end + 1;
    end = line.find(separator, start);
    if (columns.fields[field] == leftOut) continue;
    const std::optional<std::string_view> value =
        table.from->ReadValue(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (!value) continue;
    const std::optional<Decimal> plain = PlainDecimal(*value);
    if (!plain) {
      throw AtLine(table.file, lineNumber,
                   "malformed value " + Quoted(*value) + " for " + table.from->ColumnInMessage(columns.names[field]));
    }
    values[columns.fields[field]] = *plain;
  }
  return *calendarDate;
}

// The separator of a table whose header is `header`: a tab when it holds
// one, otherwise a comma.
char SeparatorOf(std::string_view header) { return header.find('\t') != std::string_view::npos ? '\t' : ','; }

// The number of the first line of `table`, read again as ParseTable has
// read it, that gives `date`; 0 when none does. For messages: the rows hold
// no line numbers.
std::uint64_t LineOfDate(const SourceTable& table, const Date& date) {
  SourceLines reader(*table.source);
  std::string_view line;
  if (!reader.Next(line)) return 0;
  const char separator = SeparatorOf(line);
  std::size_t end = 0;
  std::string_view text;
  for (std::uint64_t lineNumber = 2; reader.Next(line); ++lineNumber)
    if (!line.empty() && DateOfLine(line, separator, table, end, text) == date) return lineNumber;
  return 0;
}

// Reads and checks one source, keeping the rows of the dates within `span`.
// The separator is a tab when the header line holds one, otherwise a comma.
// Empty lines are passed over. `seen` has a place for each date
// (DatePlace), all false, and is left so.
SourceTable ParseTable(const ImportSource& source, const DateSpan& span, std::vector<bool>& seen) {
  const std::string& file = source.name;
  SourceLines reader(source);
  std::string_view header;
  reader.Next(header);
  if (header.starts_with("\xEF\xBB\xBF")) header.remove_prefix(3);  // a UTF-8 byte order mark

  SourceTable table;
  table.file = file;
  table.source = &source;
  const char separator = SeparatorOf(header);
  ParseHeader(header, separator, table);

  struct Forget {  // leaves `seen` as it was found, also when a line is refused
    std::vector<bool>& seen;
    ~Forget() { std::fill(seen.begin(), seen.end(), false); }
  } forget{seen};
  bool inOrder = true;
  std::string_view line;
  std::vector<Decimal> values;
  for (std::uint64_t lineNumber = 2; reader.Next(line); ++lineNumber) {
    if (line.empty()) continue;
    const Date date = ParseRow(line, lineNumber, separator, table, values);
    const std::size_t place = DatePlace(date);
    if (seen[place]) {
      throw AtLine(
          file, lineNumber,
          "duplicate date " + IsoText(date) + " (also on line " + std::to_string(LineOfDate(table, date)) + ")");
    }
    seen[place] = true;
    if (!span.Holds(date)) continue;
    inOrder = inOrder && (table.Rows() == 0 || table.places.back() < place);
    table.places.push_back(static_cast<std::uint32_t>(place));
    table.AddValues(values);
  }
  if (!inOrder) {
    table.byDate.resize(table.Rows());
    for (std::size_t row = 0; row < table.Rows(); ++row) table.byDate[row] = static_cast<std::uint32_t>(row);
    std::sort(table.byDate.begin(), table.byDate.end(),
              [&](std::uint32_t a, std::uint32_t b) { return table.places[a] < table.places[b]; });
  }
  return table;
}

// The dates of all tables in ascending order, each with the value of each
// series: a value fills a series that the tables before lacked on that
// date. Walked by merging the tables, each in its date order.
class CombinedDays {
 public:
  explicit CombinedDays(const std::vector<SourceTable>& tables) : tables_(tables), ranks_(tables.size(), 0) {
    for (std::size_t t = 0; t < tables.size(); ++t)
      if (tables[t].Rows() > 0) next_.push({DateAtRank(t), t});
  }

  // One date and what the tables give for it.
  struct Day {
    Date date;
    std::array<Decimal, seriesNames.size()> values{};
    std::array<std::size_t, seriesNames.size()> source{};  // the table of each value
  };

  // The next date; false after the last. A value that differs from the one
  // an earlier table gave the same series on that date is put to
  // `conflict` (table, row, column, value), first in the order of the
  // tables, their rows and their columns.
  template <class Conflict>
  bool Next(Day& day, const Conflict& conflict) {
    if (next_.empty()) return false;
    day.date = next_.top().first;
    day.values.fill(Decimal{});
    while (!next_.empty() && next_.top().first == day.date) {
      const std::size_t t = next_.top().second;
      next_.pop();
      const SourceTable& table = tables_[t];
      const std::size_t row = table.RowInDateOrder(ranks_[t]);
      table.Values(row, values_);
      for (std::size_t column = 0; column < table.columns.series.size(); ++column) {
        const Decimal value = values_[column];
        if (value.shape == 0) continue;
        const std::size_t series = table.columns.series[column];
        if (day.values[series].shape == 0) {
          day.values[series] = value;
          day.source[series] = t;
        } else if (!SameNumber(day.values[series], value)) {
          conflict(day, series, t, row, column, value);
        }
      }
      if (++ranks_[t] < table.Rows()) next_.push({DateAtRank(t), t});
    }
    return true;
  }

 private:
  Date DateAtRank(std::size_t t) const { return tables_[t].DateOf(tables_[t].RowInDateOrder(ranks_[t])); }

  const std::vector<SourceTable>& tables_;
  std::vector<Decimal> values_;     // of the row at hand
  std::vector<std::size_t> ranks_;  // of each table, the rank in date order of its next row
  // The next date of each table not yet at its end, the earliest date and
  // the first table on top.
  std::priority_queue<std::pair<Date, std::size_t>, std::vector<std::pair<Date, std::size_t>>, std::greater<>> next_;
};

// The first header lines: where the yields come from, by the sources of
// `tables`: the credit of their source when they have one, else those of
// each of their sources in the order of DataSources.
std::vector<std::string> SourceLinesOf(const std::vector<SourceTable>& tables) {
  std::vector<const DataSource*> sources;
  for (const DataSource* source : DataSources())
    if (std::any_of(tables.begin(), tables.end(), [&](const SourceTable& t) { return t.from == source; }))
      sources.push_back(source);
  std::vector<std::string> lines = {
      "Daily yields on U.S. Treasury securities at constant maturity, percent per annum."};
  if (sources.size() == 1) {
    for (const std::string_view line : sources[0]->CreditLines()) lines.emplace_back(line);
    lines.push_back("Made by termfit import from these " + std::string(sources[0]->TablesName()) +
                    " tables, with the series each gave:");
    return lines;
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const bool last = i + 1 == sources.size();
    lines.push_back((i == 0 ? "Sources: " : "") + std::string(sources[i]->Credit()) +
                    (last                      ? "."
                     : i + 2 == sources.size() ? ", and"
                                               : ","));
  }
  lines.push_back("Made by termfit import from these tables, with the series each gave:");
  return lines;
}

}  // namespace

std::string DatesLine(const std::string& first, const std::string& last, std::size_t count) {
  return "Dates " + first + " to " + last + ", " + CountOf(count, "line") + ".";
}

std::vector<const DataSource*> SourcesOfHeader(const std::vector<std::string_view>& lines) {
  for (const DataSource* source : DataSources()) {
    const std::array<std::string_view, 2> credit = source->CreditLines();
    if (lines.size() >= 3 && lines[1] == credit[0] && lines[2] == credit[1]) return {source};
  }
  std::vector<const DataSource*> sources;
  if (lines.size() < 2 || !lines[1].starts_with("Sources: ")) return sources;
  std::string credits;
  for (std::size_t i = 1; i < lines.size() && !lines[i].starts_with("Made by "); ++i)
    credits += std::string(lines[i]) + " ";
  for (const DataSource* source : DataSources())
    if (credits.find(source->Credit()) != std::string::npos) sources.push_back(source);
  return sources;
}

namespace {

// The header lines, headerLines (41) at most: what the file is, the sources
// and their series, the span of dates and the layout.
std::vector<std::string> HeaderLines(const std::vector<SourceTable>& tables, const std::string& first,
                                     const std::string& last, std::size_t count) {
  std::vector<std::string> lines = SourceLinesOf(tables);
  const std::vector<std::string> after = {
      DatesLine(first, last, count),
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
    std::string line = "  " + QuotedName(tables[t].file) + ":";
    for (const std::size_t series : tables[t].columns.series) {
      line += ' ';
      line += seriesNames[series];
    }
    lines.push_back(line);
  }
  if (listed < tables.size()) {
    lines.push_back("  ... and " + CountOf(tables.size() - listed, "more table"));
  }
  lines.insert(lines.end(), after.begin(), after.end());
  return lines;
}

// Appends the data line of `day`.
void AppendDay(std::string& text, const CombinedDays::Day& day) {
  std::array<std::array<char, decimalTextSize>, seriesNames.size()> texts;  // of each value
  DataColumns columns{};
  for (std::size_t i = 0; i < seriesNames.size(); ++i) {
    if (day.values[i].shape == 0) continue;
    const std::size_t size = WriteDecimal(texts[i].data(), day.values[i]);
    columns[i < unusedColumn ? i : i + 1] = std::string_view(texts[i].data(), size);
  }
  AppendDataLine(text, KeyText(day.date), columns);
}

// The notes for standard error, one a line, when the dates written go
// beyond what the window can show: `afterSpan` of them, `firstAfter` to
// `last`, after the last day the window steps to. None when they do not.
std::vector<std::string> ReachNotes(std::size_t afterSpan, const std::string& firstAfter, const std::string& last) {
  std::vector<std::string> notes;
  if (afterSpan > 0) {
    notes.push_back(
        "note: " + std::to_string(afterSpan) + " of the dates written (" + firstAfter + " to " + last + ") " +
        (afterSpan == 1 ? "lies" : "lie") +
        " after 22 November 2002, where the window's Previous and Next stop in a file whose days all lie in "
        "2002 or before; typed into its date fields they are read, and termfit fit and render reach them");
  }
  return notes;
}

// The notes for standard error on the terms of tables that the layout has
// no column for, one a source, naming them once each; none when there are
// none.
std::vector<std::string> LeftOutNotes(const std::vector<SourceTable>& tables) {
  std::vector<std::string> notes;
  for (const DataSource* source : DataSources()) {
    std::vector<std::string> names;
    for (const SourceTable& table : tables)
      if (table.from == source)
        for (const std::string& name : table.columns.leftOut)
          if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    if (names.empty()) continue;
    std::string note = "note: left out " + std::string(source->Publisher()) + "'s ";
    note += names.size() == 1 ? "term " : "terms ";
    for (std::size_t i = 0; i < names.size(); ++i) note += (i == 0 ? "" : ", ") + Quoted(names[i]);
    notes.push_back(note + ", which the term data layout has no column for");
  }
  return notes;
}

// Of the conflicts between the values `tables` give one series on one date,
// the message of the first in the order of the tables, their lines and
// their columns.
class FirstConflict {
 public:
  explicit FirstConflict(const std::vector<SourceTable>& tables) : tables_(tables) {}

  // Takes a conflict as CombinedDays::Next puts it: the value `value` of
  // the column `column` of the row `row` of the table `t` differs from the
  // one `day` holds for `series`.
  void Take(const CombinedDays::Day& day, std::size_t series, std::size_t t, std::size_t row, std::size_t column,
            const Decimal& value) {
    // A table's rows stand in the order of its lines.
    if (first_ && std::tie(first_->table, first_->row, first_->column) <= std::tie(t, row, column)) return;
    first_ = Conflict{t, row, column, day.date, series, day.source[series], day.values[series], value};
  }

  // Throws ImportError with the first conflict's message, if there was one.
  void Throw() const {
    if (!first_) return;
    const Conflict& c = *first_;
    const SourceTable& earlier = tables_[c.earlierTable];
    const SourceTable& later = tables_[c.table];
    throw ImportError("conflicting values for " + std::string(seriesNames[c.series]) + " on " + IsoText(c.date) + ": " +
                      Quoted(DecimalText(c.earlierValue)) + " in " + QuotedName(earlier.file) + ", line " +
                      std::to_string(LineOfDate(earlier, c.date)) + ", and " + Quoted(DecimalText(c.value)) + " in " +
                      QuotedName(later.file) + ", line " + std::to_string(LineOfDate(later, c.date)));
  }

 private:
  struct Conflict {
    std::size_t table, row, column;
    Date date;
    std::size_t series;
    std::size_t earlierTable;
    Decimal earlierValue;
    Decimal value;
  };
  const std::vector<SourceTable>& tables_;
  std::optional<Conflict> first_;
};

// What the dates to write are: their count, the first and the last, and
// those that go beyond what the window can show (ReachNotes).
struct DatesSurvey {
  std::size_t count = 0;
  Date first;
  Date last;
  std::size_t afterSpan = 0;  // after the last day the window steps to
  Date firstAfter;
  std::size_t leftOut = 0;  // outside the years termfit reaches, left out
  std::size_t valued = 0;   // with a value
};

// True when `date` lies outside the years termfit reaches.
bool OutsideCalendar(const Date& date) { return date.year < firstCalendarYear || date.year > lastCalendarYear; }

// A first walk over the dates of `tables`, which hold those within `span`:
// their survey, those outside the years termfit reaches left out. Throws
// ImportError for the first conflict of any date, and when no date is left
// (naming the span).
DatesSurvey SurveyDates(const std::vector<SourceTable>& tables, const DateSpan& span) {
  const Date spanEnd = DateOfCalendarDay(fixedSpanEnd);
  DatesSurvey survey;
  FirstConflict conflict(tables);
  const auto take = [&conflict](const CombinedDays::Day& at, std::size_t series, std::size_t t, std::size_t row,
                                std::size_t column,
                                const Decimal& value) { conflict.Take(at, series, t, row, column, value); };
  CombinedDays::Day day;
  for (CombinedDays walk(tables); walk.Next(day, take);) {
    if (OutsideCalendar(day.date)) {
      ++survey.leftOut;
      continue;
    }
    if (survey.count++ == 0) survey.first = day.date;
    survey.last = day.date;
    if (day.date > spanEnd && survey.afterSpan++ == 0) survey.firstAfter = day.date;
    if (std::any_of(day.values.begin(), day.values.end(), [](const Decimal& v) { return v.shape != 0; }))
      ++survey.valued;
  }
  conflict.Throw();
  if (survey.count == 0) {
    std::string problem = "no dates to write";
    if (span.from) problem += " from " + IsoText(*span.from);
    if (span.to) problem += " to " + IsoText(*span.to);
    throw ImportError(problem);
  }
  // The window walks a file that reaches past 2002 to its last day, and
  // only one whose days end in 2002 to 22 November.
  if (survey.last > DateOfCalendarDay(lastDayOf2002)) survey.afterSpan = 0;
  return survey;
}

// The term data file of the dates of `tables`, surveyed as `survey`, put
// piece by piece: the header, then a line a date, some at a time.
void PutTermData(const std::vector<SourceTable>& tables, const DatesSurvey& survey, const PutText& put) {
  std::string text;
  AppendHeader(text, HeaderLines(tables, IsoText(survey.first), IsoText(survey.last), survey.count));
  constexpr std::size_t pieceSize = 64 * 1024;
  const auto ignore = [](const CombinedDays::Day&, std::size_t, std::size_t, std::size_t, std::size_t, const Decimal&) {
  };
  CombinedDays::Day day;
  for (CombinedDays walk(tables); walk.Next(day, ignore);) {
    if (OutsideCalendar(day.date)) continue;
    AppendDay(text, day);
    if (text.size() >= pieceSize) {
      put(text);
      text.clear();
    }
  }
  put(text);
}

}  // namespace

// The tables of the sources within the span, read and checked, and the
// survey of their dates.
struct TableImport::Read {
  std::vector<SourceTable> tables;
  DatesSurvey survey;
};

TableImport::TableImport(const std::vector<ImportSource>& sources, const DateSpan& span)
    : read_(std::make_unique<Read>()) {
  std::vector<bool> seen(datePlaces);
  for (const ImportSource& source : sources) read_->tables.push_back(ParseTable(source, span, seen));
  read_->survey = SurveyDates(read_->tables, span);
}

TableImport::~TableImport() = default;

TermDataImport TableImport::Imported() const {
  const DatesSurvey& survey = read_->survey;
  TermDataImport imported{"", survey.count, survey.valued, survey.first, survey.last, LeftOutNotes(read_->tables)};
  const std::vector<std::string> reach =
      ReachNotes(survey.afterSpan, survey.afterSpan > 0 ? IsoText(survey.firstAfter) : "", IsoText(survey.last));
  imported.notes.insert(imported.notes.end(), reach.begin(), reach.end());
  // The file would hold a line that its next reading could not place.
  if (survey.leftOut > 0)
    imported.notes.push_back(CountOf(survey.leftOut, "date") + " at the source " +
                             (survey.leftOut == 1 ? "lies" : "lie") + " outside " + std::to_string(firstCalendarYear) +
                             " to " + std::to_string(lastCalendarYear) +
                             ", which neither the window nor termfit reaches; " +
                             (survey.leftOut == 1 ? "it is" : "they are") + " left out");
  return imported;
}

void TableImport::Put(const PutText& put) const { PutTermData(read_->tables, read_->survey, put); }

std::string TermDataImport::Summary(const std::string& target) const {
  return "wrote " + CountOf(dates, "date") + " (" + IsoText(first) + " to " + IsoText(last) + ") to " +
         QuotedName(target);
}

TermDataImport ImportTables(const std::vector<ImportSource>& sources, const DateSpan& span) {
  const TableImport read(sources, span);
  TermDataImport imported = read.Imported();
  read.Put([&](std::string_view piece) { imported.text += piece; });
  return imported;
}
