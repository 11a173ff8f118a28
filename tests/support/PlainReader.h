#pragma once
// The plain readers that the data file lookups are measured and checked
// against. GetlineFind: std::ifstream, 41 header lines skipped with getline,
// then each line compared on its first nine characters. PlainFindInText: the
// same with every rule of the data file written out the simplest way, on the
// whole file held in memory.
#include <fstream>
#include <string>
#include <vector>
#include "termdata/TermDataLayout.h"

inline std::string GetlineFind(const std::string& key, const std::string& path) {
  std::ifstream in(path);
  std::string line;
  for (std::size_t i = 0; i < headerLines; ++i) std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.compare(0, keyLength, key) == 0) return line;
  }
  return {};
}

// The lines of `text`: the data ends at the first character 26, lines end at
// a line feed with one carriage return before it removed, and a last line
// without a line feed still counts.
inline std::vector<std::string> PlainLines(std::string text) {
  const std::size_t eof = text.find('\x1A');
  if (eof != std::string::npos) text.resize(eof);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    std::string line = text.substr(start, end - start);
    if (ended && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The first line after the 41 header lines of `text` whose first nine
// characters (the whole line when shorter) equal `key`, or "".
inline std::string PlainFindInText(const std::string& key, const std::string& text) {
  const std::vector<std::string> lines = PlainLines(text);
  for (std::size_t i = headerLines; i < lines.size(); ++i) {
    if (lines[i].substr(0, keyLength) == key) return lines[i];
  }
  return {};
}
