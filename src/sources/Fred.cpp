// FRED, the database of the Federal Reserve Bank of St. Louis: the H.15
// series DGS1MO to DGS30, one table a series (or several in a table that
// FRED's site puts together), "DATE" or "observation_date" then the
// series, dates YYYY-MM-DD, "." or nothing for a missing value; downloaded
// as CSV, or with a key from FRED's web service as JSON.
#include <algorithm>

#include "platform/Quoted.h"
#include "platform/Words.h"
#include "sources/DataSource.h"

namespace {

constexpr std::string_view fredCsvAddress = "https://fred.stlouisfed.org/graph/fredgraph.csv";
constexpr std::string_view fredServiceAddress = "https://api.stlouisfed.org/fred/series/observations";

// The text of the JSON string that begins at `at` (its opening quote) in
// `json`, and the place after it; nothing when there is none. The
// observations of FRED hold dates and plain numbers, so an escape is taken
// as the character after the backslash.
std::optional<std::string> JsonString(std::string_view json, std::size_t& at) {
  if (at >= json.size() || json[at] != '"') return std::nullopt;
  std::string text;
  for (++at; at < json.size(); ++at) {
    if (json[at] == '"') {
      ++at;
      return text;
    }
    if (json[at] == '\\' && ++at == json.size()) break;
    text += json[at];
  }
  return std::nullopt;
}

// The observations of an answer of FRED's web service,
// {"observations":[{"date":"2001-11-09","value":"4.34",...},...]}, as the
// CSV download gives them: "observation_date,DGS10", then "date,value"
// lines, "." where a value is missing. Nothing when `json` holds no list of
// observations.
std::optional<std::string> CsvOfObservations(std::string_view json, const std::string& series) {
  const std::size_t list = json.find("\"observations\"");
  if (list == std::string_view::npos) return std::nullopt;
  std::size_t at = json.find('[', list);
  if (at == std::string_view::npos) return std::nullopt;
  std::string csv = "observation_date," + series + "\n";
  while (true) {
    at = json.find_first_of("{]", at);
    if (at == std::string_view::npos) return std::nullopt;
    if (json[at] == ']') return csv;
    std::optional<std::string> date;
    std::optional<std::string> value;
    for (++at; at < json.size() && json[at] != '}';) {
      if (json[at] != '"') {
        ++at;
        continue;
      }
      const std::optional<std::string> key = JsonString(json, at);
      if (!key) return std::nullopt;
      at = json.find_first_not_of(" \t\r\n:", at);
      if (at == std::string_view::npos) return std::nullopt;
      if (json[at] != '"') continue;  // a number or other value, passed over
      const std::optional<std::string> text = JsonString(json, at);
      if (!text) return std::nullopt;
      if (*key == "date") date = text;
      if (*key == "value") value = text;
    }
    if (!date || !value) return std::nullopt;
    csv += *date + "," + *value + "\n";
  }
}

std::size_t SeriesIndex(std::string_view name) {
  return static_cast<std::size_t>(std::find(seriesNames.begin(), seriesNames.end(), name) - seriesNames.begin());
}

class Fred final : public DataSource {
 public:
  std::string_view Name() const override { return "fred"; }
  std::string_view TablesName() const override { return "FRED"; }
  std::string_view Publisher() const override { return "FRED"; }
  SourceHelp Help() const override {
    return {"fred (the H.15 series as FRED gives them)",
            "FRED tables: tab-separated multi-series tables and single-series CSV files (DATE or observation_date, "
            "then DGS* columns)",
            "FRED (the eleven series DGS1MO to DGS30)",
            "TERMFIT_FRED_URL",
            "a series is fetched from TERMFIT_FRED_URL?id=DGS10",
            "with FRED_API_KEY set FRED's web service is asked with that key"};
  }
  std::array<std::string_view, 2> CreditLines() const override {
    return {"Source: Board of Governors of the Federal Reserve System, release H.15 Selected",
            "Interest Rates, as distributed by FRED (Federal Reserve Bank of St. Louis)."};
  }
  std::string_view Credit() const override {
    return "release H.15 of the Federal Reserve Board as distributed by FRED";
  }

  bool TakesHeader(std::string_view firstField) const override {
    return firstField == "DATE" || firstField == "observation_date";
  }

  std::string ReadHeader(const std::vector<std::string_view>& fields, TableColumns& columns) const override {
    if (!TakesHeader(fields[0])) return "not a FRED table: the first line does not begin with DATE or observation_date";
    if (fields.size() == 1) return "no series column after " + std::string(fields[0]);
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const std::size_t index = SeriesIndex(fields[i]);
      if (index == seriesNames.size()) return "unknown series " + Quoted(fields[i]);
      if (std::find(columns.series.begin(), columns.series.end(), index) != columns.series.end())
        return "duplicate series " + Quoted(fields[i]);
      columns.fields.push_back(columns.series.size());
      columns.names.emplace_back(fields[i]);
      columns.series.push_back(index);
    }
    return "";
  }

  std::optional<Date> ReadDate(std::string_view field, std::string_view& text) const override {
    text = field;
    return ParseIsoDate(field);
  }

  std::optional<std::string_view> ReadValue(std::string_view field) const override {
    if (field.empty() || field == ".") return std::nullopt;
    return field;
  }

  std::string ColumnInMessage(std::string_view name) const override { return std::string(name); }

  // The eleven series, whatever the span: the CSV download, or with a key
  // FRED's web service.
  std::vector<TableToFetch> Tables(const std::optional<Date>&, int) const override {
    const std::optional<std::string> key = Environment("FRED_API_KEY");
    const std::string base = Address();
    std::vector<TableToFetch> tables;
    for (const std::string_view name : seriesNames) {
      const std::string series(name);
      const std::string query = key ? "?series_id=" + series + "&api_key=" + *key + "&file_type=json" : "?id=" + series;
      tables.push_back({series, base + query, series + ".csv", {}});
      if (key) tables.back().secrets.push_back(*key);
    }
    return tables;
  }

  std::string Address() const override {
    return MirrorAddress("TERMFIT_FRED_URL")
        .value_or(std::string(Environment("FRED_API_KEY") ? fredServiceAddress : fredCsvAddress));
  }

  // Each table holds its one series, and the tables are asked for them all.
  AnswerTable ReadAnswer(const TableToFetch& table, std::string body, const std::vector<std::size_t>&) const override {
    if (!table.secrets.empty()) {
      std::optional<std::string> csv = CsvOfObservations(body, table.label);
      if (!csv) return {std::nullopt, "is not a list of observations"};
      body = std::move(*csv);
    }
    // Its date column is the import's to check.
    const std::string_view header = FirstLine(body);
    const std::vector<std::string_view> fields = SplitAt(header, ',');
    if (fields.size() != 2 || fields[1] != table.label)
      return {std::nullopt, "is not its table: its first line is " + Quoted(header)};
    if (!HasRows(body)) return {std::nullopt, "holds no dates"};
    return {std::move(body), ""};
  }
};

}  // namespace

const DataSource& FredSource() {
  static const Fred fred;
  return fred;
}
