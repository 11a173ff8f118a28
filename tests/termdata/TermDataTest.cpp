// The term data file and its point records: cutting a line into pieces,
// turning it into points, finding the line of a key in small fixture files
// and in the real yield table, the console lines and the errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Errors.h"
#include "termdata/Begrepen.h"

using namespace std::string_literals;

// Found by argument-dependent lookup, so they stand beside the types.
static void PrintTo(const punt& p, std::ostream* os) { *os << "{" << p.valid << ", " << p.x << ", " << p.y << "}"; }
static void PrintTo(const PointBounds& b, std::ostream* os) {
  *os << "{" << b.minX << ", " << b.maxX << ", " << b.minY << ", " << b.maxY << "}";
}

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// ---------------------------------------------------------------- pieces

struct SplitCase {
  const char* name;
  std::string text;
  char separator;
  stukken pieces;  // the first pieces; the rest must be empty
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, TwelvePiecesByTheBlankRule) {
  const SplitCase& c = GetParam();
  stukken expected = c.pieces;
  expected.resize(12);
  EXPECT_EQ(SplitFields(c.text, c.separator), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTable,
    testing::Values(
        SplitCase{"Empty", "", ' ', {}}, SplitCase{"NonBlankStart", "A 1.0 2.0", ' ', {"A ", "1.0 ", "2.0"}},
        SplitCase{"BlankStart", " 1.0 2.0", ' ', {" ", "1.0 ", "2.0"}},
        SplitCase{"RunOfBlanksStartsNextPiece", "1.0   2.0 ", ' ', {"1.0 ", "  2.0 "}},
        SplitCase{"RunOfBlanksAtStart", "  1.0", ' ', {" ", " 1.0"}}, SplitCase{"TrailingRun", "a  ", ' ', {"a ", " "}},
        SplitCase{"TabIsNoSeparator", "a\tb c", ' ', {"a\tb ", "c"}},
        SplitCase{"OtherSeparator", "a,,b,c d", ',', {"a,", ",b,", "c d"}},
        SplitCase{"OtherSeparatorAtStart", ",x", ',', {",", "x"}},
        SplitCase{"ExampleLine",
                  "A 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0",
                  ' ',
                  {"A ", "1.0 ", "2.0 ", "3.0 ", "4.0 ", "5.0 ", "6.0 ", "7.0 ", "8.0 ", "9.0 ", "10.0 ", "11.0"}},
        SplitCase{"TextAfterPiece11Ignored",
                  "0 1 2 3 4 5 6 7 8 9 10 11 12 13",
                  ' ',
                  {"0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10 ", "11 "}},
        SplitCase{"SecondBlankAfterPiece11Ignored",
                  "0 1 2 3 4 5 6 7 8 9 10 11  ",
                  ' ',
                  {"0 ", "1 ", "2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10 ", "11 "}}),
    [](const testing::TestParamInfo<SplitCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DataFields, DataPartStartsAtCharacter13) {
  const stukken none(12);
  EXPECT_EQ(DataFields(""), none);
  EXPECT_EQ(DataFields("200111.09"), none);
  EXPECT_EQ(DataFields("200111.09 1 "), none) << "12 characters have no data part";

  stukken blankStart(12);
  blankStart[0] = " ";
  blankStart[1] = "1.5 ";
  blankStart[2] = "2.5";
  EXPECT_EQ(DataFields("200111.09xyz 1.5 2.5"), blankStart) << "characters 10 to 12 are not read";

  stukken tokenStart(12);
  tokenStart[0] = "9.9 ";
  tokenStart[1] = "1.5";
  EXPECT_EQ(DataFields("200111.09   9.9 1.5"), tokenStart);
}

// ---------------------------------------------------------------- points

TEST(LineToPoints, ExampleLine) {
  const punten expected = {{false, 0, 0},    {true, 3, 1.0},    {true, 6, 2.0},    {true, 12, 3.0},
                           {true, 24, 4.0},  {true, 36, 5.0},   {true, 60, 6.0},   {true, 84, 7.0},
                           {true, 120, 8.0}, {false, 240, 9.0}, {true, 240, 10.0}, {true, 360, 11.0}};
  EXPECT_EQ(LineToPoints("200111.09   A 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0"), expected);
}

TEST(LineToPoints, PiecesWithoutNumberAndMissingPieces) {
  // Piece 1 is ' 4.05 ' (after the run of blanks), piece 2 'n.a.', piece 3 '-',
  // pieces 5 to 11 are missing.
  const punten points = LineToPoints("200111.09   X  4.05 n.a. - 7");
  const punten expected = {{false, 0, 0},   {true, 3, 4.05}, {false, 6, 0},   {false, 12, 0},
                           {true, 24, 7.0}, {false, 36, 0},  {false, 60, 0},  {false, 84, 0},
                           {false, 120, 0}, {false, 240, 0}, {false, 240, 0}, {false, 360, 0}};
  EXPECT_EQ(points, expected);
}

TEST(LineToPoints, ShortLineGivesTwelveInvalidPointsWithTheirTerms) {
  const punten points = LineToPoints("200111.09");
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[0], (punt{false, 0, 0}));
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(points[i], (punt{false, static_cast<double>(termMonths[i - 1]), 0})) << "point " << i;
  }
}

