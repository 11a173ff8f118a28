// What the tables of the sources share.
#include "sources/DataSource.h"

#include <algorithm>
#include <cstdlib>

#include "termdata/TermDataLayout.h"

std::size_t SeriesOfMonths(int months) {
  for (std::size_t column = 0; column < columnCount; ++column) {
    if (column == unusedColumn || columnMonths[column] != months) continue;
    return column < unusedColumn ? column : column - 1;
  }
  return seriesNames.size();
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> MirrorAddress(const char* name) {
  std::optional<std::string> address = Environment(name);
  while (address && address->ends_with('/')) address->pop_back();
  if (address && address->empty()) return std::nullopt;
  return address;
}

std::vector<std::size_t> LackedSeries(const TableColumns& columns, const std::vector<std::size_t>& wanted) {
  std::vector<std::size_t> lacked;
  for (const std::size_t series : wanted)
    if (std::find(columns.series.begin(), columns.series.end(), series) == columns.series.end() &&
        std::find(lacked.begin(), lacked.end(), series) == lacked.end())
      lacked.push_back(series);
  return lacked;
}

std::string_view Unquoted(std::string_view field) {
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') return field.substr(1, field.size() - 2);
  return field;
}

std::string_view FirstLine(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

bool HasRows(std::string_view text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  return text.substr(end + 1).find_first_not_of("\r\n") != std::string_view::npos;
}
