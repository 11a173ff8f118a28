// The days termfit reaches and the one check of the dates on its command line.
#include "Days.h"

#include "termdata/Begrepen.h"

namespace {

constexpr int firstYear = 1962;
constexpr int lastYear = 2061;

}  // namespace

Day DayOfDate(const CalendarDate& date) {
  return Day{IsoText(date), date, Datering().KeyText({date.year % 100, date.month, date.day})};
}

Checked<Day> ParseDay(std::string_view text) {
  const Checked<CalendarDate> date = ReadDate(text);
  if (!date.value) return {std::nullopt, date.problem};
  if (date.value->year < firstYear || date.value->year > lastYear)
    return {std::nullopt, "date outside 1962 to 2061: " + std::string(text)};
  return {DayOfDate(*date.value), ""};
}

std::optional<Day> DayOfKey(std::string_view key) {
  if (key.size() != 9 || key[6] != '.') return std::nullopt;
  const std::string iso =
      std::string(key.substr(0, 4)) + "-" + std::string(key.substr(4, 2)) + "-" + std::string(key.substr(7, 2));
  Checked<Day> day = ParseDay(iso);
  if (!day.value || day.value->key != key) return std::nullopt;
  return std::move(day.value);
}

bool FirstLines::IsFirst(const Day& day) {
  const std::size_t place =
      static_cast<std::size_t>((day.date.year - firstYear) * 372 + (day.date.month - 1) * 31 + day.date.day - 1);
  if (seen_[place]) return false;
  seen_[place] = true;
  return true;
}

std::string Char26Note(const std::string& path, std::size_t line) {
  return QuotedName(path) + ": the data ends at a character 26 in line " + std::to_string(line);
}

std::string NoDataSetReason(const Day& day, const std::string& path) {
  return NoDataSetReason(day, path, LookUpDataLine(day.key, path));
}

std::string NoDataSetReason(const Day& day, const std::string& path, const DataLineLookup& found) {
  const std::string file = QuotedName(path);
  if (found.line.empty() && found.char26Line != 0)
    return "not in " + Char26Note(path, found.char26Line) + ", before any line " + day.key;
  if (found.line.empty()) return "not in " + file + ": it has no line " + day.key;
  return "no data on that day: line " + day.key + " of " + file + " holds no rate";
}

std::string CutLineNote(const Day& day, const std::string& path, const DataLineLookup& found) {
  if (!found.cut) return "";
  return Char26Note(path, found.char26Line) + ", within the line " + day.key;
}

std::string IsoOfCalendarDay(std::int32_t day) { return IsoOfDate(Datering().FromDayNumber(day)); }

constinit const KindOfValue ValueKind::Day{[](std::string_view text, int, int) -> Checked<ArgumentValue> {
  const Checked<::Day> day = ParseDay(text);
  if (!day.value) return {std::nullopt, day.problem};
  return {ArgumentValue(day.value->date), ""};
}};
