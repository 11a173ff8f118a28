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

// What a fetch tells as it goes.
struct FetchWatch {
  // Called as a table comes, with its label and the bytes received so far.
  std::function<void(const std::string& label, std::size_t bytes)> progress;
  // Called with a note to show at once, without "termfit fetch: ", such as
  // a wait before a download is tried again.
  std::function<void(const std::string& note)> say;
};

// Downloads the tables of `request.source` and makes them the term data
// file, the days outside the years termfit reaches left out with a note,
// or with `request.update` the file `request.target` brought up to date:
// the days after its last day are appended with the file's own line end,
// every line already there stays byte for byte, each day that the source
// now gives otherwise is named in a note and left as it is, and the span
// and count of the dates in a header of termfit's making are rewritten, so
// that the file is the one a fresh fetch of the same days writes.
//
// Refused before any download, with IoError: an existing file that cannot
// be read, is no term data file, is damaged (its last line cut short: no
// line end, or fewer than the twelve columns), cannot be written by the
// caller, or whose header names other sources than `request.source`. Then
// DownloadError when a table cannot be downloaded, ImportError when one is
// not the table asked for, lacks a term that the file has or every table
// of its source has, when the tables cannot be imported and when they hold
// no value at all. The messages name the addresses asked.
FetchOutcome FetchTermData(const FetchRequest& request, const FetchWatch& watch);
