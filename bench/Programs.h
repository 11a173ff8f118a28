#pragma once
// A program run as a process of its own, as a user runs it: its exit, its
// wall-clock time and its peak resident memory. Its output is thrown away.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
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
