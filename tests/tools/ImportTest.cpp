// termfit import: the term data file it builds from FRED tables, combining
// sources, the date range, refusals with their messages, and that an error
// never leaves a changed or half-written output. Also the command-line
// helpers it is built on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ImportCommand.h"
#include "TestSupport.h"
#include "termdata/TermDataLayout.h"

namespace fs = std::filesystem;

namespace {

const std::string kUsage =
    "usage: termfit import --out FILE [--force] [--from YYYY-MM-DD]\n"
    "                      [--to YYYY-MM-DD] SOURCE ...\n";

// The header of a table with all eleven series, in the order FRED gives them.
const std::string kAllSeries = "DATE\tDGS1\tDGS10\tDGS1MO\tDGS2\tDGS20\tDGS3\tDGS30\tDGS3MO\tDGS5\tDGS6MO\tDGS7\n";

CommandOutcome Import(const std::vector<std::string>& args) { return RunCommand(importCommand, args); }

// The text after the header lines.
std::string DataPart(const std::string& text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < headerLines && start != std::string::npos; ++i) {
    const std::size_t end = text.find('\n', start);
    start = end == std::string::npos ? end : end + 1;
  }
  return start == std::string::npos ? std::string() : text.substr(start);
}

// The lines of a CRLF text, without their line ends.
std::vector<std::string> CrlfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text after the last CRLF";
  return lines;
}

