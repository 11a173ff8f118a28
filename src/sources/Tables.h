#pragma once
// The making of a term data file from tables of the sources (DataSource.h):
// each table read into rows by its source's reading of its header and
// fields, the tables combined by date, a conflict between two of them
// refused, and the file written: the header naming the sources and the
// series each table gave, then a line a date (TermDataText.h).
//
// A table is a header line (its first field the date column, then one per
// series or term), then one line per date, tab or comma separated (the
// separator of the header line), in any order of dates; empty lines are
// passed over.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/Date.h"
#include "platform/Errors.h"

class DataSource;

// A table or a combination of tables that cannot be imported: the message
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
  std::size_t valued = 0;  // of the dates, those with a value
  Date first;
  Date last;
  std::vector<std::string> notes;

  // The summary line of the file written as `target`: 'wrote 3 dates
  // (2001-11-09 to 2001-11-13) to "out.txt"'.
  std::string Summary(const std::string& target) const;
};

// Where a piece of the text of a file goes as it is made.
using PutText = std::function<void(std::string_view piece)>;

// Tables read and checked, ready to be written as a term data file.
class TableImport {
 public:
  // Reads `sources` and keeps the rows of their dates within `span` and
  // within the years termfit reaches, so that the file can be read back;
  // the others are counted in a note. Throws ImportError for a table that
  // cannot be read, a conflict between two of them and when no date is
  // kept, and the errors of LineReader when a file cannot be read.
  TableImport(const std::vector<ImportSource>& sources, const DateSpan& span);
  ~TableImport();
  TableImport(const TableImport&) = delete;
  TableImport& operator=(const TableImport&) = delete;

  // The import without its text: the dates and the notes.
  TermDataImport Imported() const;

  // Puts the term data file piece by piece, never held whole: the header,
  // then a line a date, some at a time.
  void Put(const PutText& put) const;

 private:
  struct Read;
  std::unique_ptr<Read> read_;
};

// The one making of a term data file from tables, of `termfit import` and
// `termfit fetch`: TableImport of `sources` and `span`, its text held
// whole.
TermDataImport ImportTables(const std::vector<ImportSource>& sources, const DateSpan& span);

// The line of the header that gives the span of the dates and their count:
// "Dates 2001-11-09 to 2001-11-13, 3 lines.".
std::string DatesLine(const std::string& first, const std::string& last, std::size_t count);

// The sources that the header lines `lines` of a term data file name as
// TableImport writes them: the one of a file made from its tables alone,
// those of a file of several; none for a header of another making.
std::vector<const DataSource*> SourcesOfHeader(const std::vector<std::string_view>& lines);
