// The days termfit reaches and the one check of the dates on its command line.
#include "Days.h"

#include "termdata/Begrepen.h"

namespace {

constexpr int firstYear = 1962;
constexpr int lastYear = 2061;

// True when `text` is written YYYY-MM-DD: ten characters, digits but for the
// two dashes.
bool WrittenAsIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

// The calendar day `text` names, or the problem.
Checked<CalendarDate> ParseCalendarDate(std::string_view text) {
  if (const std::optional<CalendarDate> date = ParseIsoDate(text)) return {*date, ""};
  if (!WrittenAsIsoDate(text)) return {std::nullopt, "malformed date " + Quoted(text)};
  return {std::nullopt, Quoted(text) + " is not a calendar day"};
}

Day DayOfDate(const CalendarDate& date) {
  return Day{IsoText(date), date, Datering().KeyText({date.year % 100, date.month, date.day})};
}

}  // namespace

Checked<Day> ParseDay(std::string_view text) {
  const Checked<CalendarDate> date = ParseCalendarDate(text);
  if (!date.value) return {std::nullopt, date.problem};
  if (date.value->year < firstYear || date.value->year > lastYear)
    return {std::nullopt, "date outside 1962 to 2061: " + std::string(text)};
  return {DayOfDate(*date.value), ""};
}

Checked<CalendarDate> ParseDateOption(const ParsedArgs& parsed, const std::string& name) {
  if (!parsed.Has(name)) return {};
  return ParseCalendarDate(parsed.Value(name));
}

std::optional<Day> DayOfKey(std::string_view key) {
  if (key.size() != 9 || key[6] != '.') return std::nullopt;
  const std::string iso =
      std::string(key.substr(0, 4)) + "-" + std::string(key.substr(4, 2)) + "-" + std::string(key.substr(7, 2));
  Checked<Day> day = ParseDay(iso);
  if (!day.value || day.value->key != key) return std::nullopt;
  return std::move(day.value);
}

std::string NoDataSetReason(const Day& day, const std::string& path) {
  const std::string file = Quoted(path, std::string::npos);
  if (FindDataLine(day.key, path).empty()) return "not in " + file + ": it has no line " + day.key;
  return "no data on that day: line " + day.key + " of " + file + " holds no rate";
}

std::string IsoOfCalendarDay(std::int32_t day) {
  const DateNumbers numbers = Datering().FromDayNumber(day);
  return std::to_string(FullYear(numbers[0])) + "-" + TwoDigits(numbers[1]) + "-" + TwoDigits(numbers[2]);
}
