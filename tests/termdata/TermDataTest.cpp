// The term data file and its point records: cutting a line into pieces,
// turning it into points, finding the line of a key in small fixture files
// and in the real yield table, the console lines and the errors.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Errors.h"
#include "platform/Quoted.h"
#include "termdata/TermData.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TextFile.h"

using namespace std::string_literals;

// Found by argument-dependent lookup, so they stand beside the types.
static void PrintTo(const DataPoint& p, std::ostream* os) {
  *os << "{" << p.valid << ", " << p.x << ", " << p.y << "}";
}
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
  LinePieces pieces;  // the first pieces; the rest must be empty
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, TwelvePiecesByTheBlankRule) {
  const SplitCase& c = GetParam();
  LinePieces expected = c.pieces;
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
  const LinePieces none(12);
  EXPECT_EQ(DataFields(""), none);
  EXPECT_EQ(DataFields("200111.09"), none);
  EXPECT_EQ(DataFields("200111.09 1 "), none) << "12 characters have no data part";

  LinePieces blankStart(12);
  blankStart[0] = " ";
  blankStart[1] = "1.5 ";
  blankStart[2] = "2.5";
  EXPECT_EQ(DataFields("200111.09xyz 1.5 2.5"), blankStart) << "characters 10 to 12 are not read";

  LinePieces tokenStart(12);
  tokenStart[0] = "9.9 ";
  tokenStart[1] = "1.5";
  EXPECT_EQ(DataFields("200111.09   9.9 1.5"), tokenStart);
}

// ---------------------------------------------------------------- points

TEST(LineToPoints, ExampleLine) {
  const DataPoints expected = {{false, 0, 0},    {true, 3, 1.0},    {true, 6, 2.0},    {true, 12, 3.0},
                               {true, 24, 4.0},  {true, 36, 5.0},   {true, 60, 6.0},   {true, 84, 7.0},
                               {true, 120, 8.0}, {false, 240, 9.0}, {true, 240, 10.0}, {true, 360, 11.0}};
  EXPECT_EQ(LineToPoints("200111.09   A 1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0"), expected);
}

TEST(LineToPoints, PiecesWithoutNumberAndMissingPieces) {
  // Piece 1 is ' 4.05 ' (after the run of blanks), piece 2 'n.a.', piece 3 '-',
  // pieces 5 to 11 are missing.
  const DataPoints points = LineToPoints("200111.09   X  4.05 n.a. - 7");
  const DataPoints expected = {{false, 0, 0},   {true, 3, 4.05}, {false, 6, 0},   {false, 12, 0},
                               {true, 24, 7.0}, {false, 36, 0},  {false, 60, 0},  {false, 84, 0},
                               {false, 120, 0}, {false, 240, 0}, {false, 240, 0}, {false, 360, 0}};
  EXPECT_EQ(points, expected);
}

TEST(LineToPoints, ShortLineGivesTwelveInvalidPointsWithTheirTerms) {
  const DataPoints points = LineToPoints("200111.09");
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[0], (DataPoint{false, 0, 0}));
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(points[i], (DataPoint{false, static_cast<double>(columnMonths[i]), 0})) << "point " << i;
  }
}

