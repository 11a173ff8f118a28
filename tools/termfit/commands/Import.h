#pragma once
// termfit import: builds a term data file from tables downloaded from FRED
// or the Treasury.
//
// Each SOURCE is a FRED table: a header line whose first column is DATE or
// observation_date and whose other columns are Treasury series (DGS1MO,
// DGS3MO, DGS6MO, DGS1, DGS2, DGS3, DGS5, DGS7, DGS10, DGS20, DGS30), then one
// line per date, tab or comma separated (the separator of the header line),
// "." or nothing for a missing value. Or it is one of the Treasury's daily
// par yield curve tables: a CSV whose first column is Date, MM/DD/YYYY, and
// whose other columns are terms ("1 Mo" ... "30 Yr", quoted or not), a
// missing value empty or N/A. The sources are combined by date.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calendar/Date.h"

#include "CommandLine.h"
#include "platform/Errors.h"

// The declaration of `termfit import`.
extern const CommandSpec importCommand;

// A source or a combination of sources that cannot be imported: the message
// names the file and line, or both files of a conflict, and the problem.
class ImportError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// A table to import: the name that the header of the term data file and
// the messages give it and, when it is held in memory, its text; without a
// text the file of that name is read.
struct ImportSource {
  std::string name;
  std::optional<std::string> text;
};

// A term data file made from tables: its text, the count of dates it holds,
// the first and the last, and the notes for standard error (each without
// the "termfit COMMAND: " before it).
struct TermDataImport {
  std::string text;
  std::size_t dates = 0;
  Date first;
  Date last;
  std::vector<std::string> notes;

  // The summary line of the file written as `target`: 'wrote 3 dates
  // (2001-11-09 to 2001-11-13) to "out.txt"'.
  std::string Summary(const std::string& target) const;
};

// The one making of a term data file from tables, of `termfit import` and
// `termfit fetch`: reads `sources` and gives the file of their dates within
// `span`. Throws ImportError for a table that cannot be read, a conflict
// between two of them and when no date lies within the span, and the
// errors of LineReader when a file cannot be read.
TermDataImport ImportTables(const std::vector<ImportSource>& sources, const DateSpan& span);

// The FRED series of the columns of a term data file, in their order:
// DGS1MO, DGS3MO, DGS6MO, DGS1, DGS2, DGS3, DGS5, DGS7, DGS10, DGS20, DGS30.
std::vector<std::string> FredSeries();

// Runs `termfit import` with the arguments after the word "import". Writes a
// one-line summary on `out` (on `err` when "--out -" sends the file itself
// to `out`) and gives exitOk when the file was written. A
// refused import (a bad source, an existing output without --force, an I/O
// error) writes "termfit import: <message>" on `err`, leaves the output as it
// was and gives exitFailure; bad arguments write the problem and the usage on
// `err` and give exitUsage. "--help" writes the usage on `out`.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same on `streams`, as the dispatcher runs it.
int RunImport(const std::vector<std::string>& args, const CommandStreams& streams);
