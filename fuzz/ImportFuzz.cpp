// Fuzz target of termfit import: the input is one source table, FRED's or
// the Treasury's. When the import accepts it, every value of the table must
// stand as written in the column of its series on the line of its date, and
// read back through the point records as the same number; when it refuses
// it, the message says so on one line and no output is left.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ImportCommand.h"
#include "platform/Console.h"
#include "sources/Treasury.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"

namespace {

// The series in the order of the data file's columns; column 9 is unused.
constexpr std::array<std::string_view, 12> columns = {"DGS1MO", "DGS3MO", "DGS6MO", "DGS1", "DGS2",  "DGS3",
                                                      "DGS5",   "DGS7",   "DGS10",  "",     "DGS20", "DGS30"};

std::vector<std::string> Split(std::string_view line, char separator) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t end = line.find(separator);
    fields.emplace_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

// The lines of a source: line feeds end them, one carriage return before
// the end of a line is dropped.
std::vector<std::string> SourceLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The key YYYYMM.DD of a date of a Treasury table, M/D/YYYY with or
// without the leading zeros.
std::string TreasuryKey(const std::string& date) {
  const std::vector<std::string> parts = Split(date, '/');
  const auto two = [](const std::string& digits) { return digits.size() == 1 ? "0" + digits : digits; };
  return parts[2] + two(parts[0]) + "." + two(parts[1]);
}

// The column of the data file that the Treasury's term `name` fills, or
// columns.size() for a term that has none.
std::size_t TreasuryColumn(std::string_view name) {
  const std::optional<int> months = TreasuryTermMonths(name);
  for (std::size_t column = 0; column < columnCount; ++column)
    if (column != unusedColumn && months && columnMonths[column] == *months) return column;
  return columns.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetConsoleStream(nullptr);
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const std::string sourcePath = ScratchPath("source.csv");
  const std::string outPath = ScratchPath("out.txt");
  WriteWhole(sourcePath, source);
  EmptyScratch(outPath);  // the import writes its descriptor where it stands

  std::ostringstream out, err;
  const int status = importCommand.Run({"--out", outPath, sourcePath}, {STDIN_FILENO, out, err});
  if (status != 0) {
    const std::string message = err.str();
    Check(message.rfind("termfit import: ", 0) == 0 && message.size() > 17, "a refusal says why");
    Check(message.find('\n') == message.size() - 1, "on one line");
    Check(ReadWhole(outPath).empty(), "no output after a refusal");
    return 0;
  }

  std::vector<std::string> lines = SourceLines(source);
  if (lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  const char separator = lines[0].find('\t') != std::string::npos ? '\t' : ',';
  const std::vector<std::string> header = Split(lines[0], separator);
  const bool treasury = IsTreasuryHeader(header[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<std::string> fields = Split(lines[i], separator);
    if (treasury)
      for (std::string& field : fields) field = std::string(Unquoted(field));
    const std::string& date = fields[0];
    const std::string key =
        treasury ? TreasuryKey(date) : date.substr(0, 4) + date.substr(5, 2) + "." + date.substr(8, 2);
    const int year = std::atoi(key.substr(0, 4).c_str());
    if (year < 1962 || year > 2061) {
      Check(FindDataLine(key, outPath).empty(), "a day outside 1962 to 2061 is left out");
      continue;
    }
    const std::string line = FindDataLine(key, outPath);
    Check(!line.empty(), "every date has its line");
    const LinePieces pieces = DataFields(line);
    const DataPoints points = LineToPoints(line);
    for (std::size_t f = 1; f < fields.size(); ++f) {
      const std::size_t column =
          treasury ? TreasuryColumn(Unquoted(header[f]))
                   : static_cast<std::size_t>(std::find(columns.begin(), columns.end(), header[f]) - columns.begin());
      if (column == columns.size()) continue;  // a Treasury term left out
      const std::string& value = fields[f];
      const bool missing = value.empty() || (treasury ? value == "N/A" : value == ".");
      std::string written = pieces[column];
      if (!written.empty() && written.back() == ' ') written.pop_back();
      Check(written == (missing ? noQuote : value), "the value stands as written");
      if (column == 0 || column == unusedColumn) continue;  // no point reads these columns
      Check(points[column].valid == !missing, "a value gives a valid point");
      if (missing) continue;
      const double expected = std::strtod(value.c_str(), nullptr);
      Check(std::fabs(points[column].y - expected) <= 1e-12 * std::max(1.0, std::fabs(expected)),
            "the point reads the value back");
    }
  }
  return 0;
}