// The names in the working directory, to see that no temporary file stayed.
std::vector<std::string> DirectoryNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ImportTest : public testing::Test {
 protected:
  // Runs an import into "out.txt" and gives the data part of what it wrote.
  std::string ImportData(const std::vector<std::string>& sources) {
    std::vector<std::string> args = {"--out", "out.txt"};
    args.insert(args.end(), sources.begin(), sources.end());
    const CommandOutcome outcome = Import(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Nothing but the note on days beyond the window's reach.
    EXPECT_TRUE(outcome.err.empty() || outcome.err.starts_with("termfit import: note: ")) << outcome.err;
    return DataPart(ReadFile(dir.Path() / "out.txt"));
  }

  TempWorkDir dir;
};

TEST_F(ImportTest, TableBecomesHeaderAndOneLinePerDateInOrder) {
  dir.Write("table.tsv", kAllSeries +
                             "1962-01-03\t3.24\t4.03\t\t\t\t3.70\t\t\t3.87\t\t\n"
                             "2001-11-13\t2.07\t4.41\t1.94\t2.54\t5.10\t2.96\t4.92\t1.84\t3.69\t1.86\t4.17\n"
                             "2001-11-12\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\t.\n"
                             "1962-01-02\t3.22\t4.06\t\t.\t\t3.70\t\t\t3.88\t\t\n");
  const CommandOutcome outcome = Import({"--out", "out.txt", "table.tsv"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "wrote 4 dates (1962-01-02 to 2001-11-13) to \"out.txt\"\n");
  EXPECT_EQ(outcome.err, "");

  const std::vector<std::string> lines = CrlfLines(ReadFile(dir.Path() / "out.txt"));
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[4], "  \"table.tsv\": DGS1 DGS10 DGS1MO DGS2 DGS20 DGS3 DGS30 DGS3MO DGS5 DGS6MO DGS7");
  const std::vector<std::string> data(lines.begin() + headerLines, lines.end());
  EXPECT_EQ(data, (std::vector<std::string>{
                      "196201.02   ND ND ND 3.22 ND 3.70 3.88 ND 4.06 ND ND ND",
                      "196201.03   ND ND ND 3.24 ND 3.70 3.87 ND 4.03 ND ND ND",
                      "200111.12   ND ND ND ND ND ND ND ND ND ND ND ND",
                      "200111.13   1.94 1.84 1.86 2.07 2.54 2.96 3.69 4.17 4.41 ND 5.10 4.92",
                  }));
}

TEST_F(ImportTest, SingleSeriesCsvForms) {
  struct Case {
    const char* what;
    std::string content;
    std::string data;
  };
  const Case cases[] = {
      {"DATE header", "DATE,DGS10\n1962-01-02,4.06\n", "196201.02   ND ND ND ND ND ND ND ND 4.06 ND ND ND\r\n"},
      {"observation_date header", "observation_date,DGS30\n1977-02-15,7.70\n",
       "197702.15   ND ND ND ND ND ND ND ND ND ND ND 7.70\r\n"},
      {"CRLF line ends", "DATE,DGS3MO\r\n1981-09-01,16.97\r\n",
       "198109.01   ND 16.97 ND ND ND ND ND ND ND ND ND ND\r\n"},
      {"byte order mark", "\xEF\xBB\xBFobservation_date,DGS1\n1962-01-02,3.22\n",
       "196201.02   ND ND ND 3.22 ND ND ND ND ND ND ND ND\r\n"},
      {"no final line end", "DATE,DGS10\n1962-01-02,4.06\n1962-01-03,4.03",
       "196201.02   ND ND ND ND ND ND ND ND 4.06 ND ND ND\r\n"
       "196201.03   ND ND ND ND ND ND ND ND 4.03 ND ND ND\r\n"},
      {"empty lines", "DATE,DGS10\n\n1962-01-02,4.06\n\r\n\n", "196201.02   ND ND ND ND ND ND ND ND 4.06 ND ND ND\r\n"},
      {"missing values", "DATE,DGS10\n1962-01-02,.\n1962-01-03,\n",
       "196201.02   ND ND ND ND ND ND ND ND ND ND ND ND\r\n"
       "196201.03   ND ND ND ND ND ND ND ND ND ND ND ND\r\n"},
      {"values kept as written", "DATE,DGS1MO,DGS2\n2000-02-29,-0.01,5\n2020-03-09,0.040,-0\n",
       "200002.29   -0.01 ND ND ND 5 ND ND ND ND ND ND ND\r\n"
       "202003.09   0.040 ND ND ND -0 ND ND ND ND ND ND ND\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("series.csv", c.content);
    EXPECT_EQ(ImportData({"--force", "series.csv"}), c.data);
  }
}

TEST_F(ImportTest, SourcesCombineByDate) {
  dir.Write("a.tsv",
            "DATE\tDGS1\tDGS10\n"
            "1962-01-02\t3.22\t.\n"
            "1962-01-03\t3.24\t4.03\n");
  // Fills DGS10 where a.tsv lacked it, repeats a value in another writing,
  // and brings a date of its own.
  dir.Write("b.csv",
            "DATE,DGS10\n"
            "1962-01-02,4.06\n"
            "1962-01-03,4.030\n"
            "1962-01-04,3.99\n");
  dir.Write("c.csv",
            "observation_date,DGS30\n"
            "1962-01-03,4.10\n");
  EXPECT_EQ(ImportData({"a.tsv", "b.csv", "c.csv"}),
            "196201.02   ND ND ND 3.22 ND ND ND ND 4.06 ND ND ND\r\n"
            "196201.03   ND ND ND 3.24 ND ND ND ND 4.03 ND ND 4.10\r\n"
            "196201.04   ND ND ND ND ND ND ND ND 3.99 ND ND ND\r\n");
}

TEST_F(ImportTest, EqualValuesInAnotherWritingAreNoConflict) {
  dir.Write("a.csv", "DATE,DGS10\n1962-01-02,0\n1962-01-03,04.50\n");
  dir.Write("b.csv", "DATE,DGS10\n1962-01-02,-0.00\n1962-01-03,4.5\n");
  EXPECT_EQ(ImportData({"a.csv", "b.csv"}),
            "196201.02   ND ND ND ND ND ND ND ND 0 ND ND ND\r\n"
            "196201.03   ND ND ND ND ND ND ND ND 04.50 ND ND ND\r\n");
}

TEST_F(ImportTest, ConflictingValuesNameBothFiles) {
  dir.Write("a.tsv", "DATE\tDGS1\tDGS10\n1962-01-02\t3.22\t4.06\n");
  dir.Write("b.csv", "DATE,DGS10\n1962-01-01,4.00\n1962-01-02,4.07\n");
  const CommandOutcome outcome = Import({"--out", "out.txt", "a.tsv", "b.csv"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "termfit import: conflicting values for DGS10 on 1962-01-02: \"4.06\" in \"a.tsv\", "
            "line 2, and \"4.07\" in \"b.csv\", line 3\n");
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"a.tsv", "b.csv"}));
}

