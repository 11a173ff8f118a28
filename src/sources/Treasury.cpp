// The Treasury's daily par yield curve tables, one a year from 1990:
// "Date", then the terms ("1 Mo" ... "30 Yr", quoted or not), dates
// MM/DD/YYYY newest first, a missing value empty or N/A.
#include "sources/Treasury.h"

#include <algorithm>
#include <array>

#include "platform/NumberText.h"
#include "platform/Quoted.h"
#include "platform/Words.h"
#include "sources/Tables.h"
#include "termdata/TermDataLayout.h"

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

namespace {

// The first year of the Treasury's tables.
constexpr int firstTreasuryYear = 1990;

// The series (seriesNames indexes) of the terms that every table since the
// first has, 3 months to 10 years: the 1-month term came in 2001, and the
// 20- and 30-year ones were not issued for years.
constexpr std::array<std::size_t, 8> everyYearsSeries = {1, 2, 3, 4, 5, 6, 7, 8};

// The name of the term of the series `series` as the tables write it: "3 Mo", "10 Yr".
std::string TermName(std::size_t series) {
  const int months = columnMonths[series < unusedColumn ? series : series + 1];
  return months % 12 == 0 ? std::to_string(months / 12) + " Yr" : std::to_string(months) + " Mo";
}

constexpr std::string_view treasuryAddress =
    "https://home.treasury.gov/resource-center/data-chart-center/interest-rates/daily-treasury-rates.csv/";

class Treasury final : public DataSource {
 public:
  std::string_view Name() const override { return "treasury"; }
  std::string_view TablesName() const override { return "Treasury"; }
  std::string_view Publisher() const override { return "the Treasury"; }
  SourceHelp Help() const override {
    return {"treasury",
            "the Treasury's daily par yield curve CSV files (Date, then terms such as \"1 Mo\" or \"10 Yr\")",
            "the Treasury's daily par yield curve tables (one a year, from 1990)",
            "TERMFIT_TREASURY_URL",
            "a year from TERMFIT_TREASURY_URL/2018.csv",
            ""};
  }
  std::array<std::string_view, 2> CreditLines() const override {
    return {"Source: U.S. Department of the Treasury, Daily Treasury Par Yield Curve Rates,",
            "the yields of the H.15 series below as the Treasury publishes them."};
  }
  std::string_view Credit() const override {
    return "the Daily Treasury Par Yield Curve Rates of the U.S. Department of the Treasury";
  }

  bool TakesHeader(std::string_view firstField) const override { return IsTreasuryHeader(firstField); }

  // A term that the layout has no column for is left out; any other name is refused.
  std::string ReadHeader(const std::vector<std::string_view>& fields, TableColumns& columns) const override {
    if (fields.size() == 1) return "no term column after Date";
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const std::string_view name = Unquoted(fields[i]);
      const std::optional<int> months = TreasuryTermMonths(name);
      if (!months) return "unknown column " + Quoted(name);
      columns.names.emplace_back(name);
      const std::size_t index = SeriesOfMonths(*months);
      if (index == seriesNames.size()) {
        columns.fields.push_back(leftOut);
        columns.leftOut.emplace_back(name);
        continue;
      }
      if (std::find(columns.series.begin(), columns.series.end(), index) != columns.series.end())
        return "duplicate term " + Quoted(name);
      columns.fields.push_back(columns.series.size());
      columns.series.push_back(index);
    }
    return "";
  }

  std::optional<Date> ReadDate(std::string_view field, std::string_view& text) const override {
    text = Unquoted(field);
    return ParseTreasuryDate(text);
  }

  std::optional<std::string_view> ReadValue(std::string_view field) const override {
    const std::string_view value = Unquoted(field);
    if (IsTreasuryMissing(value)) return std::nullopt;
    return value;
  }

  std::string ColumnInMessage(std::string_view name) const override { return Quoted(name); }

  // One table a year, from the year of `firstDay` (1990 at the earliest) to `thisYear`.
  std::vector<TableToFetch> Tables(const std::optional<Date>& firstDay, int thisYear) const override {
    const std::int64_t first = firstDay ? std::max<std::int64_t>(firstDay->year, firstTreasuryYear) : firstTreasuryYear;
    if (first > thisYear) throw ImportError("the Treasury has no table of " + std::to_string(first) + " or later yet");
    const std::optional<std::string> base = MirrorAddress("TERMFIT_TREASURY_URL");
    std::vector<TableToFetch> tables;
    for (int year = static_cast<int>(first); year <= thisYear; ++year) {
      const std::string y = std::to_string(year);
      const std::string url = base ? *base + "/" + y + ".csv"
                                   : std::string(treasuryAddress) + y +
                                         "/all?type=daily_treasury_yield_curve&field_tdr_date_value=" + y +
                                         "&page&_format=csv";
      tables.push_back({y, url, y + ".csv", {}});
    }
    return tables;
  }

  std::string Address() const override {
    return MirrorAddress("TERMFIT_TREASURY_URL")
        .value_or(std::string(treasuryAddress.substr(0, treasuryAddress.size() - 1)));
  }

  // A year without a day yet is left out; one without a term of the file
  // or of every year is refused.
  AnswerTable ReadAnswer(const TableToFetch&, std::string body,
                         const std::vector<std::size_t>& fileSeries) const override {
    const std::string_view header = FirstLine(body);
    if (!IsTreasuryHeader(header.substr(0, header.find(','))))
      return {std::nullopt, "is not a Treasury table: its first line is " + Quoted(header)};
    if (!HasRows(body)) return {std::nullopt, ""};
    TableColumns columns;
    // A header that cannot be read is the import's to refuse.
    if (!ReadHeader(SplitAt(header, ','), columns).empty()) return {std::move(body), ""};
    std::vector<std::size_t> wanted(everyYearsSeries.begin(), everyYearsSeries.end());
    wanted.insert(wanted.end(), fileSeries.begin(), fileSeries.end());
    std::sort(wanted.begin(), wanted.end());
    const std::vector<std::size_t> lacked = LackedSeries(columns, wanted);
    if (lacked.empty()) return {std::move(body), ""};
    std::string names;
    for (const std::size_t series : lacked) names += (names.empty() ? "" : ", ") + Quoted(TermName(series));
    return {std::nullopt, std::string("has no column for the ") + (lacked.size() == 1 ? "term " : "terms ") + names +
                              ", which the file or every year's table has"};
  }
};

}  // namespace

const DataSource& TreasurySource() {
  static const Treasury treasury;
  return treasury;
}
