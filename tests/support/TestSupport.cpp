// The helpers that tests share: temporary working folders, term data files,
// the console capture and the runner of termfit commands.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Console.h"
#include "termdata/TermDataLayout.h"

namespace fs = std::filesystem;

TempWorkDir::TempWorkDir() : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "ts-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  fs::current_path(dir_);
}

TempWorkDir::~TempWorkDir() {
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(dir_, ec);
}

void TempWorkDir::Write(const std::string& name, std::string_view content) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + name);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TermFile(const std::vector<std::string>& lines, std::string_view eol) {
  std::string text;
  for (std::size_t i = 1; i <= headerLines; ++i) text += "header line " + std::to_string(i) + "\r\n";
  for (const std::string& line : lines) {
    text += line;
    text += eol;
  }
  return text;
}

ConsoleCapture::ConsoleCapture() : file_(std::tmpfile()), previous_(nullptr) {
  if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
  previous_ = SetConsoleStream(file_);
}

ConsoleCapture::~ConsoleCapture() {
  SetConsoleStream(previous_);
  std::fclose(file_);
}

std::vector<std::string> ConsoleCapture::Lines() const {
  std::fflush(file_);
  std::rewind(file_);
  std::vector<std::string> lines;
  std::string current;
  for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(c);
    }
  }
  if (!current.empty()) lines.push_back(current);
  std::fseek(file_, 0, SEEK_END);
  return lines;
}

CommandOutcome RunCommand(const Command& command, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = command.Run(args, {STDIN_FILENO, out, err});
  return {status, out.str(), err.str()};
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
    : previousCurrent_(0), previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("getrlimit failed");
  previousCurrent_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previousCurrent_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

fs::path SharedDataFile(const std::string& name) {
  const fs::path path = fs::path(TS_SHARED_DATA_DIR) / name;
  std::error_code ec;
  return fs::exists(path, ec) ? path : fs::path();
}
