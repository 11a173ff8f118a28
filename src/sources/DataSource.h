#pragma once
// The sources of daily Treasury yields that a term data file is made from,
// each one object: its name, the tables it publishes for a span of days
// and where to download them, how an answer becomes a table, and how a
// table's header and fields are read. What is common to all tables (the
// fields, the numbers, combining tables by date, writing the file) is in
// Tables.h; adding a source is one DataSource and its entry in DataSources
// (Sources.cpp).
#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/Date.h"

// The series of the term data file in the order of its columns, the unused
// slot (unusedColumn, always noQuote) left out: the H.15 series by FRED's
// names. DGS20 and DGS30 stand one column after their index.
inline constexpr std::array<std::string_view, 11> seriesNames = {"DGS1MO", "DGS3MO", "DGS6MO", "DGS1",  "DGS2", "DGS3",
                                                                 "DGS5",   "DGS7",   "DGS10",  "DGS20", "DGS30"};

// The seriesNames index of the term of `months` months, or
// seriesNames.size() for a term that the layout has no column for.
std::size_t SeriesOfMonths(int months);

// The place in TableColumns::fields of a field that has no column.
inline constexpr std::size_t leftOut = std::numeric_limits<std::size_t>::max();

// What the header of a table gives: the columns it has a series for and
// what each field after the date is.
struct TableColumns {
  std::vector<std::size_t> series;   // the seriesNames index of each column
  std::vector<std::size_t> fields;   // of each field after the date, its column, or leftOut
  std::vector<std::string> names;    // of each field after the date, its name in the header
  std::vector<std::string> leftOut;  // the names of the terms that the layout has no column for
};

// One table to download: what messages call it, its address, the name the
// term data file's header gives it and the texts that no message may show
// (a key in the address).
struct TableToFetch {
  std::string label;  // "DGS10", "2018"
  std::string url;
  std::string name;  // "DGS10.csv", "2018.csv"
  std::vector<std::string> secrets;
};

// What a source makes of a downloaded answer: its table, or nothing when it
// is a table without a day yet (left out), or the problem that refuses it.
struct AnswerTable {
  std::optional<std::string> table;
  std::string problem;  // after 'the answer for DGS10 from "host" '; empty when taken
};

// The texts by which the help of import and fetch describes a source.
struct SourceHelp {
  std::string_view option;           // of --source: "fred (the H.15 series as FRED gives them)"
  std::string_view tables;           // of import: "FRED tables: ... DGS* columns)"
  std::string_view downloads;        // of fetch: "FRED (the eleven series DGS1MO to DGS30)"
  std::string_view addressVariable;  // the variable that replaces its address: "TERMFIT_FRED_URL"
  std::string_view addressExample;   // "a series is fetched from TERMFIT_FRED_URL?id=DGS10"
  std::string_view moreEnvironment;  // what else it reads, or "": "with FRED_API_KEY set ..."
};

// A source of tables. Every member is const: a source holds no state.
class DataSource {
 public:
  virtual ~DataSource() = default;

  // The name --source gives it: "fred".
  virtual std::string_view Name() const = 0;
  // Its tables in a phrase: "FRED" for "these FRED tables".
  virtual std::string_view TablesName() const = 0;
  // Who publishes the terms of its tables, for a note: "the Treasury".
  virtual std::string_view Publisher() const = 0;
  virtual SourceHelp Help() const = 0;

  // The two lines after the first of the header of a term data file made
  // from its tables alone, saying where the yields come from.
  virtual std::array<std::string_view, 2> CreditLines() const = 0;
  // The same in a phrase, for a file made from the tables of several
  // sources: "release H.15 of the Federal Reserve Board as distributed by FRED".
  virtual std::string_view Credit() const = 0;

  // True when a table whose header's first field is `firstField` is one of
  // this source's.
  virtual bool TakesHeader(std::string_view firstField) const = 0;
  // Reads the fields of a header line (the date column first) into
  // `columns`; gives the problem when it cannot ("unknown series
  // \"DGS11\""), or "".
  virtual std::string ReadHeader(const std::vector<std::string_view>& fields, TableColumns& columns) const = 0;
  // The date of a row's first field `field`, and in `text` that field as a
  // message quotes it; nothing when it is no date.
  virtual std::optional<Date> ReadDate(std::string_view field, std::string_view& text) const = 0;
  // The number text of a value field `field`; nothing when it stands for a
  // missing value.
  virtual std::optional<std::string_view> ReadValue(std::string_view field) const = 0;
  // The column of the header name `name` as a message names it.
  virtual std::string ColumnInMessage(std::string_view name) const = 0;

  // The tables that hold the days from `firstDay` on (all when nothing), in
  // the order of the file's header, as of the year `thisYear`. Throws
  // ImportError (Tables.h) when the source has none of them yet.
  virtual std::vector<TableToFetch> Tables(const std::optional<Date>& firstDay, int thisYear) const = 0;
  // The address its tables are asked from, as messages name it (no key in it).
  virtual std::string Address() const = 0;
  // The table of the answer `body` to the download of `table`, for a file
  // whose columns of the series `fileSeries` (seriesNames indexes) hold
  // values: a source whose table holds many series refuses one that lacks
  // any of them, or one that every table of its own has.
  virtual AnswerTable ReadAnswer(const TableToFetch& table, std::string body,
                                 const std::vector<std::size_t>& fileSeries) const = 0;
};

// Every source, the one that fetch asks by default and whose refusal a
// table that no source takes gets first.
const std::vector<const DataSource*>& DataSources();

// The source named `name`; nullptr when there is none.
const DataSource* SourceNamed(std::string_view name);

// The texts that `part` gives of the sources, in the order of DataSources,
// one after the other with ", " between them and `last` before the last:
// EachSource(name, " or ") is "fred or treasury". Empty parts are left out.
std::string EachSource(const std::function<std::string_view(const DataSource&)>& part, std::string_view last);

// The value of the environment variable `name`; nothing when it is unset or empty.
std::optional<std::string> Environment(const char* name);

// The address that the environment variable `name` gives in place of a
// source's own, without the slashes at its end; nothing when it is unset or
// empty.
std::optional<std::string> MirrorAddress(const char* name);

// The series of `columns` that `wanted` (seriesNames indexes) has and
// `columns` lacks, in the order of `wanted`.
std::vector<std::size_t> LackedSeries(const TableColumns& columns, const std::vector<std::size_t>& wanted);

// `field` without the double quotes around it, when it has them.
std::string_view Unquoted(std::string_view field);

// The first line of `text`, without its line end and a UTF-8 byte order mark.
std::string_view FirstLine(std::string_view text);

// True when `text` holds a line after its first with more than line ends.
bool HasRows(std::string_view text);
