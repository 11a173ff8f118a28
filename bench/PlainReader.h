#pragma once
// The plain reader that the data file lookups are measured against:
// std::ifstream, 41 header lines skipped with getline, then each line
// compared on its first nine characters.
#include <fstream>
#include <string>

inline std::string GetlineFind(const std::string& key, const std::string& path) {
  std::ifstream in(path);
  std::string line;
  for (int i = 0; i < 41; ++i) std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.compare(0, 9, key) == 0) return line;
  }
  return {};
}
