// The writer of term data lines and headers, read back by the reader, and
// the cutting of a text held in memory into lines with their line ends.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "termdata/TermData.h"
#include "termdata/TermDataText.h"

namespace {

TEST(TermDataText, ADataLineHasTheKeyThreeBlanksAndTwelveColumns) {
  DataColumns columns{};
  columns[0] = "1.72";
  columns[1] = "1.97";
  columns[8] = "4.34";
  columns[unusedColumn] = "9.99";  // the unused slot is never written
  columns[11] = "5.12";
  std::string text = "x";
  AppendDataLine(text, "200111.09", columns);
  EXPECT_EQ(text, "x200111.09   1.72 1.97 ND ND ND ND ND ND 4.34 ND ND 5.12\r\n");
  // The reader takes back what was written.
  const DataPoints points = LineToPoints(text.substr(1, text.size() - 3));
  EXPECT_TRUE(points[1].valid);
  EXPECT_DOUBLE_EQ(points[1].y, 1.97);
  EXPECT_FALSE(points[unusedColumn].valid);
  EXPECT_DOUBLE_EQ(points[11].y, 5.12);
}

TEST(TermDataText, TheHeaderIsPaddedToItsLinesAndNoLonger) {
  std::string text;
  AppendHeader(text, {"first", "second"});
  std::string expected = "first\r\nsecond\r\n";
  for (std::size_t i = 2; i < headerLines; ++i) expected += "\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_THROW(AppendHeader(text, std::vector<std::string>(headerLines + 1, "x")), std::logic_error);
}

TEST(TermDataText, TextLinesGiveEachLineWithItsEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::string> ends;
  };
  const Case cases[] = {
      {"empty", "", {}, {}},
      {"one line without an end", "a", {"a"}, {""}},
      {"LF", "a\nb\n", {"a", "b"}, {"\n", "\n"}},
      {"CRLF, the last cut", "a\r\nb", {"a", "b"}, {"\r\n", ""}},
      {"a carriage return at the very end", "a\r\nb\r", {"a", "b"}, {"\r\n", "\r"}},
      {"empty lines", "\n\r\n", {"", ""}, {"\n", "\r\n"}},
      {"one carriage return taken", "a\r\r\n", {"a\r"}, {"\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLines lines(c.text);
    std::vector<std::string> got;
    std::vector<std::string> ends;
    for (std::string_view line; lines.Next(line);) {
      got.emplace_back(line);
      ends.emplace_back(lines.LineEnd());
      EXPECT_EQ(lines.Number(), got.size());
    }
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(ends, c.ends);
  }
}

}  // namespace
