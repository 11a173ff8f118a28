#pragma once
// Downloading the tables of a source (DataSource.h) and making them a term
// data file exactly as ImportTables makes the same tables, or bringing an
// existing term data file up to date with them.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/Date.h"
#include "sources/DataSource.h"

// What a fetch is asked to do.
struct FetchRequest {
  std::string target;   // the term data file, as messages name it
  bool update = false;  // bring the existing file `target` up to date, rather than write it anew
  const DataSource* source = nullptr;
  std::optional<Date> from;  // leave out the days before it
};

// What a fetch comes to.
struct FetchOutcome {
  std::optional<std::string> text;  // the file to write whole; nothing when it is up to date
  std::vector<std::string> notes;   // for standard error, a line each, without "termfit fetch: "
  std::string summary;              // the line that says what was written
};

// Called as a table comes, with its label and the bytes received so far.
using FetchProgress = std::function<void(const std::string& label, std::size_t bytes)>;

// Downloads the tables of `request.source` and makes them the term data
// file, or with `request.update` the file `request.target` brought up to
// date: the days after its last day are appended, every line already there
// stays byte for byte, and each day that the source now gives otherwise is
// named in a note and left as it is. Throws IoError when the existing file
// cannot be read or is no term data file (before any download),
// DownloadError when a table cannot be downloaded, ImportError when one is
// not the table asked for or the tables cannot be imported.
FetchOutcome FetchTermData(const FetchRequest& request, const FetchProgress& progress);
