// The shipped sample data file and its generator make_sample_data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "calendar/Calendar.h"
#include "termdata/TermDataLayout.h"

namespace {

using std::chrono::sys_days;

// Runs the generator with `arguments` (and stderr into err.txt of the working
// directory); gives its exit status.
int RunGenerator(const std::string& arguments) {
  const std::string command = std::string("\"") + TS_MAKE_SAMPLE_DATA + "\" " + arguments + " 2> err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Splits text at CRLF; `rest` receives what follows the last CRLF.
std::vector<std::string> CrlfLines(const std::string& text, std::string& rest) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  rest = text.substr(start);
  return lines;
}

// The key of a day's line as the window looks it up: the calendar's KeyText
// of the day's two-digit date.
std::string KeyOf(sys_days d) {
  const std::chrono::year_month_day ymd{d};
  const DateNumbers numbers = {static_cast<int>(ymd.year()) % 100, static_cast<int>(static_cast<unsigned>(ymd.month())),
                               static_cast<int>(static_cast<unsigned>(ymd.day()))};
  return Calendar().KeyText(numbers);
}

struct DataLine {
  std::string key;
  std::vector<std::string> columns;  // the twelve columns, "ND" or a rate
};

// The shipped file, read once: its CRLF lines and the data lines after the header.
struct SampleFile {
  std::string text;
  std::vector<std::string> lines;
  std::string rest;
  std::vector<DataLine> data;
};

const SampleFile& Sample() {
  static const SampleFile sample = [] {
    SampleFile s;
    s.text = ReadFile(TS_SAMPLE_DATA_FILE);
    s.lines = CrlfLines(s.text, s.rest);
    for (std::size_t i = headerLines; i < s.lines.size(); ++i) {
      DataLine d{s.lines[i].substr(0, keyLength), {}};
      std::istringstream columns(s.lines[i].size() > 12 ? s.lines[i].substr(12) : "");
      for (std::string c; columns >> c;) d.columns.push_back(c);
      s.data.push_back(d);
    }
    return s;
  }();
  return sample;
}

const DataLine* FindLine(const std::string& key) {
  for (const DataLine& d : Sample().data) {
    if (d.key == key) return &d;
  }
  return nullptr;
}

// 'D' for a column with a rate, '-' for ND.
std::string QuotePattern(const DataLine& d) {
  std::string pattern;
  for (const std::string& c : d.columns) pattern += c == noQuote ? '-' : 'D';
  return pattern;
}

// Columns that the program reads as points: all but the 1-month column and
// the unused slot.
bool IsReadable(std::size_t column) { return column != 0 && column != 9; }

TEST(SampleDataGenerator, ReproducesTheShippedFileByteForByte) {
  const std::string shipped = ReadFile(TS_SAMPLE_DATA_FILE);
  ASSERT_FALSE(shipped.empty()) << TS_SAMPLE_DATA_FILE;
  TempWorkDir dir;
  ASSERT_EQ(RunGenerator("termdata.txt"), 0) << ReadFile("err.txt");
  EXPECT_EQ(ReadFile("err.txt"), "");
  const std::string generated = ReadFile("termdata.txt");
  EXPECT_EQ(generated.size(), shipped.size());
  EXPECT_TRUE(generated == shipped) << "run the target sample_data to refresh data/termdata.txt";
}

TEST(SampleDataGenerator, ReportsBadUseAndUnwritablePaths) {
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"", 2, "usage: make_sample_data OUTPUT\n"},
      {"a.txt b.txt", 2, "usage: make_sample_data OUTPUT\n"},
      {"missing/termdata.txt", 1, "make_sample_data: cannot write missing/termdata.txt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempWorkDir dir;
    EXPECT_EQ(RunGenerator(c.arguments), c.status);
    EXPECT_EQ(ReadFile("err.txt"), c.message);
    EXPECT_FALSE(std::filesystem::exists("a.txt"));
  }
}

TEST(SampleData, HasExactly41HeaderLinesAndCrlfLineEnds) {
  const SampleFile& s = Sample();
  ASSERT_GT(s.lines.size(), 42u);
  EXPECT_EQ(s.rest, "") << "the last line must end with CRLF";
  const std::regex dataLine(R"(\d{6}\.\d{2}   .*)");
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(s.lines[i].find_first_of("\r\n"), std::string::npos) << "a stray CR or LF";
    EXPECT_EQ(std::regex_match(s.lines[i], dataLine), i >= headerLines);
  }
  EXPECT_EQ(s.lines[headerLines].substr(0, keyLength), "196201.02");
  EXPECT_EQ(s.lines[0], "SAMPLE DATA: SYNTHETIC YIELDS, NOT MARKET DATA.");
  const auto header = std::vector<std::string>(s.lines.begin(), s.lines.begin() + headerLines);
  EXPECT_NE(std::find(header.begin(), header.end(), "    termfit import --out termdata.txt SOURCE..."), header.end())
      << "the header tells how to build a file of real yields";
}

TEST(SampleData, EveryDataLineHasTheLayout) {
  const std::regex layout(R"(\d{6}\.\d{2}   (ND|\d{1,2}\.\d{2})( (ND|\d{1,2}\.\d{2})){11})");
  for (std::size_t i = headerLines; i < Sample().lines.size(); ++i) {
    const std::string& line = Sample().lines[i];
    ASSERT_TRUE(std::regex_match(line, layout)) << "line " << i + 1 << ": " << line;
  }
  for (const DataLine& d : Sample().data) {
    ASSERT_EQ(d.columns.size(), 12u) << d.key;
    EXPECT_EQ(d.columns[unusedColumn], noQuote) << d.key << ": the unused slot";
  }
}

