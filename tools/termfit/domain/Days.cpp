// The days termfit reaches and the one check of the dates on its command line.
#include "Days.h"

#include <filesystem>
#include <set>
#include <unordered_map>

#include "platform/Quoted.h"
#include "termdata/TermData.h"

// Tests nothing itself. ParseDay checks the year before it calls this, and a caller with a date of
// its own must be as sure of it, because FirstLines::IsFirst turns the year of a Day into an
// index.
Day DayOfDate(const Date& date) { return Day{IsoText(date), date, KeyText(date)}; }

Checked<Day> ParseDay(std::string_view text) {
  const Checked<Date> date = ReadDate(text);
  if (!date.value) return {std::nullopt, date.problem};
  // Both end years are accepted: 1962-01-01 and 2061-12-31 pass, 1961-12-31 does not. The message
  // repeats the text as typed.
  if (date.value->year < firstCalendarYear || date.value->year > lastCalendarYear)
    return {std::nullopt, "date outside " + std::to_string(firstCalendarYear) + " to " +
                              std::to_string(lastCalendarYear) + ": " + std::string(text)};
  return {DayOfDate(*date.value), ""};
}

std::optional<Day> DayOfKey(std::string_view key) {
  const std::optional<Date> date = DateOfKey(key);
  if (!date || !IsGregorianDay(*date)) return std::nullopt;
  return DayOfDate(*date);
}

bool FirstLines::IsFirst(const Day& day) {
  // Each month has 31 places, so short months leave some unused, but no two days share one.
  // 1962-01-01 gets place 0, 1962-02-01 place 31, and 2061-12-31 gets 99 * 372 + 11 * 31 + 30 =
  // 37199, the last of the 37200. The index is not checked, so the day must lie in the calendar
  // years.
  const std::size_t place = static_cast<std::size_t>((day.date.year - firstCalendarYear) * 372 +
                                                     (day.date.month - 1) * 31 + day.date.day - 1);
  if (seen_[place]) return false;
  seen_[place] = true;
  return true;
}

void RefuseRepeatedDays(const std::vector<Day>& days) {
  // Holds views of the iso texts in `days`, which stay valid because the vector is not changed
  // during the loop.
  std::set<std::string_view> named;
  for (const Day& day : days)
    if (!named.insert(day.iso).second) throw UsageError(day.iso + " named twice");
}

void NoteHeaderDataLine(std::ostream& err, std::string_view command, const std::string& path) {
  std::size_t line = 0;
  try {
    // Opened inside the try, so that a file that cannot be opened ends in the same silent return
    // as one that fails while being read.
    LineReader reader(path, true);
    std::string head;
    // The count is tested before NextHead, so no line after the header is read, and the loop stops
    // at the first match. `line` stays 0 when there is none.
    for (std::size_t number = 1; line == 0 && number <= headerLines && reader.NextHead(head); ++number)
      if (DayOfKey(head)) line = number;
  } catch (const PlatformError&) {
    return;
  }
  if (line != 0)
    err << "termfit " << command << ": " << QuotedName(path) << ", line " << line
        << " has the form of a data line, but the first " << headerLines << " lines are the header and are not read\n";
}

std::string Char26Note(const std::string& path, std::size_t line) {
  return QuotedName(path) + ": the data ends at a character 26 in line " + std::to_string(line);
}

std::string NoDataSetReason(const Day& day, const std::string& path) {
  return NoDataSetReason(day, path, LookUpDataLine(day.key, path));
}

std::string NoDataSetReason(const Day& day, const std::string& path, const DataLineLookup& found) {
  const std::string file = QuotedName(path);
  // Asked first, since a character 26 explains the missing line better than its mere absence. A
  // line that was found falls through to the last reason, whatever char26Line holds.
  if (found.line.empty() && found.char26Line != 0)
    return "not in " + Char26Note(path, found.char26Line) + ", before any line " + day.key;
  if (found.line.empty()) return "not in " + file + ": it has no line " + day.key;
  // Nothing here looks at the rates: the caller must already know that the line gave none.
  return "no data on that day: line " + day.key + " of " + file + " holds no rate";
}

std::string CutLineNote(const Day& day, const std::string& path, const DataLineLookup& found) {
  // `cut` decides, not char26Line, which is also set when the data ends before the day's line.
  if (!found.cut) return "";
  return Char26Note(path, found.char26Line) + ", within the line " + day.key;
}

constinit const KindOf<::Date> ValueKind::Day{[](std::string_view text, int, int) -> Checked<::Date> {
  // The leading :: is needed: in this initializer a plain Day would name the constant
  // ValueKind::Day, not the struct.
  const Checked<::Day> day = ParseDay(text);
  if (!day.value) return {std::nullopt, day.problem};
  return {day.value->date, ""};
}};

std::string OutputName(const std::string& pattern, const Day& day) {
  std::string name;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A % that ends the pattern has no letter after it and is copied as it stands.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      name += pattern[i];
      continue;
    }
    // Steps over the letter too, so that the second % of %% does not begin another field. For
    // 2001-11-09, "%Y%%-%d" gives "2001%-09". Any other letter would be dropped and leave a %, so
    // patterns should have passed PatternProblem first.
    const char field = pattern[++i];
    name += field == 'Y'   ? day.iso.substr(0, 4)
            : field == 'm' ? day.iso.substr(5, 2)
            : field == 'd' ? day.iso.substr(8, 2)
                           : "%";
  }
  return name;
}

std::string PatternProblem(const std::string& pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    // A % at the end gives '\0', which the test below refuses. Moving `i` on makes "%%Y" a %
    // followed by a plain Y, as OutputName reads it.
    const char field = i + 1 < pattern.size() ? pattern[++i] : '\0';
    if (field != 'Y' && field != 'm' && field != 'd' && field != '%')
      return "--out " + Quoted(pattern) + ": a % in a pattern begins %Y, %m, %d or %%";
  }
  return "";
}

std::string SharedFileProblem(const std::string& pattern, const std::vector<Day>& days) {
  std::unordered_map<std::string, const Day*> owners;
  for (const Day& day : days) {
    std::string name = OutputName(pattern, day);
    // The name is copied into the map, so the message can still use it. With "plots/%Y.png",
    // 2001-11-09 and 2001-12-03 both give "plots/2001.png", and the second finds the first as
    // owner. One day alone passes with any pattern.
    const auto [owner, added] = owners.emplace(name, &day);
    if (!added)
      return "--out " + Quoted(pattern) + " names one file, " + Quoted(name) + ", for " + owner->second->iso + " and " +
             day.iso + ": give a pattern that names a file for each day, such as plots/%Y-%m-%d.png";
  }
  return "";
}

void MakeFolders(const std::string& target) {
  const std::filesystem::path folder = std::filesystem::path(target).parent_path();
  // A bare file name such as "a.png" has no folder part, and there is nothing to make.
  if (folder.empty()) return;
  std::error_code error;
  // A folder that already exists sets no error, so repeated calls for the same target do no harm.
  std::filesystem::create_directories(folder, error);
  if (error) throw IoError("cannot make the folder " + QuotedName(folder.string()) + ": " + error.message());
}
