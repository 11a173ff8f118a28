// termfit as users start it. fit, import and fetch run here, in a program
// that links no Qt: Qt's libraries take most of the start of a process
// (about 12 of its 15 ms), which a short fit on many jobs cannot share out.
// Everything else (the drawing commands, help, the usage, --version) is
// the whole program's, termfit-draw, which takes this process's place.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "Dispatch.h"
#include "FetchCommand.h"
#include "FitCommand.h"
#include "ImportCommand.h"

namespace {

const Command* const subcommands[] = {&fetchCommand, &importCommand, &fitCommand};

// Whether `word` names one of the commands run here.
bool RunsHere(std::string_view word) {
  for (const Command* subcommand : subcommands) {
    if (word == subcommand->Declared().name) return true;
  }
  return false;
}

// Runs termfit-draw with `argv` in this process's place, found beside this
// program (as in the build) or where the installation puts it; returns only
// when it cannot, having said why.
int RunDrawProgram(char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::cerr << "termfit: cannot find this program's folder (/proc/self/exe): " << error.message() << '\n';
    return exitFailure;
  }
  const std::filesystem::path beside = self.parent_path() / "termfit-draw";
  const std::filesystem::path installed = self.parent_path() / TERMFIT_DRAW_FROM_BINDIR;
  ::execv(beside.c_str(), argv);
  const int besideError = errno;
  ::execv(installed.c_str(), argv);
  const int installedError = errno;
  std::cerr << "termfit: cannot start " << beside.string() << " (" << std::strerror(besideError) << ") or "
            << installed.string() << " (" << std::strerror(installedError) << ")\n";
  return exitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && RunsHere(argv[1])) return RunTermfit(argc, argv, subcommands);
  return RunDrawProgram(argv);
}