struct BoundsCase {
  const char* name;
  DataPoints points;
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

// The header lines of which the last is `last41`, then `rest` as it stands.
std::string HeaderEndingWith(const std::string& last41, const std::string& rest) {
  return Repeat("h\r\n", headerLines - 1) + last41 + "\r\n" + rest;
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
  const DataPoints points = LoadPoints(c.key);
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
  const DataPoints points = LoadPoints(key);
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[1], (DataPoint{true, 3, 1.25}));
  EXPECT_EQ(points[2], (DataPoint{false, 6, 0}));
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

// The keys are the first nine characters of the lines ForEachDataLine
// gives, however the lines fall on the blocks, with CR LF or LF alone.
TEST(TermDataFile, ForEachDataKeyGivesTheHeadOfEveryLineAcrossBlockBoundaries) {
  std::vector<std::string> lines;
  for (int i = 0; i < 30000; ++i)
    lines.push_back(std::string(static_cast<std::size_t>(i % 23), static_cast<char>('a' + i % 26)));
  lines.push_back(std::string(maxLineLength + 100, 'x'));  // passed over, never held
  lines.push_back("200111.09");
  for (const char* eol : {"\r\n", "\n"}) {
    TempWorkDir dir;
    dir.Write("termdata.txt", TermFile(lines, eol));
    std::vector<std::string> heads;
    ForEachDataKey("termdata.txt", [&](std::string_view head) { heads.emplace_back(head); });
    ASSERT_EQ(heads.size(), lines.size()) << "line end " << (eol[0] == '\r' ? "CR LF" : "LF");
    for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(heads[i], lines[i].substr(0, keyLength)) << "line " << i;
  }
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
  const DataPoints points = LoadPoints(key, path);
  ASSERT_EQ(points.size(), 12u);
  EXPECT_EQ(points[1], (DataPoint{true, 3, 3.5}));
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
  ExpectError<IoError>([] { ForEachDataKey("termdata.txt", [](std::string_view) {}); }, message);
  ExpectError<IoError>([] { LoadPoints(key, "no/such/dir/data.txt"); },
                       "cannot open \"no/such/dir/data.txt\": No such file or directory");
}

// ---------------------------------------------------------------- files that are not regular files

// Makes `name` in the working directory something other than a regular file:
// gives false when this machine cannot make it (then the case is skipped).
using MakeSpecial = bool (*)(const std::string& name);

bool MakeFifo(const std::string& name) { return ::mkfifo(name.c_str(), 0600) == 0; }
bool MakeDirectory(const std::string& name) { return std::filesystem::create_directory(name); }
bool LinkToDevNull(const std::string& name) {
  std::filesystem::create_symlink("/dev/null", name);
  return true;
}
bool LinkToDevZero(const std::string& name) {
  std::filesystem::create_symlink("/dev/zero", name);
  return true;
}
// A block device node of its own (as root), else a link to one that can be opened.
bool MakeBlockDevice(const std::string& name) {
  if (::mknod(name.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0) return true;
  for (const char* device : {"/dev/loop0", "/dev/sda", "/dev/vda"}) {
    if (::access(device, R_OK) != 0) continue;
    std::filesystem::create_symlink(device, name);
    return true;
  }
  return false;
}
bool MakeSocket(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);  // the socket file stays behind
  return bound;
}

struct SpecialCase {
  const char* name;
  MakeSpecial make;
  const char* what;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialFileTable : public testing::TestWithParam<SpecialCase> {};

// Every reader refuses the file at once, without waiting for a writer or
// reading an endless device, and says what the file is.
TEST_P(SpecialFileTable, RefusedAtOnceNamingWhatItIs) {
  const SpecialCase& c = GetParam();
  TempWorkDir dir;
  if (!c.make("termdata.txt")) GTEST_SKIP() << "cannot make " << c.what << " here";
  const std::string message = "\"termdata.txt\" is "s + c.what + ", not a regular file";
  ExpectError<IoError>([] { FindDataLine(key); }, message);
  ExpectError<IoError>([] { LoadPoints(key); }, message);
  ExpectError<IoError>([] { ForEachDataLine("termdata.txt", [](std::string_view) { return true; }); }, message);
  ExpectError<IoError>([] { ForEachDataKey("termdata.txt", [](std::string_view) {}); }, message);
  ExpectError<IoError>([] { LineReader("termdata.txt", false); }, message);
  const std::string absolute = (dir.Path() / "termdata.txt").string();
  ExpectError<IoError>([&] { FindDataLine(key, absolute); },
                       "\"" + absolute + "\" is " + c.what + ", not a regular file");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileTable,
                         testing::Values(SpecialCase{"Fifo", MakeFifo, "a FIFO"},
                                         SpecialCase{"Directory", MakeDirectory, "a directory"},
                                         SpecialCase{"LinkToDevNull", LinkToDevNull, "a character device"},
                                         SpecialCase{"LinkToDevZero", LinkToDevZero, "a character device"},
                                         SpecialCase{"BlockDevice", MakeBlockDevice, "a block device"},
                                         SpecialCase{"Socket", MakeSocket, "a socket"}),
                         [](const testing::TestParamInfo<SpecialCase>& i) { return std::string(i.param.name); });

TEST(TermDataFile, SymbolicLinkToARegularFileIsFollowed) {
  TempWorkDir dir;
  dir.Write("real.txt", TermFile({"200111.09   X 3.5"}));
  std::filesystem::create_symlink("real.txt", "termdata.txt");
  EXPECT_EQ(FindDataLine(key), "200111.09   X 3.5");
}

// ---------------------------------------------------------------- long lines

struct LongLineCase {
  const char* name;
  std::string content;
  std::string line;     // what FindDataLine gives when it accepts the file
  std::string refused;  // the message when it refuses it
};

void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

class LongLineTable : public testing::TestWithParam<LongLineCase> {};

// Only the matching line is held, up to maxLineLength bytes before its line
// feed; longer lines elsewhere are passed over, whatever their length.
TEST_P(LongLineTable, OnlyTheMatchingLineIsBounded) {
  const LongLineCase& c = GetParam();
  TempWorkDir dir;
  dir.Write("termdata.txt", c.content);
  if (c.refused.empty()) {
    EXPECT_EQ(FindDataLine(key), c.line);
  } else {
    ExpectError<IoError>([] { FindDataLine(key); }, c.refused);
    ExpectError<IoError>([] { LoadPoints(key); }, c.refused);
  }
}

const std::string atBound = "200111.09   X 1.5 " + std::string(maxLineLength - 18, 'y');
const std::string overBound = atBound + "y";
const std::string huge(3 * maxLineLength, '7');
const std::string refused43 = "\"termdata.txt\", line 43 is longer than 1048576 bytes";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LongLineTable,
    testing::Values(LongLineCase{"MatchAtTheBound", TermFile({"200111.08   X 1.0", atBound}, "\n"), atBound, ""},
                    LongLineCase{"MatchOverTheBound", TermFile({"200111.08   X 1.0", overBound}, "\n"), "", refused43},
                    // The bound counts the bytes before the line feed, a carriage return among them.
                    LongLineCase{"MatchAtTheBoundWithCr", TermFile({"200111.08   X 1.0", atBound}), "", refused43},
                    LongLineCase{"MatchOverTheBoundAtTheEnd", TermFile({"200111.08   X 1.0"}) + overBound, "",
                                 refused43},
                    LongLineCase{"MatchOverTheBoundWithoutLineEnd",
                                 TermFile({"200111.08   X 1.0"}) + "200111.09   X " + huge, "", refused43},
                    LongLineCase{"HugeOtherLines", TermFile({"200111.08   X " + huge, huge, "200111.09   X 2.5"}),
                                 "200111.09   X 2.5", ""},
                    LongLineCase{"HugeHeaderLine", huge + "\r\n" + TermFile({"200111.09   X 2.5"}).substr(15),
                                 "200111.09   X 2.5", ""},
                    LongLineCase{"HugeLineWithTheKeyInTheHeader",
                                 "200111.09   X " + huge + "\r\n" + TermFile({"200111.09   X 2.5"}).substr(15),
                                 "200111.09   X 2.5", ""},
                    LongLineCase{"HugeLastLineNotMatching", TermFile({"200111.09   X 2.5", "200111.08 " + huge}),
                                 "200111.09   X 2.5", ""}),
    [](const testing::TestParamInfo<LongLineCase>& i) { return std::string(i.param.name); });

TEST(TermDataFile, ForEachDataLineRefusesALongDataLine) {
  TempWorkDir dir;
  dir.Write("termdata.txt", huge + "\n" + TermFile({"200111.08   X 1.0", "x", overBound}).substr(15));
  std::vector<std::string> seen;
  ExpectError<IoError>(
      [&] {
        ForEachDataLine("termdata.txt", [&](std::string_view line) {
          seen.emplace_back(KeyOfLine(line));
          return true;
        });
      },
      "\"termdata.txt\", line 44 is longer than 1048576 bytes");
  EXPECT_EQ(seen, (std::vector<std::string>{"200111.08", "x"}));
}

// ---------------------------------------------------------------- where a character 26 ended the data

TEST(TermDataFile, ForEachDataLineTellsTheLineOfACharacter26) {
  struct Case {
    const char* name;
    std::string content;
    std::size_t line;
  };
  for (const Case& c : {Case{"None", TermFile({"200111.09   X 1.0"}), 0},
                        Case{"InADataLine", TermFile({"200111.08   X 1.0", "200111.09 \x1A  X 1.0"}), 43},
                        Case{"AtTheStartOfALine", TermFile({"200111.08   X 1.0", "\x1A"}), 43},
                        Case{"AtTheEnd", TermFile({"200111.08   X 1.0"}) + "\x1A", 43},
                        Case{"InTheHeader", "h\r\nh\r\nh\x1A\r\n" + TermFile({"200111.09   X 1.0"}), 3},
                        Case{"EmptyFile", "\x1A", 1}}) {
    TempWorkDir dir;
    dir.Write("termdata.txt", c.content);
    EXPECT_EQ(ForEachDataLine("termdata.txt", [](std::string_view) { return true; }), c.line) << c.name;
  }
}

// A pipe cannot be read again, so the line of its character 26 is known only
// from the lines counted on the way: the pass over the heads counts them too.
TEST(TermDataFile, ForEachHeadCountsTheLinesOfAPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = "200111.08   X 1.0\r\n200111.09\nlast \x1A after\n";
  ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  LineReader reader("/dev/fd/" + std::to_string(ends[0]), true, Takes::regularFilesAndPipes);
  std::vector<std::string> heads;
  reader.ForEachHead([&](std::string_view head) { heads.emplace_back(head); });
  ::close(ends[0]);
  EXPECT_EQ(heads, (std::vector<std::string>{"200111.08", "200111.09", "last "}));
  EXPECT_EQ(reader.Char26Line(), 3u);
}

// ---------------------------------------------------------------- numbers the 32-bit parts cannot hold

TEST(TermDataFile, DigitRunBeyond32BitsIsAConversionError) {
  struct Case {
    std::string piece;    // piece 2 of the line
    std::string refused;  // the text named, or "" when the line is read
    double rate;          // point 2 when it is read
  };
  for (const Case& c :
       {Case{"99999999999999999999", "99999999999999999999", 0}, Case{"2147483648", "2147483648", 0},
        Case{"-2147483649", "-2147483649", 0}, Case{"4294967297", "4294967297", 0},
        Case{"1.12345678901", "1.12345678901", 0}, Case{"0." + std::string(256, '1'), "0." + std::string(256, '1'), 0},
        Case{"1e4294967296", "1e4294967296", 0}, Case{"x99999999999", "x99999999999", 0},
        // In range, or beyond the number's end: read as before.
        Case{"2147483647", "", 2147483647.0}, Case{"-2147483648", "", -2147483648.0}, Case{"1.2.3", "", 1.2},
        Case{"0x10", "", 0.0}, Case{"5-99999999999", "", 5.0}}) {
    TempWorkDir dir;
    dir.Write("termdata.txt", TermFile({"200111.09   X 1.0 " + c.piece + " 3.0"}));
    if (c.refused.empty()) {
      ConsoleCapture console;
      const DataPoints points = LoadPoints(key);
      ASSERT_EQ(points.size(), 12u) << c.piece;
      EXPECT_EQ(points[2], (DataPoint{true, 6, c.rate})) << c.piece;
    } else {
      ExpectError<ConversionError>(
          [] { LoadPoints(key); },
          Quoted(c.refused) + " holds a digit run beyond the 32-bit range (in \"termdata.txt\", line 200111.09)");
    }
  }
  // Also in piece 9, whose point is never valid.
  TempWorkDir dir;
  dir.Write("termdata.txt", TermFile({"200111.09   X 1 2 3 4 5 6 7 8 99999999999 10 11"}));
  ExpectError<ConversionError>(
      [] { LoadPoints(key); },
      "\"99999999999\" holds a digit run beyond the 32-bit range (in \"termdata.txt\", line 200111.09)");
}

// An overflow, and an underflow (the power of a negative exponent too small
// to be formed) named as such.
TEST(TermDataFile, OverflowAndUnderflowNameTheFileAndTheKey) {
  struct Case {
    std::string line;
    std::string message;
  };
  for (const Case& c : {Case{"200111.09   X 1.0 1e256",
                             "floating-point overflow: 10^256 for \"1e256\" (in \"termdata.txt\", line 200111.09)"},
                        Case{"200111.09   X 1 2 3 4 5 6 7 8 1d-300 10 11",
                             "floating-point underflow: 10^-300 for \"1d-300\" (in \"termdata.txt\", line 200111.09)"},
                        Case{"200111.09   X 1e-320",
                             "floating-point underflow: 10^-320 for \"1e-320\" (in \"termdata.txt\", line 200111.09)"},
                        Case{"200111.09   X 0." + std::string(256, '0'),
                             // A long piece is cut in the message.
                             "floating-point overflow: 10^256 for \"0." + std::string(38, '0') +
                                 "\"... (in \"termdata.txt\", line 200111.09)"}}) {
    TempWorkDir dir;
    dir.Write("termdata.txt", TermFile({c.line}));
    ExpectError<FloatError>([] { LoadPoints(key); }, c.message);
  }
}

// ---------------------------------------------------------------- the real table

TEST(RealTermData, Day20011109HasTenValidPoints) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  ConsoleCapture console;
  const DataPoints points = LoadPoints("200111.09", path.string());
  EXPECT_TRUE(console.Lines().empty());
  ASSERT_EQ(points.size(), 12u);
  const double rates[12] = {0, 1.83, 1.82, 2.02, 2.45, 2.86, 3.62, 4.09, 4.34, 0, 5.05, 4.88};
  EXPECT_EQ(points[0], (DataPoint{false, 0, 0}));
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(points[i].valid, i != 9) << "point " << i;
    EXPECT_EQ(points[i].x, columnMonths[i]) << "point " << i;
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
