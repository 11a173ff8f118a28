#pragma once
// Helpers of the fuzz targets: scratch files in memory for the files a
// target writes, and the check that ends a run with a crash when a property
// fails, so that libFuzzer keeps the input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

// The path of a scratch file `name` of this process: a file in memory
// (memfd), named by its descriptor as /proc/self/fd/N, so that nothing is
// left in any folder however the run ends. Made once for each name; it
// reads and writes as a regular file.
inline std::string ScratchPath(const std::string& name) {
  static std::map<std::string, std::string> paths;
  const auto known = paths.find(name);
  if (known != paths.end()) return known->second;
  const int fd = ::memfd_create(name.c_str(), 0);
  if (fd < 0) std::abort();
  return paths[name] = "/proc/self/fd/" + std::to_string(fd);
}

// Empties the scratch file `path` and puts its descriptor back at its
// start, for a command that writes to the descriptor where it stands.
inline void EmptyScratch(const std::string& path) {
  const int fd = std::stoi(path.substr(path.rfind('/') + 1));
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) std::abort();
}

inline void WriteWhole(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// True when `text` holds a control character as a terminal takes one: a
// byte below 0x20, DEL, or a C1 control in UTF-8 (0xC2 0x80 to 0x9F).
inline bool HoldsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
  }
  return false;
}

// Ends the run with a crash (and libFuzzer's saved input) when `holds` is false.
inline void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}
