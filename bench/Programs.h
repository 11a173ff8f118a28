#pragma once
// Programs run as processes of their own, as a user runs them (their exit,
// wall-clock time and peak resident memory; their output thrown away), and
// the temporary folder of their files.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What a run of a program gave.
struct ProgramRun {
  bool ok = false;  // it exited with status 0
  double seconds = 0;
  double peakBytes = 0;
};

// Runs `words` (the program's path first) with standard output and
// standard error sent to /dev/null, and waits for it.
inline ProgramRun RunProgram(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return {};
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, seconds, static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// A folder of its own for a benchmark's files, made under the temporary
// folder with a name beginning with `prefix`, and removed with all it holds
// at the end.
struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(std::string_view prefix = "ts-bench") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};
