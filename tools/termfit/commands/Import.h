#pragma once
// termfit import: builds a term data file from tables downloaded from FRED.
//
// Each SOURCE is a FRED table: a header line whose first column is DATE or
// observation_date and whose other columns are Treasury series (DGS1MO,
// DGS3MO, DGS6MO, DGS1, DGS2, DGS3, DGS5, DGS7, DGS10, DGS20, DGS30), then one
// line per date, tab or comma separated (the separator of the header line),
// "." or nothing for a missing value. The sources are combined by date.
#include <ostream>
#include <string>
#include <vector>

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
