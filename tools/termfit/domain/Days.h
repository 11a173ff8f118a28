#pragma once
// The days that termfit fits and draws: every calendar day of the years 1962
// to 2061, the years the date routines' two-digit years stand for. Also days
// the window cannot show (it refuses typed years 03 to 61): termfit finds a
// day's data line by its key, not through the window's date fields. The one
// check of the dates named on the command line, for fit and render.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "calendar/Date.h"
#include "platform/Errors.h"
#include "termdata/TermData.h"
#include "termdata/TextFile.h"

// A day termfit reaches: its date with the two texts termfit writes of it,
// made once.
struct Day {
  std::string iso;  // IsoText of the date, YYYY-MM-DD
  Date date;
  std::string key;  // KeyText of the date, the key of its data line YYYYMM.DD
};

// The day that `text`, a DATE operand or the value of --date, names.
// Refused: what ReadDate refuses ('malformed date "20011109"',
// '"2001-02-29" is not a calendar day') and a day outside the years 1962 to
// 2061 ("date outside 1962 to 2061: 2062-01-01").
Checked<Day> ParseDay(std::string_view text);

// The day of `date`, a day of the years 1962 to 2061.
Day DayOfDate(const Date& date);

// The day of the key of a data line, `key` being its first nine characters
// (KeyOfLine): the day ParseDay gives for it when the key is YYYYMM.DD of a
// day it accepts (DateOfKey of a Gregorian day), nothing otherwise (a month
// 13, 29 February of a common year, a year before 1962).
std::optional<Day> DayOfKey(std::string_view key);

// Refuses a day named twice among `days`, the days named on a command line
// (fit's DATE operands, the --date of render and curves, with the days of
// curves' --dates-from): throws UsageError "<YYYY-MM-DD> named twice" for
// the first day named again.
void RefuseRepeatedDays(const std::vector<Day>& days);

// The days whose data line a reading of the data file has met, so that the
// first line of a key counts, as in the window: a place for every day of
// the years 1962 to 2061, 372 a year.
class FirstLines {
 public:
  // True for the first line of the key of `day`, false for every later one.
  bool IsFirst(const Day& day);

 private:
  std::vector<bool> seen_ = std::vector<bool>(std::size_t{lastCalendarYear - firstCalendarYear + 1} * 372);
};

// Why the data file `path` gives no data set for `day`, for a user to act
// on: it has no line of the day's key ("not in \"<path>\": it has no line
// <key>"), a character 26 ended its data before one ("not in \"<path>\":
// the data ends at a character 26 in line <n>, before any line <key>"), or
// the line holds no rate ("no data on that day: ..."). Throws IoError when
// `path` cannot be read.
std::string NoDataSetReason(const Day& day, const std::string& path);
// The same for what the lookup `found` of the day's key found, without
// reading the file again.
std::string NoDataSetReason(const Day& day, const std::string& path, const DataLineLookup& found);

// Whether a line too long for the reader, met by a day's work, is the day's
// problem (where the run goes on with the other days) or ends the run.
enum class LongLine { dayProblem, endsTheRun };

// Runs `work`, the reading or fitting of one day, and gives "" when it ran
// through, else the message of the fault that stopped it and that makes the
// day's problem: a fault of the day's numbers (FloatError, ConversionError)
// and, for LongLine::dayProblem, a line of the day too long to be read
// (LongLineError). Every other error passes on, and ends the run.
template <class Work>
std::string DayProblemOf(Work&& work, LongLine longLine = LongLine::dayProblem) {
  try {
    work();
  } catch (const FloatError& fault) {
    return fault.what();
  } catch (const ConversionError& fault) {  // a digit run too long for the reader
    return fault.what();
  } catch (const LongLineError& fault) {  // the day's line is too long to be read
    if (longLine == LongLine::endsTheRun) throw;
    return fault.what();
  }
  return "";
}

// When a line among the headerLines (41) header lines of the data file
// `path` has the form of a data line (its first nine characters the key of
// a day, DayOfKey), writes the line on `err` that names the first of them,
// "termfit <command>: " and '"<path>", line <n> has the form of a data
// line, but the first 41 lines are the header and are not read'. Writes
// nothing otherwise, also when the file cannot be read (its reading says
// why). The window reads the header as it always has.
void NoteHeaderDataLine(std::ostream& err, std::string_view command, const std::string& path);

// '"<path>": the data ends at a character 26 in line <line>'.
std::string Char26Note(const std::string& path, std::size_t line);

// When the lookup `found` of the key of `day` in `path` found that a
// character 26 in the day's line ends the data, so that its data set holds
// only the points before it: Char26Note and ", within the line <key>";
// otherwise "".
std::string CutLineNote(const Day& day, const std::string& path, const DataLineLookup& found);

namespace ValueKind {
// A calendar day YYYY-MM-DD that termfit reaches, 1962 to 2061, read by
// ParseDay: its Date.
extern const KindOf<::Date> Day;
}  // namespace ValueKind

// The name of the output of `day` by the pattern `pattern`: %Y, %m and %d
// the day's year (four digits), month and day (two), %% a %.
std::string OutputName(const std::string& pattern, const Day& day);

// The problem of the pattern `pattern` of --out, or "": a % must begin %Y,
// %m, %d or %%.
std::string PatternProblem(const std::string& pattern);

// The problem of the pattern `pattern` of --out for `days`, or "": it must
// give every day a file of its own, and the message names the first two
// days that would share one.
std::string SharedFileProblem(const std::string& pattern, const std::vector<Day>& days);

// The folders that `target` names before its file, made as mkdir -p makes
// them. Throws IoError naming the folder when one cannot be made.
void MakeFolders(const std::string& target);