struct BoundsCase {
  const char* name;
  punten points;
  PointBounds bounds;
};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class BoundsTable : public testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTable, OverValidPointsFromElement1) { EXPECT_EQ(BoundsOf(GetParam().points), GetParam().bounds); }

INSTANTIATE_TEST_SUITE_P(
    Points, BoundsTable,
    testing::Values(
        BoundsCase{"Empty", {}, {0, 0, 0, 0}},
        BoundsCase{"NoValidPoint", {{false, 0, 0}, {false, 3, 7}, {false, 6, 9}}, {0, 0, 0, 0}},
        BoundsCase{"OneValidPointSeedsAll", {{false, 0, 0}, {false, 3, 1}, {true, 60, 5.1}}, {60, 60, 5.1, 5.1}},
        BoundsCase{"ElementZeroIgnoredEvenWhenValid", {{true, -5, 99}, {true, 12, 2}, {true, 120, 3}}, {12, 120, 2, 3}},
        BoundsCase{"NegativeRatesKeepNegativeMaximum",
                   {{false, 0, 0}, {true, 240, -0.5}, {false, 6, 9}, {true, 3, -2.25}},
                   {3, 240, -2.25, -0.5}},
        BoundsCase{"UnorderedPoints",
                   {{false, 0, 0}, {true, 36, 4.5}, {true, 3, 1.25}, {true, 360, 2.0}},
                   {3, 360, 1.25, 4.5}}),
    [](const testing::TestParamInfo<BoundsCase>& caseInfo) { return std::string(caseInfo.param.name); });

// ---------------------------------------------------------------- the file

// 41 header lines of which the last is `last41`, then `rest` as it stands.
std::string HeaderEndingWith(const std::string& last41, const std::string& rest) {
  return Repeat("h\r\n", 40) + last41 + "\r\n" + rest;
}

