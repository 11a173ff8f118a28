// The examples of the README and of termfit's man page, run as a user
// would run them: every command line of the README's code blocks and of the
// man page's EXAMPLES that begins with "termfit", in the order the document
// gives them, in a scratch folder of its own for each document, with termfit
// on the PATH and a server of the test's own as the mirror of FRED and of
// the Treasury. The server gives the sample data's days (1962 to 2002) as
// the sources give them, and the folder begins with the tables a user would
// download by hand (DGS*.csv, fred-treasury-daily.tsv, the Treasury's
// treasury-2001.csv and treasury-2002.csv) made from the same days. A
// command that ends with a status other than 0 fails the test, naming its
// document, its line and what it wrote on standard error; the commands
// after it are not run. The set-up commands of the README (make, cmake,
// apt) are not run here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HttpServer.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A command line of a document, where it stands.
struct Example {
  int line;  // counted from 1
  std::string command;
};

// The command lines of the README: the lines of its code blocks (indented
// by four blanks or more) that begin with "termfit ", a line ending with a
// backslash joined to the next.
std::vector<Example> ReadmeExamples(const std::string& text) {
  std::vector<Example> examples;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || start < 4 || line.compare(start, 8, "termfit ") != 0) continue;
    Example example{number, line.substr(start)};
    while (!example.command.empty() && example.command.back() == '\\' && std::getline(lines, line)) {
      ++number;
      example.command.back() = ' ';
      example.command +=
          line.substr(line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' '));
    }
    examples.push_back(example);
  }
  return examples;
}

// `text` of a man page with its escapes of the examples written plainly.
std::string Unescaped(std::string text) {
  const std::pair<std::string, std::string> escapes[] = {{"\\-", "-"},    {"\\(aq", "'"},  {"\\(dq", "\""},
                                                         {"\\(lq", "\""}, {"\\(rq", "\""}, {"\\e", "\\"}};
  for (const auto& [from, to] : escapes)
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  return text;
}

// The command lines of the man page's EXAMPLES: the lines between .nf and
// .fi that begin with "termfit ".
std::vector<Example> ManExamples(const std::string& page) {
  std::vector<Example> examples;
  std::istringstream lines(page);
  std::string line;
  bool inExamples = false;
  bool filled = true;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.starts_with(".SH ")) inExamples = line == ".SH EXAMPLES";
    if (!inExamples) continue;
    if (line == ".nf") filled = false;
    if (line == ".fi") filled = true;
    const std::string plain = Unescaped(line);
    if (!filled && plain.starts_with("termfit ")) examples.push_back({number, plain});
  }
  return examples;
}

// A day of the sample data: the date YYYY-MM-DD and the twelve columns.
struct SampleDay {
  std::string iso;
  std::vector<std::string> columns;  // "ND" for none
};

// The sample data's days, 1962 to 2002, and its days of 1975 to 1998 once
// more as the days of 2003 to 2026 (28 years on, each day on its weekday and
// a leap day still one), so that the examples' later days have data too.
std::vector<SampleDay> SampleDays() {
  std::vector<SampleDay> days;
  std::istringstream lines(ReadFile(TS_SAMPLE_DATA_FILE));
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (number <= 41 || line.size() < 9) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    SampleDay day{line.substr(0, 4) + "-" + line.substr(4, 2) + "-" + line.substr(7, 2), {}};
    std::istringstream fields(line.substr(9));
    for (std::string field; fields >> field;) day.columns.push_back(field);
    if (day.columns.size() == 12) days.push_back(std::move(day));
  }
  const std::size_t sample = days.size();
  for (std::size_t i = 0; i < sample; ++i) {
    const int year = std::atoi(days[i].iso.substr(0, 4).c_str());
    if (year < 1975 || year > 1998) continue;
    SampleDay later = days[i];
    later.iso.replace(0, 4, std::to_string(year + 28));
    days.push_back(std::move(later));
  }
  return days;
}

// FRED's series and the column of the term data layout each fills.
const std::vector<std::pair<std::string, std::size_t>> fredSeries = {
    {"DGS1MO", 0}, {"DGS3MO", 1}, {"DGS6MO", 2}, {"DGS1", 3},   {"DGS2", 4},  {"DGS3", 5},
    {"DGS5", 6},   {"DGS7", 7},   {"DGS10", 8},  {"DGS20", 10}, {"DGS30", 11}};

std::string FredValue(const std::string& column) { return column == "ND" ? "." : column; }

// One series as FRED gives it: "DATE,DGS10", then a line a day.
std::string FredCsv(const std::vector<SampleDay>& days, std::size_t series) {
  const auto& [name, column] = fredSeries[series];
  std::string csv = "DATE," + name + "\n";
  for (const SampleDay& day : days) csv += day.iso + "," + FredValue(day.columns[column]) + "\n";
  return csv;
}

// All series as one tab-separated table with a DATE column.
std::string FredTable(const std::vector<SampleDay>& days) {
  std::string table = "DATE";
  for (const auto& series : fredSeries) table += "\t" + series.first;
  table += "\n";
  for (const SampleDay& day : days) {
    table += day.iso;
    for (const auto& series : fredSeries) table += "\t" + FredValue(day.columns[series.second]);
    table += "\n";
  }
  return table;
}

