// Writing term data lines and cutting a text into lines.
#include "termdata/TermDataText.h"

#include <stdexcept>

void AppendHeader(std::string& text, const std::vector<std::string>& lines) {
  if (lines.size() > headerLines)
    throw std::logic_error("a header of " + std::to_string(lines.size()) + " lines, more than " +
                           std::to_string(headerLines));
  for (const std::string& line : lines) {
    text += line;
    text += lineEnd;
  }
  for (std::size_t i = lines.size(); i < headerLines; ++i) text += lineEnd;
}

void AppendDataLine(std::string& text, std::string_view key, const DataColumns& columns) {
  text += key;
  text.append(dataPartStart > key.size() ? dataPartStart - key.size() : 0, ' ');
  for (std::size_t c = 0; c < columnCount; ++c) {
    if (c > 0) text += ' ';
    text += columns[c].empty() || c == unusedColumn ? noQuote : columns[c];
  }
  text += lineEnd;
}

bool TextLines::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const std::size_t end = rest_.find('\n');
  line = rest_.substr(0, end);
  rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
  lineEnd_ = end == std::string_view::npos ? "" : "\n";
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
    // A carriage return alone at the very end belongs to the line's end too.
    lineEnd_ = end == std::string_view::npos ? "\r" : "\r\n";
  }
  ++number_;
  return true;
}