TEST(SampleData, HasALineForEveryBusinessDayAndNoWeekend) {
  std::vector<std::string> expected;
  const sys_days last = sys_days{std::chrono::year{2002} / 11 / 22};
  for (sys_days d = sys_days{std::chrono::year{1962} / 1 / 2}; d <= last; d += std::chrono::days{1}) {
    const std::chrono::weekday w{d};
    if (w != std::chrono::Saturday && w != std::chrono::Sunday) expected.push_back(KeyOf(d));
  }
  std::vector<std::string> keys;
  for (const DataLine& d : Sample().data) keys.push_back(d.key);
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(keys[i], expected[i]) << "data line " << i + 1;
  }

  // Written out: the first and last days, and days that follow each other
  // over a weekend, into the year 2000 among them.
  EXPECT_EQ(keys.front(), "196201.02");
  EXPECT_EQ(keys.back(), "200211.22");
  const struct {
    const char* key;
    const char* next;
  } neighbours[] = {
      {"196201.02", "196201.03"}, {"196201.05", "196201.08"}, {"199912.31", "200001.03"},
      {"200111.09", "200111.12"}, {"200211.21", "200211.22"},
  };
  for (const auto& n : neighbours) {
    const auto day = std::find(keys.begin(), keys.end(), n.key);
    ASSERT_NE(day, keys.end()) << n.key;
    ASSERT_NE(std::next(day), keys.end()) << n.key;
    EXPECT_EQ(*std::next(day), n.next) << n.key;
  }
}

// Which columns carry a rate on chosen days: holidays under each rule, the
// days around the start or end of each series, and days that a wrong rule
// would take for holidays.
TEST(SampleData, QuotesAndHolidaysOnChosenDays) {
  struct Case {
    const char* key;
    const char* pattern;  // 1M 3M 6M 1Y 2Y 3Y 5Y 7Y 10Y slot 20Y 30Y
    const char* why;
  };
  const Case cases[] = {
      {"200111.09", "DDDDDDDDD-DD", "the default day: every readable maturity"},
      {"200111.12", "------------", "Veterans Day on a Sunday, kept on Monday"},
      {"200111.13", "DDDDDDDDD-DD", "the day after it"},
      {"200111.22", "------------", "Thanksgiving"},
      {"200211.22", "DDDDDDDDD-DD", "the last day"},
      {"196201.02", "---D-DD-D-D-", "the first day"},
      {"196202.22", "------------", "Washington's Birthday on its date"},
      {"197102.15", "------------", "Washington's Birthday on the 3rd Monday"},
      {"197102.22", "---D-DDDD-D-", "Feb 22 after the Monday rule"},
      {"196205.30", "------------", "Memorial Day on its date"},
      {"197105.31", "------------", "Memorial Day on the last Monday"},
      {"196209.03", "------------", "Labor Day"},
      {"196210.12", "------------", "Columbus Day on its date"},
      {"197110.11", "------------", "Columbus Day on the 2nd Monday"},
      {"197110.25", "------------", "Veterans Day on the 4th Monday of October"},
      {"197111.11", "---D-DDDD-D-", "Nov 11 while Veterans Day was in October"},
      {"197811.10", "------------", "Veterans Day on a Saturday, kept on Friday"},
      {"197607.05", "------------", "Independence Day on a Sunday"},
      {"197612.24", "------------", "Christmas on a Saturday"},
      {"199912.31", "------------", "New Year's Day on a Saturday"},
      {"199701.20", "-DDDDDDDD-DD", "the 3rd Monday of January before 1998"},
      {"199801.19", "------------", "Martin Luther King Jr. Day"},
      {"196906.30", "---D-DD-D-D-", "before the 7-year series"},
      {"196907.01", "---D-DDDD-D-", "the first 7-year quote"},
      {"197605.28", "---D-DDDD-D-", "before the 2-year series"},
      {"197606.01", "---DDDDDD-D-", "the first 2-year quote"},
      {"197702.14", "---DDDDDD-D-", "before the 30-year series"},
      {"197702.15", "---DDDDDD-DD", "the first 30-year quote"},
      {"198108.31", "---DDDDDD-DD", "before the 3- and 6-month series"},
      {"198109.01", "-DDDDDDDD-DD", "the first 3- and 6-month quotes"},
      {"198612.31", "-DDDDDDDD-DD", "the last 20-year quote before the break"},
      {"198701.02", "-DDDDDDDD--D", "the 20-year break"},
      {"199309.30", "-DDDDDDDD--D", "the last day of the break"},
      {"199310.01", "-DDDDDDDD-DD", "20-year quotes again"},
      {"200107.30", "-DDDDDDDD-DD", "before the 1-month series"},
      {"200107.31", "DDDDDDDDD-DD", "the first 1-month quote"},
  };
  for (const Case& c : cases) {
    const DataLine* d = FindLine(c.key);
    ASSERT_NE(d, nullptr) << c.key << " (" << c.why << ")";
    EXPECT_EQ(QuotePattern(*d), c.pattern) << c.key << " (" << c.why << ")";
  }
}

TEST(SampleData, RatesArePlausibleAndNoDayIsFlat) {
  for (const DataLine& d : Sample().data) {
    std::set<double> readable;
    bool anyQuote = false;
    for (std::size_t c = 0; c < d.columns.size(); ++c) {
      if (d.columns[c] == noQuote) continue;
      anyQuote = true;
      const double rate = std::stod(d.columns[c]);
      EXPECT_GE(rate, 0.5) << d.key << " column " << c;
      EXPECT_LE(rate, 20.0) << d.key << " column " << c;
      if (IsReadable(c)) readable.insert(rate);
    }
    if (anyQuote) {
      EXPECT_GE(readable.size(), 2u) << d.key << ": every readable rate is the same";
    }
  }
}

}  // namespace