// The Treasury's table of `year`: "Date" as MM/DD/YYYY, then "1 Mo" ...
// "30 Yr", newest first; a year without days has its header alone.
std::string TreasuryCsv(const std::vector<SampleDay>& days, int year) {
  std::string csv = "Date,1 Mo,2 Mo,3 Mo,4 Mo,6 Mo,1 Yr,2 Yr,3 Yr,5 Yr,7 Yr,10 Yr,20 Yr,30 Yr\n";
  const std::string yyyy = std::to_string(year);
  const std::size_t columns[] = {0, 99, 1, 99, 2, 3, 4, 5, 6, 7, 8, 10, 11};  // 99: 2 Mo and 4 Mo, not in the layout
  for (auto it = days.rbegin(); it != days.rend(); ++it) {
    if (!it->iso.starts_with(yyyy)) continue;
    csv += it->iso.substr(5, 2) + "/" + it->iso.substr(8, 2) + "/" + yyyy;
    for (std::size_t column : columns)
      csv += "," + (column == 99 || it->columns[column] == "ND" ? std::string() : it->columns[column]);
    csv += "\n";
  }
  return csv;
}

class DocsExamplesTest : public testing::Test {
 protected:
  DocsExamplesTest() : days_(SampleDays()), server_([this](const std::string& target) { return Reply(target); }) {}

  HttpReply Reply(const std::string& target) const {
    for (std::size_t s = 0; s < fredSeries.size(); ++s)
      if (target == "/fred?id=" + fredSeries[s].first) return {200, FredCsv(days_, s), {}, HttpReply::Shape::whole};
    if (target.starts_with("/ust/") && target.ends_with(".csv"))
      return {200, TreasuryCsv(days_, std::atoi(target.substr(5, 4).c_str())), {}, HttpReply::Shape::whole};
    return {404, "Not Found", {}, HttpReply::Shape::whole};
  }

  // Runs `examples` of the document `name` in order in a scratch folder of
  // their own, and fails at the first that fails.
  void RunInOrder(const std::string& name, const std::vector<Example>& examples) {
    ASSERT_FALSE(examples.empty()) << name << " holds no termfit command";
    TempWorkDir dir;
    for (std::size_t s = 0; s < fredSeries.size(); ++s) dir.Write(fredSeries[s].first + ".csv", FredCsv(days_, s));
    dir.Write("fred-treasury-daily.tsv", FredTable(days_));
    for (const int year : {2001, 2002})
      dir.Write("treasury-" + std::to_string(year) + ".csv", TreasuryCsv(days_, year));
    const std::string path = fs::path(TS_TERMFIT).parent_path().string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    setenv("TERMFIT_FRED_URL", server_.Url("/fred").c_str(), 1);
    setenv("TERMFIT_TREASURY_URL", server_.Url("/ust").c_str(), 1);
    unsetenv("FRED_API_KEY");
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    for (const Example& example : examples) {
      dir.Write(".example.sh", example.command + "\n");
      const int status = std::system("timeout 300 sh .example.sh > .example.out 2> .example.err");
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code != 0) {
        ADD_FAILURE() << name << ", line " << example.line << ": " << example.command << "\nended with " << code
                      << "; its standard error:\n"
                      << ReadFile(dir.Path() / ".example.err");
        return;
      }
    }
  }

  const std::vector<SampleDay> days_;
  LocalHttpServer server_;  // last: stopped before what its handler uses goes
};

TEST_F(DocsExamplesTest, EveryCommandOfTheReadmeRunsInItsOrder) {
  RunInOrder("README.md", ReadmeExamples(ReadFile(fs::path(TS_SOURCE_DIR) / "README.md")));
}

TEST_F(DocsExamplesTest, EveryExampleOfTheManPageRunsInItsOrder) {
  RunInOrder("termfit.1 EXAMPLES", ManExamples(ReadFile(fs::path(TS_SOURCE_DIR) / "tools/termfit/termfit.1")));
}

// The readers of the documents find what they should, and only that.
TEST(DocsExamples, AreReadFromCodeBlocksAndTheExamplesSection) {
  const std::string readme =
      "Prose about termfit fit.\n\n    termfit fit --kind all > fits.csv   # a comment\n    make test\n"
      "       termfit import --out t.txt \\\n           DGS10.csv\n  termfit not code\n";
  const std::vector<Example> fromReadme = ReadmeExamples(readme);
  ASSERT_EQ(fromReadme.size(), 2u);
  EXPECT_EQ(fromReadme[0].line, 3);
  EXPECT_EQ(fromReadme[0].command, "termfit fit --kind all > fits.csv   # a comment");
  EXPECT_EQ(fromReadme[1].line, 5);
  EXPECT_EQ(fromReadme[1].command, "termfit import --out t.txt  DGS10.csv");
  const std::string page =
      ".SH OPTIONS\n.nf\ntermfit fit \\-\\-no\n.fi\n.SH EXAMPLES\nText termfit\n.nf\ntermfit fit \\-\\-kind all\n.fi\n"
      "termfit prose\n.SH FILES\n";
  const std::vector<Example> fromPage = ManExamples(page);
  ASSERT_EQ(fromPage.size(), 1u);
  EXPECT_EQ(fromPage[0].line, 8);
  EXPECT_EQ(fromPage[0].command, "termfit fit --kind all");
}

}  // namespace
