#pragma once
// The data set of a date: loading its row, listing it on the console and
// scaling it into the unit square, and stepping a date by days. The window
// passes the texts of its date fields; the command-line companion passes its
// own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/Calendar.h"
#include "termdata/Points.h"
#include "termdata/TermData.h"

// The last day of the data file `path`: the day number of the latest day
// among the keys of its data lines (Calendar::DayNumberOfKey; lines whose key
// is no day are passed over), read afresh on each call. noFileDay when no key
// is a day, and also when the file cannot be opened or read: the lookup that
// follows reports that, as for any date.
std::int32_t LastDayOf(const std::string& path = dataFileName);

// The raw points of the row of `key`: writes the key line on the console,
// then gives LoadPoints of the key (which may write "Not Found" or "No Data"
// and give the empty set).
DataPoints LoadForKey(const std::string& key, const std::string& path = dataFileName);

// The raw points of one data line of `path` whose key is `key`: writes the
// key line on the console, then gives its points (PointsOfLine: "No Data"
// and the empty set when the line holds no number).
DataPoints LoadForLine(std::string_view line, const std::string& key, const std::string& path);

// Lists the raw points `raw` of the row `key` of the file `path` (" Term
// Rate", then one line per valid point) and scales every valid point:
// x = term / 360, y = (rate - lowest) / (highest - lowest). Throws
// InvalidOperation, after the first listing line, when all valid rates are
// equal; its message names the key and the file.
DataPoints ScaleDataSet(DataPoints raw, std::string_view key, const std::string& path);

// The normalised data set of the row `key`: LoadForKey, then, when it gave
// points, ScaleDataSet of them. Empty when the row is missing or holds no
// number. Any key serves, also one of a year the date fields refuse.
DataPoints ReadDataSetOfKey(const std::string& key, const std::string& path = dataFileName);

// Why the data file `path` gives no day at all, for a user to act on:
// '"<path>": the data ends at a character 26 in line <n>, before any data
// line' or '"<path>" holds no data line (no line after its 41 header lines
// begins with the key YYYYMM.DD of a day)'; "" when the key of a data line
// is a day, and when the file cannot be read (its lookup says why).
std::string NoDataLineReason(const std::string& path);

// '"<path>" holds no data line (no line after its 41 header lines begins
// with the key YYYYMM.DD of a day)'.
std::string NoDataLineText(const std::string& path);

// What tells one state of a file from another: its device, inode, size and
// times of change.
struct FileStamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0, changed = 0;  // in nanoseconds
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` as it stands, following links; nothing
// when it cannot be had (no such file).
std::optional<FileStamp> StampOf(const std::string& path);

// The data set of a day as read, with what the window keeps of it.
struct DayData {
  DataPoints points;  // the normalised data set
  DataPoints raw;     // its points as the file gives them, before scaling
  std::string day;    // the day, YYYY-MM-DD; "" when the data set is empty
};

// True when the calendar accepts `texts` for the data file's last day
// `fileLastDay`; otherwise writes the reason it refuses them
// (Calendar::Refusal: "Invalid Date" or "Not Found") as a console line, as
// the window shows it, and gives false. Throws as Refusal does.
bool DateAccepted(const DateTexts& texts, const FileLastDay& fileLastDay);

// The data of `texts`: nothing after DateAccepted's line for a date refused
// for the data file's last day `fileLastDay`, else LoadForKey of the key of
// `texts` and, when it gave points, ScaleDataSet of them (as
// ReadDataSetOfKey of that key). With `noDataLine` (the file, as it
// stands, is known to hold no data line: NoDataLineReason) the same console
// lines and the empty set, without reading the file once more.
DayData ReadDayData(const DateTexts& texts, const FileLastDay& fileLastDay, const std::string& path = dataFileName,
                    bool noDataLine = false);

// The normalised data set of ReadDayData.
DataPoints ReadDataSet(const DateTexts& texts, const FileLastDay& fileLastDay, const std::string& path = dataFileName);

// ReadDataSet of `texts` for the last day of `path`, found afresh
// (LastDayOf) when the date needs it: the read of one date by one command.
DataPoints ReadDataSet(const DateTexts& texts, const std::string& path = dataFileName);

// The raw points of the line that `found` holds for `key`: writes the key
// line on the console, then gives PointsOfLookup of it ("Not Found" or
// "No Data" and the empty set when it has nothing to give).
DataPoints LoadForLookup(const DataLineLookup& found, const std::string& key, const std::string& path);

// One listing line: the term right-aligned in 5 characters without decimals,
// then at once the rate right-aligned in 5 characters with 2 decimals
// ("    3 1.90", "  12010.50"); wider values take the room they need. The
// decimal mark is "." whatever the locale.
std::string ListingLine(double term, double rate);

// The texts of the date `days` days after `texts`, or nothing when
// DateAccepted refuses `texts` for the data file's last day `fileLastDay`
// (it has written its line) or the date lies on day 0 (1 January 1962) or before
// it, which never moves.
std::optional<DateTexts> SteppedDate(const DateTexts& texts, int days, const FileLastDay& fileLastDay);