struct FileCase {
  const char* name;
  std::string content;
  std::string key;
  std::string line;                  // what FindDataLine gives
  std::vector<std::string> console;  // what LoadPoints writes
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FileTable : public testing::TestWithParam<FileCase> {};

TEST_P(FileTable, FindAndLoad) {
  const FileCase& c = GetParam();
  TempWorkDir dir;
  dir.Write("termdata.txt", c.content);
  EXPECT_EQ(FindDataLine(c.key), c.line);

  ConsoleCapture console;
  const punten points = LoadPoints(c.key);
  EXPECT_EQ(console.Lines(), c.console);
  if (c.console.empty()) {
    EXPECT_EQ(points, LineToPoints(c.line));
  } else {
    EXPECT_TRUE(points.empty());
  }
}

const std::string key = "200111.09";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FileTable,
    testing::Values(
        FileCase{"Found",
                 TermFile({"200111.08   X 1.0", "200111.09   X 2.0 3.0", "200111.12   X 4.0"}),
                 key,
                 "200111.09   X 2.0 3.0",
                 {}},
        FileCase{
            "KeyOnlyInHeader", HeaderEndingWith("200111.09   X 1.0", "200111.08   X 2.0\r\n"), key, "", {"Not Found"}},
        FileCase{
            "FirstDataLineIsLine42", HeaderEndingWith("header", "200111.09   X 1.0\r\n"), key, "200111.09   X 1.0", {}},
        FileCase{"DuplicateKeysFirstWins",
                 TermFile({"200111.09   X 1.0", "200111.09   X 2.0"}),
                 key,
                 "200111.09   X 1.0",
                 {}},
        FileCase{"KeyFollowedByDigit", TermFile({"200111.091  X 5.0"}), key, "200111.091  X 5.0", {}},
        FileCase{"LineShorterThanKey", TermFile({"200111.0", "200111.0    X 1.0"}), key, "", {"Not Found"}},
        FileCase{"KeyShorterThanNine", TermFile({"200111.09   X 1.0", "2001"}), "2001", "2001", {"No Data"}},
        FileCase{"LineOfNineCharacters", TermFile({"200111.09"}), key, "200111.09", {"No Data"}},
        FileCase{"LineOfTwelveCharacters", TermFile({"200111.09 12"}), key, "200111.09 12", {"No Data"}},
        FileCase{"OnlyTokenIsPieceZero", TermFile({"200111.09   5.0"}), key, "200111.09   5.0", {"No Data"}},
        FileCase{"OnlyPiece9Numeric",
                 TermFile({"200111.09   X ND ND ND ND ND ND ND ND 9.0 ND ND"}),
                 key,
                 "200111.09   X ND ND ND ND ND ND ND ND 9.0 ND ND",
                 {"No Data"}},
        FileCase{
            "LfLineEnds", TermFile({"200111.08   X 1.0", "200111.09   X 2.0"}, "\n"), key, "200111.09   X 2.0", {}},
        FileCase{"OnlyOneCrRemoved", TermFile({"200111.09   X 2.0\r"}), key, "200111.09   X 2.0\r", {}},
        FileCase{"LoneCrIsNoLineEnd", TermFile({"200111.08   X 1.0\r200111.09   X 2.0"}, "\n"), key, "", {"Not Found"}},
        FileCase{"EmptyLinesBetween", TermFile({"", "", "200111.09   X 2.0", ""}), key, "200111.09   X 2.0", {}},
        FileCase{"Char26InHeader", "h\r\nh\x1A\r\n" + TermFile({"200111.09   X 1.0"}), key, "", {"Not Found"}},
        FileCase{"Char26AfterFirstDataLine",
                 TermFile({"200111.08   X 1.0",
                           "\x1A"
                           "200111.09   X 2.0"}),
                 key,
                 "",
                 {"Not Found"}},
        FileCase{"LineBeforeChar26StillFound",
                 TermFile({"200111.08   X 1.0",
                           "\x1A"
                           "200111.09   X 2.0"}),
                 "200111.08",
                 "200111.08   X 1.0",
                 {}},
        FileCase{"Char26WithinTheLine", TermFile({"200111.09   X 1.0\x1A 2.0"}), key, "200111.09   X 1.0", {}},
        FileCase{
            "NulBytes", TermFile({"200111.0\0"s, "200111.09   X\0 1.5\0 2.5"s}), key, "200111.09   X\0 1.5\0 2.5"s, {}},
        FileCase{"BinaryBytes",
                 TermFile({"\x80\xff\xfe\x01\x02 \x7f", "200111.09\xff\xfe X 1.0 \xc3"}),
                 key,
                 "200111.09\xff\xfe X 1.0 \xc3",
                 {}},
        FileCase{"NoFinalLineEnd", TermFile({"200111.08   X 1.0"}) + "200111.09   X 2.0", key, "200111.09   X 2.0", {}},
        FileCase{"NoFinalLineEndAfterCr",
                 TermFile({"200111.08   X 1.0"}) + "200111.09   X 2.0\r",
                 key,
                 "200111.09   X 2.0\r",
                 {}},
        FileCase{"HeaderOnly", TermFile({}), key, "", {"Not Found"}},
        FileCase{"LastHeaderLineWithoutLineEnd", Repeat("h\r\n", 40) + "200111.09   X 1.0", key, "", {"Not Found"}},
        FileCase{"TenLines", Repeat("200111.09   X 1.0\r\n", 10), key, "", {"Not Found"}},
        FileCase{"EmptyFile", "", key, "", {"Not Found"}}),
    [](const testing::TestParamInfo<FileCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(TermDataFile, VeryLongLinesAcrossBlocks) {
  TempWorkDir dir;
  const std::string longMatch = "200111.09   X 1.25 " + std::string(700000, 'y');
  std::string content = std::string(600000, 'h') + "\r\n" + Repeat("h\r\n", 40);
  content += "200111.08   X " + std::string(300000, '7') + "\r\n";
  content += longMatch + "\r\n";
  dir.Write("termdata.txt", content);
  EXPECT_EQ(FindDataLine(key), longMatch);
  const punten points = LoadPoints(key);
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[1], (punt{true, 3, 1.25}));
  EXPECT_EQ(points[2], (punt{false, 6, 0}));
}

TEST(TermDataFile, ForEachDataLineGivesEveryLineAcrossBlockBoundaries) {
  // Lines of every length from 0 to 130 characters over several blocks, so
  // that line ends (and the CR of a CR LF) fall on the boundaries.
  std::vector<std::string> lines;
  for (int i = 0; i < 30000; ++i)
    lines.push_back(std::string(static_cast<std::size_t>(i % 131), static_cast<char>('a' + i % 26)));
  TempWorkDir dir;
  dir.Write("termdata.txt", TermFile(lines));

  std::vector<std::string> seen;
  ForEachDataLine("termdata.txt", [&](std::string_view line) {
    seen.emplace_back(line);
    return true;
  });
  EXPECT_EQ(seen, lines);
}

TEST(TermDataFile, ForEachDataLineStopsWhenVisitSaysSo) {
  TempWorkDir dir;
  dir.Write("termdata.txt", TermFile({"one", "two", "three", "four"}));
  std::vector<std::string> seen;
  ForEachDataLine("termdata.txt", [&](std::string_view line) {
    seen.emplace_back(line);
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

TEST(TermDataFile, ExplicitPathIsReadInsteadOfTheDefault) {
  TempWorkDir dir;
  std::filesystem::create_directory(dir.Path() / "sub");
  dir.Write("sub/other.txt", TermFile({"200111.09   X 3.5"}));
  const std::string path = (dir.Path() / "sub" / "other.txt").string();
  EXPECT_EQ(FindDataLine(key, path), "200111.09   X 3.5");
  ConsoleCapture console;
  const punten points = LoadPoints(key, path);
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[1], (punt{true, 3, 3.5}));
  EXPECT_TRUE(console.Lines().empty());
}

// Runs `call`, expects an error of type E with exactly `message`, and no console line.
template <typename E, typename Call>
void ExpectError(Call call, const std::string& message) {
  ConsoleCapture console;
  EXPECT_THAT(call, testing::ThrowsMessage<E>(message));
  EXPECT_TRUE(console.Lines().empty());
}

TEST(TermDataFile, MissingFileRaisesIoError) {
  TempWorkDir dir;
  const std::string message = "cannot open \"termdata.txt\": No such file or directory";
  ExpectError<IoError>([] { FindDataLine(key); }, message);
  ExpectError<IoError>([] { LoadPoints(key); }, message);
  ExpectError<IoError>([] { ForEachDataLine("termdata.txt", [](std::string_view) { return true; }); }, message);
  ExpectError<IoError>([] { LoadPoints(key, "no/such/dir/data.txt"); },
                       "cannot open \"no/such/dir/data.txt\": No such file or directory");
}

TEST(TermDataFile, ReadErrorRaisesIoError) {
  TempWorkDir dir;
  std::filesystem::create_directory(dir.Path() / "termdata.txt");  // opens, but cannot be read
  ExpectError<IoError>([] { LoadPoints(key); }, "cannot read \"termdata.txt\": Is a directory");
}

TEST(TermDataFile, OverflowNamesTheFileAndTheKey) {
  struct Case {
    std::string line;
    std::string message;
  };
  for (const Case& c :
       {Case{"200111.09   X 1.0 1e256", "floating-point overflow: 10^256 (in \"termdata.txt\", line 200111.09)"},
        Case{"200111.09   X 1 2 3 4 5 6 7 8 1d-300 10 11",
             "floating-point overflow: 10^300 (in \"termdata.txt\", line 200111.09)"},
        Case{"200111.09   X 0." + std::string(256, '1'),
             "floating-point overflow: 10^256 (in \"termdata.txt\", line 200111.09)"}}) {
    TempWorkDir dir;
    dir.Write("termdata.txt", TermFile({c.line}));
    ExpectError<FloatOverflow>([] { LoadPoints(key); }, c.message);
  }
}

// ---------------------------------------------------------------- the real table

TEST(RealTermData, Day20011109HasTenValidPoints) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  ConsoleCapture console;
  const punten points = LoadPoints("200111.09", path.string());
  EXPECT_TRUE(console.Lines().empty());
  ASSERT_EQ(points.size(), 12u);
  const double rates[12] = {0, 1.83, 1.82, 2.02, 2.45, 2.86, 3.62, 4.09, 4.34, 0, 5.05, 4.88};
  EXPECT_EQ(points[0], (punt{false, 0, 0}));
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(points[i].valid, i != 9) << "point " << i;
    EXPECT_EQ(points[i].x, termMonths[i - 1]) << "point " << i;
    EXPECT_DOUBLE_EQ(points[i].y, rates[i]) << "point " << i;
  }
  EXPECT_EQ(BoundsOf(points), (PointBounds{3, 360, points[2].y, points[10].y}));
}

TEST(RealTermData, HolidayAndWeekend) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  struct Case {
    const char* key;
    const char* message;
  };
  for (const Case& c : {Case{"200111.12", "No Data"}, Case{"200111.10", "Not Found"}}) {
    ConsoleCapture console;
    EXPECT_TRUE(LoadPoints(c.key, path.string()).empty()) << c.key;
    EXPECT_EQ(console.Lines(), std::vector<std::string>{c.message}) << c.key;
  }
}

TEST(RealTermData, FirstAndLastLines) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  EXPECT_EQ(FindDataLine("196201.02", path.string()), "196201.02   ND ND ND 3.22 ND 3.70 3.88 ND 4.06 ND ND ND");
  EXPECT_EQ(FindDataLine("200212.30", path.string()),
            "200212.30   1.15 1.22 1.24 1.36 1.61 1.95 2.76 3.34 3.82 ND 4.82 ND");
}

}  // namespace
