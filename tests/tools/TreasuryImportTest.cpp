// termfit import of the Treasury's daily par yield curve tables: dates
// MM/DD/YYYY newest first, quoted or plain headers, the terms each year has,
// the terms the layout has no column for left out with one note, and what
// is refused. Also the readers of the pieces of such a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImportCommand.h"
#include "TestSupport.h"
#include "sources/Treasury.h"
#include "termdata/TermDataLayout.h"

namespace {

CommandOutcome Import(const std::vector<std::string>& args) { return RunCommand(importCommand, args); }

// The lines of a CRLF text, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The data lines of a term data file, without their line ends.
std::vector<std::string> DataLines(const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  return lines.size() <= headerLines ? std::vector<std::string>{}
                                     : std::vector<std::string>(lines.begin() + headerLines, lines.end());
}

// A year of today's form: quoted terms, 2 Mo and 4 Mo, newest first.
const std::string kTable2023 =
    "Date,\"1 Mo\",\"2 Mo\",\"3 Mo\",\"4 Mo\",\"6 Mo\",\"1 Yr\",\"2 Yr\",\"3 Yr\",\"5 Yr\",\"7 Yr\",\"10 Yr\",\"20 "
    "Yr\",\"30 Yr\"\n"
    "12/29/2023,5.60,5.59,5.40,5.41,5.26,4.79,4.23,4.01,3.84,3.88,3.88,4.20,4.03\n"
    "12/28/2023,5.57,5.55,5.45,5.44,5.28,4.82,4.26,4.02,3.83,3.84,3.84,4.14,3.98\n";
// An early year: no 1-month term yet, plain headers, a gap.
const std::string kTable1990 =
    "Date,3 Mo,6 Mo,1 Yr,2 Yr,3 Yr,5 Yr,7 Yr,10 Yr,20 Yr,30 Yr\n"
    "01/03/1990,7.89,7.94,7.85,7.94,7.96,7.92,8.04,7.99,,8.04\n"
    "1/2/1990,7.83,7.89,7.81,7.87,7.90,7.87,7.98,7.94,N/A,8.00\n";

class TreasuryImportTest : public testing::Test {
 protected:
  TempWorkDir dir;
};

TEST_F(TreasuryImportTest, YearsCombineInDateOrderWithTheirTerms) {
  dir.Write("2023.csv", kTable2023);
  dir.Write("1990.csv", kTable1990);
  const CommandOutcome outcome = Import({"--out", "out.txt", "2023.csv", "1990.csv"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "wrote 4 dates (1990-01-02 to 2023-12-29) to \"out.txt\"\n");
  EXPECT_EQ(outcome.err,
            "termfit import: note: left out the Treasury's terms \"2 Mo\", \"4 Mo\", which the term data layout has "
            "no column for\n");
  const std::string text = ReadFile(dir.Path() / "out.txt");
  EXPECT_EQ(DataLines(text), (std::vector<std::string>{
                                 "199001.02   ND 7.83 7.89 7.81 7.87 7.90 7.87 7.98 7.94 ND ND 8.00",
                                 "199001.03   ND 7.89 7.94 7.85 7.94 7.96 7.92 8.04 7.99 ND ND 8.04",
                                 "202312.28   5.57 5.45 5.28 4.82 4.26 4.02 3.83 3.84 3.84 ND 4.14 3.98",
                                 "202312.29   5.60 5.40 5.26 4.79 4.23 4.01 3.84 3.88 3.88 ND 4.20 4.03",
                             }));
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[1], "Source: U.S. Department of the Treasury, Daily Treasury Par Yield Curve Rates,");
  EXPECT_EQ(lines[4], "  \"2023.csv\": DGS1MO DGS3MO DGS6MO DGS1 DGS2 DGS3 DGS5 DGS7 DGS10 DGS20 DGS30");
  EXPECT_EQ(lines[5], "  \"1990.csv\": DGS3MO DGS6MO DGS1 DGS2 DGS3 DGS5 DGS7 DGS10 DGS20 DGS30");
}

TEST_F(TreasuryImportTest, NewTermsAreLeftOutWithTheNoteAndTheRestRead) {
  struct Case {
    const char* what;
    std::string content;
    std::string data;
    std::string err;
  };
  const Case cases[] = {
      {"a new term in weeks", "Date,\"6 Wk\",\"10 Yr\"\n02/18/2025,4.31,4.55\n",
       "202502.18   ND ND ND ND ND ND ND ND 4.55 ND ND ND",
       "termfit import: note: left out the Treasury's term \"6 Wk\", which the term data layout has no column for\n"},
      {"a new term of a fraction of months", "Date,1.5 Month,1 Month\n02/18/2025,4.31,4.30\n",
       "202502.18   4.30 ND ND ND ND ND ND ND ND ND ND ND",
       "termfit import: note: left out the Treasury's term \"1.5 Month\", which the term data layout has no column "
       "for\n"},
      {"a new term in years", "Date,15 Yr,30 Yr\n02/18/2025,4.6,4.7\n",
       "202502.18   ND ND ND ND ND ND ND ND ND ND ND 4.7",
       "termfit import: note: left out the Treasury's term \"15 Yr\", which the term data layout has no column for\n"},
      {"quoted values and date", "\"Date\",\"10 Yr\"\n\"02/18/2025\",\"4.55\"\n",
       "202502.18   ND ND ND ND ND ND ND ND 4.55 ND ND ND", ""},
      {"CRLF line ends", "Date,10 Yr\r\n02/18/2025,4.55\r\n", "202502.18   ND ND ND ND ND ND ND ND 4.55 ND ND ND", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("year.csv", c.content);
    const CommandOutcome outcome = Import({"--out", "out.txt", "--force", "year.csv"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(DataLines(ReadFile(dir.Path() / "out.txt")), std::vector<std::string>{c.data});
  }
}

TEST_F(TreasuryImportTest, TreasuryAndFredTablesCombineByDate) {
  dir.Write("2023.csv", kTable2023);
  dir.Write("DGS10.csv", "observation_date,DGS10\n2023-12-27,3.79\n2023-12-28,3.84\n");
  const CommandOutcome outcome = Import({"--out", "out.txt", "2023.csv", "DGS10.csv"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::string text = ReadFile(dir.Path() / "out.txt");
  EXPECT_EQ(DataLines(text), (std::vector<std::string>{
                                 "202312.27   ND ND ND ND ND ND ND ND 3.79 ND ND ND",
                                 "202312.28   5.57 5.45 5.28 4.82 4.26 4.02 3.83 3.84 3.84 ND 4.14 3.98",
                                 "202312.29   5.60 5.40 5.26 4.79 4.23 4.01 3.84 3.88 3.88 ND 4.20 4.03",
                             }));
  EXPECT_EQ(Lines(text)[1], "Sources: release H.15 of the Federal Reserve Board as distributed by FRED, and");
}

TEST_F(TreasuryImportTest, BadTablesAreRefusedWithFileLineAndProblem) {
  struct Case {
    const char* what;
    std::string content;
    std::string message;
  };
  const Case cases[] = {
      {"an unknown column", "Date,10 Yr,Remark\n", "line 1: unknown column \"Remark\""},
      {"a FRED series under Date", "Date,DGS10\n", "line 1: unknown column \"DGS10\""},
      {"a term twice", "Date,10 Yr,\"10 Yr\"\n", "line 1: duplicate term \"10 Yr\""},
      {"one term two ways", "Date,1 Yr,12 Mo\n", "line 1: duplicate term \"12 Mo\""},
      {"no term", "Date\n", "line 1: no term column after Date"},
      {"an ISO date", "Date,10 Yr\n2023-12-29,3.88\n", "line 2: malformed date \"2023-12-29\""},
      {"a two-digit year", "Date,10 Yr\n12/29/23,3.88\n", "line 2: malformed date \"12/29/23\""},
      {"no such day", "Date,10 Yr\n02/30/2023,3.88\n", "line 2: malformed date \"02/30/2023\""},
      {"day and month swapped", "Date,10 Yr\n29/12/2023,3.88\n", "line 2: malformed date \"29/12/2023\""},
      {"a garbage value", "Date,10 Yr\n12/29/2023,3,88\n", "line 2: 3 fields where the header has 2"},
      {"a word for a value", "Date,10 Yr\n12/29/2023,n.a.\n", "line 2: malformed value \"n.a.\" for \"10 Yr\""},
      {"a day twice", "Date,10 Yr\n12/29/2023,3.88\n12/29/2023,3.88\n",
       "line 3: duplicate date 2023-12-29 (also on line 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("year.csv", c.content);
    const CommandOutcome outcome = Import({"--out", "out.txt", "year.csv"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "termfit import: \"year.csv\", " + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.txt"));
  }
}

TEST(TreasuryTable, TermsInMonths) {
  struct Case {
    const char* name;
    std::optional<int> months;
  };
  const Case cases[] = {
      {"1 Mo", 1},       {"3 Month", 3}, {"6 Months", 6}, {"1 Yr", 12},     {"10 Year", 120},
      {"30 Years", 360}, {"6 Wk", 0},    {"1.5 Mo", 0},   {"10 yr", {}},    {"10Yr", {}},
      {"10  Yr", {}},    {"Yr", {}},     {"-1 Yr", {}},   {"1.5.1 Mo", {}}, {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TreasuryTermMonths(c.name), c.months) << c.name;
}

TEST(TreasuryTable, DatesAreMonthDayYear) {
  EXPECT_EQ(ParseTreasuryDate("12/29/2023"), (Date{2023, 12, 29}));
  EXPECT_EQ(ParseTreasuryDate("1/2/1990"), (Date{1990, 1, 2}));
  EXPECT_EQ(ParseTreasuryDate("02/29/2024"), (Date{2024, 2, 29}));
  for (const char* text : {"02/29/2023", "13/01/2023", "00/10/2023", "1/2/90", "1/2/19900", "1-2-1990", "1/2", ""})
    EXPECT_EQ(ParseTreasuryDate(text), std::nullopt) << text;
}

}  // namespace
