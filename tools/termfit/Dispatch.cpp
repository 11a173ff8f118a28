// termfit's command line: the command word chooses the subcommand, whose
// Run function takes the arguments after it.
#include "Dispatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <iostream>
#include <string_view>

#include "platform/Errors.h"

namespace {

// "usage: termfit fetch|import|fit|render|chart|curves ARGUMENTS..." and the line of --help and --version.
std::string ProgramUsage(std::span<const Command* const> subcommands) {
  std::string names;
  for (const Command* subcommand : subcommands)
    names += (names.empty() ? "" : "|") + std::string(subcommand->Declared().name);
  return "usage: termfit " + names + " ARGUMENTS...\n       termfit help [COMMAND] | --help | --version";
}

// The commands and their summaries, for --help: the summaries in one
// column, at least two blanks right of the longest name.
std::string ProgramHelp(std::span<const Command* const> subcommands) {
  std::size_t column = 9;
  for (const Command* subcommand : subcommands) column = std::max(column, subcommand->Declared().name.size() + 2);
  std::string help = "\nCommands:\n";
  for (const Command* subcommand : subcommands) {
    const std::string name(subcommand->Declared().name);
    help += "  " + name + std::string(column - name.size(), ' ') + std::string(subcommand->Declared().summary) + "\n";
  }
  return help + "\"termfit help COMMAND\" (or \"termfit COMMAND --help\") describes the arguments of a command.\n";
}

// True when the caller left standard input closed. The numbers of the
// standard streams left closed are taken by /dev/null, opened for reading,
// so that no file a command opens (one of Qt's, an output) takes them and
// is read as standard input or written as standard output; writing to
// them fails as writing to a closed stream does.
bool HoldClosedStreams() {
  bool inputClosed = false;
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    inputClosed = inputClosed || stream == STDIN_FILENO;
    // The lowest free number: the stream's own, the lower ones being open.
    (void)::open("/dev/null", O_RDONLY);
  }
  return inputClosed;
}

// Runs the command of `args`, its standard input read from `in` (-1 for
// one the caller closed).
int Dispatch(const std::vector<std::string>& args, std::span<const Command* const> subcommands, int in) {
  if (args.empty()) {
    std::cerr << ProgramUsage(subcommands) << '\n';
    return exitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
    std::cout << ProgramUsage(subcommands) << '\n' << ProgramHelp(subcommands);
    return exitOk;
  }
  // "help COMMAND" is "COMMAND --help".
  if (args[0] == "help") {
    if (args.size() > 2) {
      std::cerr << "termfit help: one command at most\n" << ProgramUsage(subcommands) << '\n';
      return exitUsage;
    }
    return Dispatch({args[1], "--help"}, subcommands, in);
  }
  if (args[0] == "--version") {
    std::cout << "termfit " << PROJECT_VERSION << '\n';
    return exitOk;
  }
  for (const Command* subcommand : subcommands) {
    if (args[0] != subcommand->Declared().name) continue;
    return subcommand->Run(std::vector<std::string>(args.begin() + 1, args.end()),
                           {in, std::cout, std::cerr, isatty(STDERR_FILENO) != 0});
  }
  std::cerr << "termfit: unknown command " << Quoted(args[0]) << '\n' << ProgramUsage(subcommands) << '\n';
  return exitUsage;
}

}  // namespace

int RunTermfit(int argc, char** argv, std::span<const Command* const> subcommands) {
  const int in = HoldClosedStreams() ? -1 : STDIN_FILENO;
  int status = exitFailure;
  try {
    // A program started with no words at all, not even its name, has no
    // arguments either.
    const std::vector<std::string> args =
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    status = Dispatch(args, subcommands, in);
  } catch (const std::exception& error) {
    std::cerr << "termfit: " << MessageOf(error) << '\n';
  }
  // What a command writes on standard output is its result (the CSV rows,
  // the summary of an import): a run whose output was lost, on a full disk
  // say, has not succeeded. A command that failed has said why already,
  // also when the cause was standard output itself.
  if (!std::cout.flush() && status == exitOk) {
    std::cerr << "termfit: cannot write standard output\n";
    return exitFailure;
  }
  return status;
}
