// The Treasury's daily par yield curve tables: their headers, terms and dates.
#include "TreasuryTable.h"

#include <array>

#include "platform/NumberText.h"

namespace {

// The number of the digits `text`, at least one and at most `most` (up to
// nine); nothing otherwise.
std::optional<int> Number(std::string_view text, std::size_t most) {
  return text.size() <= most ? DigitsValue(text) : std::nullopt;
}

// A unit of a term as the tables write it and its length in months (0 for weeks).
struct TermUnit {
  std::string_view name;
  int months;
};
constexpr std::array<TermUnit, 9> termUnits = {{{"Mo", 1},
                                                {"Month", 1},
                                                {"Months", 1},
                                                {"Yr", 12},
                                                {"Year", 12},
                                                {"Years", 12},
                                                {"Wk", 0},
                                                {"Week", 0},
                                                {"Weeks", 0}}};

}  // namespace

std::string_view Unquoted(std::string_view field) {
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') return field.substr(1, field.size() - 2);
  return field;
}

bool IsTreasuryHeader(std::string_view firstField) { return Unquoted(firstField) == "Date"; }

std::optional<int> TreasuryTermMonths(std::string_view name) {
  const std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view count = name.substr(0, blank);
  const std::string_view unitName = name.substr(blank + 1);
  for (const TermUnit& unit : termUnits) {
    if (unitName != unit.name) continue;
    if (const std::optional<int> whole = Number(count, 3)) return *whole * unit.months;
    // A fraction, "1.5 Mo": a term, but of no whole number of months.
    const std::size_t point = count.find('.');
    if (point != std::string_view::npos && Number(count.substr(0, point), 3) && Number(count.substr(point + 1), 3))
      return 0;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Date> ParseTreasuryDate(std::string_view text) {
  const std::size_t first = text.find('/');
  const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::optional<int> month = Number(text.substr(0, first), 2);
  const std::optional<int> day = Number(text.substr(first + 1, second - first - 1), 2);
  const std::string_view yearText = text.substr(second + 1);
  const std::optional<int> year = yearText.size() == 4 ? Number(yearText, 4) : std::nullopt;
  if (!month || !day || !year) return std::nullopt;
  const Date date{*year, *month, *day};
  if (!IsGregorianDay(date)) return std::nullopt;
  return date;
}

bool IsTreasuryMissing(std::string_view value) { return value.empty() || value == "N/A"; }