TEST_F(ImportTest, BadSourcesAreRefusedWithFileLineAndProblem) {
  struct Case {
    const char* what;
    std::string content;
    std::string message;
  };
  const std::string longValue(100000, '9');
  const Case cases[] = {
      {"unknown series", "DATE,DGS4\n1962-01-02,4.06\n", "line 1: unknown series \"DGS4\""},
      {"series names are case-sensitive", "DATE\tDGS1\tdgs10\n", "line 1: unknown series \"dgs10\""},
      {"empty column name", "DATE,DGS10,\n", "line 1: unknown series \"\""},
      {"duplicate series", "DATE,DGS10,DGS1,DGS10\n", "line 1: duplicate series \"DGS10\""},
      {"no date column", "date,DGS10\n1962-01-02,4.06\n",
       "line 1: not a FRED table: the first line does not begin with DATE or observation_date"},
      {"empty file", "", "line 1: not a FRED table: the first line does not begin with DATE or observation_date"},
      {"no series column", "DATE\n1962-01-02\n", "line 1: no series column after DATE"},
      {"line ends of a lone CR", "DATE,DGS10\r1962-01-02,4.06\r", "line 1: unknown series \"DGS10\\x0D1962-01-02\""},
      {"too many fields", "DATE,DGS10\n1962-01-02,4.06\n1962-01-03,4.03,4.01\n",
       "line 3: 3 fields where the header has 2"},
      {"too few fields", "DATE\tDGS1\tDGS10\n1962-01-02\t3.22\n", "line 2: 2 fields where the header has 3"},
      {"a date alone", "DATE,DGS10\n1962-01-02\n", "line 2: 1 field where the header has 2"},
      {"date without leading zeros", "DATE,DGS10\n1962-1-02,4.06\n", "line 2: malformed date \"1962-1-02\""},
      {"date in another order", "DATE,DGS10\n02/01/1962,4.06\n", "line 2: malformed date \"02/01/1962\""},
      {"no such day", "DATE,DGS10\n1962-02-30,4.06\n", "line 2: malformed date \"1962-02-30\""},
      {"no leap day in 1900", "DATE,DGS10\n1900-02-29,4.06\n", "line 2: malformed date \"1900-02-29\""},
      {"month 13", "DATE,DGS10\n1962-13-01,4.06\n", "line 2: malformed date \"1962-13-01\""},
      {"NUL byte in a date", std::string("DATE,DGS10\n1962-01-0") + '\0' + "2,4.06\n",
       "line 2: malformed date \"1962-01-0\\x002\""},
      {"duplicate date", "DATE,DGS10\n1962-01-02,4.06\n1962-01-03,4.03\n\n1962-01-02,4.06\n",
       "line 5: duplicate date 1962-01-02 (also on line 2)"},
      {"very long value", "DATE,DGS10\n1962-01-02," + longValue,
       "line 2: malformed value \"9999999999999999999999999999999999999999\"... for DGS10"},
      {"very long header", std::string(1 << 20, 'D'),
       "line 1: not a FRED table: the first line does not begin with DATE or observation_date"},
      {"header over 1 MiB", std::string((1 << 20) + 1, 'D'), "line 1 is longer than 1048576 bytes"},
      {"line over 1 MiB", "DATE,DGS10\n1962-01-02,4.06\n1962-01-03," + std::string(1 << 20, '9') + "\n",
       "line 3 is longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("source.csv", c.content);
    const CommandOutcome outcome = Import({"--out", "out.txt", "source.csv"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "termfit import: \"source.csv\", " + c.message + "\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"source.csv"});
  }
}

TEST_F(ImportTest, OnlyPlainDecimalNumbersAreValues) {
  const std::string accepted[] = {"4.06", "-0.01", "5", "0", "-0", "007.50", "123456789.123456789"};
  for (const std::string& value : accepted) {
    SCOPED_TRACE(value);
    dir.Write("s.tsv", "DATE\tDGS10\n1962-01-02\t" + value + "\n");
    EXPECT_EQ(ImportData({"--force", "s.tsv"}), "196201.02   ND ND ND ND ND ND ND ND " + value + " ND ND ND\r\n");
  }
  const std::string refused[] = {"4,06",
                                 ".5",
                                 "5.",
                                 "+5",
                                 "-",
                                 "--1",
                                 "1.2.3",
                                 "1e3",
                                 "NaN",
                                 "ND",
                                 "4.06 ",
                                 " 4.06",
                                 "1 000",
                                 "4.0\x7F",
                                 "1234567890",
                                 "0.1234567890",
                                 std::string("4.0\0", 4)};
  for (const std::string& value : refused) {
    SCOPED_TRACE(value);
    dir.Write("s.tsv", "DATE\tDGS10\n1962-01-02\t" + value + "\n");
    const CommandOutcome outcome = Import({"--out", "bad.txt", "s.tsv"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "termfit import: \"s.tsv\", line 2: malformed value " + Quoted(value) + " for DGS10\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "bad.txt"));
  }
}

TEST_F(ImportTest, UnreadableSourcesGiveTheIoErrorMessage) {
  dir.Write("good.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  fs::create_directory(dir.Path() / "folder");
  struct Case {
    std::string source;
    std::string message;
  };
  const Case cases[] = {
      {"missing.csv", "cannot open \"missing.csv\": No such file or directory"},
      {"folder", "\"folder\" is a directory, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const CommandOutcome outcome = Import({"--out", "out.txt", "good.csv", c.source});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "termfit import: " + c.message + "\n");
    EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"folder", "good.csv"}));
  }
}

TEST_F(ImportTest, BadArgumentsGiveTheUsage) {
  dir.Write("s.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  const Case cases[] = {
      {{}, "missing --out FILE"},
      {{"s.csv"}, "missing --out FILE"},
      {{"--out", "o.txt"}, "missing SOURCE"},
      {{"--out", "o.txt", ""}, "an empty file name"},
      {{"s.csv", "--out"}, "option --out needs a value"},
      {{"--out=", "s.csv"}, "option --out needs a value"},
      {{"--out", "o.txt", "--bogus", "s.csv"}, "unknown option \"--bogus\""},
      {{"-o", "o.txt", "s.csv"}, "unknown option \"-o\""},
      {{"--out", "a.txt", "--out=b.txt", "s.csv"}, "option --out given twice"},
      {{"--out", "o.txt", "--force=yes", "s.csv"}, "option --force takes no value"},
      {{"--out", "o.txt", "--from", "2002-02-29", "s.csv"}, "--from: \"2002-02-29\" is not a calendar day"},
      {{"--out", "o.txt", "--to=2002-12-1", "s.csv"}, "--to: malformed date \"2002-12-1\""},
      {{"--out", "o.txt", "--from", "2003-01-01", "--to", "2002-12-31", "s.csv"},
       "--from 2003-01-01 is after --to 2002-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandOutcome outcome = Import(c.args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "termfit import: " + c.problem + "\n" + kUsage);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"s.csv"});
  }
}

TEST_F(ImportTest, HelpGoesToOut) {
  const CommandOutcome outcome = Import({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.substr(0, kUsage.size()), kUsage);
  EXPECT_EQ(outcome.err, "");
}

TEST_F(ImportTest, OperandsAfterDoubleDashAreSources) {
  dir.Write("--odd.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  EXPECT_EQ(ImportData({"--", "--odd.csv"}), "196201.02   ND ND ND ND ND ND ND ND 4.06 ND ND ND\r\n");
}

TEST_F(ImportTest, FromAndToKeepTheDaysBetweenThemInclusive) {
  dir.Write("s.csv",
            "DATE,DGS10\n"
            "1962-01-02,4.06\n"
            "1962-01-03,4.03\n"
            "1962-01-05,4.02\n"
            "1962-01-08,4.03\n");
  struct Case {
    std::vector<std::string> range;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {{"--from", "1962-01-03"}, {"196201.03", "196201.05", "196201.08"}},
      {{"--to", "1962-01-05"}, {"196201.02", "196201.03", "196201.05"}},
      {{"--from", "1962-01-04", "--to", "1962-01-07"}, {"196201.05"}},
      {{"--from", "1962-01-08", "--to", "1962-01-08"}, {"196201.08"}},
      {{"--from", "1961-12-31", "--to", "1999-12-31"}, {"196201.02", "196201.03", "196201.05", "196201.08"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.range));
    std::vector<std::string> args = c.range;
    args.insert(args.end(), {"--force", "s.csv"});
    std::vector<std::string> keys;
    for (const std::string& line : CrlfLines(ImportData(args))) keys.push_back(line.substr(0, keyLength));
    EXPECT_EQ(keys, c.keys);
  }
}

TEST_F(ImportTest, NoDateInTheRangeIsRefused) {
  dir.Write("s.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  dir.Write("empty.csv", "DATE,DGS10\n");
  dir.Write("outside.csv", "DATE,DGS10\n1850-01-01,4.10\n9999-12-31,4.20\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--from", "1962-01-03", "s.csv"}, "no dates to write from 1962-01-03"},
      {{"--from", "1961-01-01", "--to", "1961-12-31", "s.csv"}, "no dates to write from 1961-01-01 to 1961-12-31"},
      {{"empty.csv"}, "no dates to write"},
      // Days that termfit cannot read back are left out, so none is left.
      {{"outside.csv"}, "no dates to write"},
      {{"--to", "1961-12-31", "s.csv", "outside.csv"}, "no dates to write to 1961-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"--out", "out.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutcome outcome = Import(args);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "termfit import: " + c.message + "\n");
    EXPECT_FALSE(fs::exists(dir.Path() / "out.txt"));
  }
}

TEST_F(ImportTest, SourcesAreCheckedWholeAlsoOutsideTheRange) {
  dir.Write("s.csv", "DATE,DGS10\n1962-01-02,4.06\n2010-01-04,n/a\n");
  const CommandOutcome outcome = Import({"--out", "out.txt", "--to", "2002-12-31", "s.csv"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "termfit import: \"s.csv\", line 3: malformed value \"n/a\" for DGS10\n");
}

TEST_F(ImportTest, ExistingOutputIsReplacedOnlyWithForce) {
  dir.Write("s.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  dir.Write("out.txt", "old contents\n");

  const CommandOutcome refused = Import({"--out", "out.txt", "s.csv"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "termfit import: \"out.txt\" exists already; give --force to replace it\n");
  EXPECT_EQ(ReadFile(dir.Path() / "out.txt"), "old contents\n");

  EXPECT_EQ(ImportData({"--force", "s.csv"}), "196201.02   ND ND ND ND ND ND ND ND 4.06 ND ND ND\r\n");
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"out.txt", "s.csv"}));
}

TEST_F(ImportTest, AnErrorLeavesTheOldOutputAndNoTemporaryFile) {
  dir.Write("good.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  dir.Write("bad.csv", "DATE,DGS10\n1962-01-02,4.06\n1962-01-03,x\n");
  dir.Write("out.txt", "old contents\n");
  const CommandOutcome outcome = Import({"--force", "--out", "out.txt", "good.csv", "bad.csv"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "termfit import: \"bad.csv\", line 3: malformed value \"x\" for DGS10\n");
  EXPECT_EQ(ReadFile(dir.Path() / "out.txt"), "old contents\n");
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"bad.csv", "good.csv", "out.txt"}));
}

TEST_F(ImportTest, OutputThatCannotBeWrittenGivesTheIoErrorAndLeavesNoTemporaryFile) {
  dir.Write("s.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  fs::create_directory(dir.Path() / "folder");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--out", "no-folder/out.txt"}, "cannot create \"no-folder/out.txt\": No such file or directory"},
      {{"--force", "--out", "folder"}, "cannot write \"folder\": Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    args.push_back("s.csv");
    const CommandOutcome outcome = Import(args);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "termfit import: " + c.message + "\n");
    EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"folder", "s.csv"}));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "folder"));
  }
}

