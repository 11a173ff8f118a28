#pragma once
// Writing the term data file, and cutting a text held whole in memory into
// its lines, for all that make or read such a text: termfit's import and
// fetch and the sample data generator. The layout is in TermDataLayout.h.
// No Qt.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "termdata/TermDataLayout.h"

// Appends the headerLines (41) header lines: `lines`, then empty lines up to
// that count, each with lineEnd. Throws std::logic_error when `lines` has
// more than headerLines lines.
void AppendHeader(std::string& text, const std::vector<std::string>& lines);

// The columns of one data line, in their order: each a rate as it is to
// stand in the file, or empty for no quote.
using DataColumns = std::array<std::string_view, columnCount>;

// Appends one data line with lineEnd: `key` (YYYYMM.DD), blanks up to
// dataPartStart, then the columns one blank apart, noQuote for an empty one
// and always for the unused slot (unusedColumn).
void AppendDataLine(std::string& text, std::string_view key, const DataColumns& columns);

// The lines of a text held whole in memory, from the top. A line ends at a
// line feed, which it is given without, and without one carriage return
// right before it; a last line without a line feed is a line too. An empty
// text has no line.
class TextLines {
 public:
  explicit TextLines(std::string_view text) : rest_(text) {}

  // The next line into `line`; false after the last.
  bool Next(std::string_view& line);

  // The line end of the line that Next gave last: "\r\n" or "\n"; for a
  // last line without a line feed "", or "\r" when a carriage return ends
  // the text.
  std::string_view LineEnd() const { return lineEnd_; }

  // The number of the line that Next gave last, from 1; 0 before the first.
  std::size_t Number() const { return number_; }

 private:
  std::string_view rest_;     // from the next line on
  std::string_view lineEnd_;  // of the line given last
  std::size_t number_ = 0;
};