TEST_F(ImportTest, AWriteFailingHalfWayLeavesTheOldOutput) {
  std::string table = "DATE,DGS10\n";
  for (int day = 1; day <= 28; ++day)
    table += "1962-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + ",4.06\n";
  dir.Write("s.csv", table);
  dir.Write("out.txt", "old contents\n");

  // The file size limit makes write() fail with EFBIG after 1000 bytes, well
  // within the 41 header lines and 28 data lines.
  const CommandOutcome outcome = [&] {
    const FileSizeLimit limit(1000);
    return Import({"--force", "--out", "out.txt", "s.csv"});
  }();

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "termfit import: cannot write \"out.txt\": File too large\n");
  EXPECT_EQ(ReadFile(dir.Path() / "out.txt"), "old contents\n");
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{"out.txt", "s.csv"}));
}

TEST_F(ImportTest, OutputGetsTheModeOfANewFile) {
  dir.Write("s.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  const mode_t previous = umask(022);
  const CommandOutcome outcome = Import({"--out", "out.txt", "s.csv"});
  umask(previous);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(fs::status(dir.Path() / "out.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(ImportTest, ReplacedOutputKeepsItsMode) {
  dir.Write("s.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  dir.Write("out.txt", "old contents\n");
  fs::permissions(dir.Path() / "out.txt", fs::perms::owner_read | fs::perms::owner_write);
  const mode_t previous = umask(022);
  const CommandOutcome outcome = Import({"--force", "--out", "out.txt", "s.csv"});
  umask(previous);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(ReadFile(dir.Path() / "out.txt"), "old contents\n");
  EXPECT_EQ(fs::status(dir.Path() / "out.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ImportTest, HeaderIsAlways41LinesWhateverTheSources) {
  // A file name with a line feed, and more sources than the header can list.
  std::vector<std::string> args = {"--out", "out.txt", "odd\nname.csv"};
  dir.Write("odd\nname.csv", "DATE,DGS10\n1962-01-02,4.06\n");
  for (int i = 1; i <= 30; ++i) {
    const std::string name = "s" + std::to_string(i) + ".csv";
    dir.Write(name, "DATE,DGS10\n1962-01-02,4.06\n");
    args.push_back(name);
  }
  const CommandOutcome outcome = Import(args);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<std::string> lines = CrlfLines(ReadFile(dir.Path() / "out.txt"));
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[4], "  \"odd\\x0Aname.csv\": DGS10");
  EXPECT_EQ(lines[30], "  ... and 5 more tables");
  EXPECT_EQ(lines[headerLines], "196201.02   ND ND ND ND ND ND ND ND 4.06 ND ND ND");
}

TEST_F(ImportTest, RealTableReproducesTheDataLinesOfTheRealFile) {
  SKIP_WITHOUT_SHARED(table, "fred-treasury-daily.tsv");
  SKIP_WITHOUT_SHARED(reference, "termdata-h15.txt");
  const CommandOutcome outcome = Import({"--out", "termdata.txt", "--to", "2002-12-31", table.string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "wrote 10696 dates (1962-01-02 to 2002-12-31) to \"termdata.txt\"\n");
  const std::string written = DataPart(ReadFile(dir.Path() / "termdata.txt"));
  const std::string expected = DataPart(ReadFile(reference));
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);  // 680 kB: no dump of both texts on failure
}

TEST_F(ImportTest, DaysBeyondTheWindowsReachGetANoteOnStandardError) {
  dir.Write("table.tsv",
            "DATE\tDGS10\n1961-12-29\t3.90\n2002-11-22\t4.10\n2002-11-25\t4.20\n2002-12-31\t4.30\n2015-06-01\t2.20\n");
  // Only a file whose days end in 2002 keeps the window's walk from its
  // December days; one that reaches past 2002 is walked to its last day.
  const std::string december =
      "termfit import: note: 2 of the dates written (2002-11-25 to 2002-12-31) lie after 22 November 2002, where the "
      "window's Previous and Next stop in a file whose days all lie in 2002 or before; typed into its date fields "
      "they are read, and termfit fit and render reach them\n";
  const std::string outside =
      "termfit import: 1 date at the source lies outside 1962 to 2061, which neither the window nor termfit "
      "reaches; it is left out\n";
  struct Case {
    std::vector<std::string> range;
    std::string err;
  };
  const Case cases[] = {
      {{"--from", "1962-01-01", "--to", "2002-12-31"}, december},
      {{"--from", "1962-01-01"}, ""},
      {{"--from", "1962-01-01", "--to", "2002-11-22"}, ""},
      {{"--to", "2002-11-24"}, outside},
      {{"--to", "2002-12-31"}, december + outside},
      {{}, outside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.range));
    std::vector<std::string> args = {"--out", "out.txt", "--force", "table.tsv"};
    args.insert(args.end(), c.range.begin(), c.range.end());
    const CommandOutcome outcome = Import(args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, c.err);
  }
}

}  // namespace
