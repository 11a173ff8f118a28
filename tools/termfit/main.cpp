// termfit, the command-line companion: hands the arguments after the command
// word to the subcommand's Run function.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "ChartCommand.h"
#include "CommandLine.h"
#include "CurvesCommand.h"
#include "FetchCommand.h"
#include "FitCommand.h"
#include "Import.h"
#include "RenderCommand.h"
#include "platform/Errors.h"

namespace {

using Command = int (*)(const std::vector<std::string>&, const CommandStreams&);

// A command: its declaration and its entry.
struct Subcommand {
  const CommandSpec& declared;
  Command run;
};

const Subcommand subcommands[] = {
    {fetchCommand, RunFetch},   {importCommand, RunImport}, {fitCommand, RunFit},
    {renderCommand, RunRender}, {chartCommand, RunChart},   {curvesCommand, RunCurves},
};

// "usage: termfit fetch|import|fit|render|chart|curves ARGUMENTS..." and the line of --help and --version.
std::string ProgramUsage() {
  std::string names;
  for (const Subcommand& subcommand : subcommands)
    names += (names.empty() ? "" : "|") + std::string(subcommand.declared.name);
  return "usage: termfit " + names + " ARGUMENTS...\n       termfit help [COMMAND] | --help | --version";
}

// The commands and their summaries, for --help.
std::string ProgramHelp() {
  std::string help = "\nCommands:\n";
  for (const Subcommand& subcommand : subcommands) {
    const std::string name(subcommand.declared.name);
    help += "  " + name + std::string(9 - name.size(), ' ') + std::string(subcommand.declared.summary) + "\n";
  }
  return help + "\"termfit help COMMAND\" (or \"termfit COMMAND --help\") describes the arguments of a command.\n";
}

int Dispatch(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << ProgramUsage() << '\n';
    return exitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
    std::cout << ProgramUsage() << '\n' << ProgramHelp();
    return exitOk;
  }
  // "help COMMAND" is "COMMAND --help".
  if (args[0] == "help") {
    if (args.size() > 2) {
      std::cerr << "termfit help: one command at most\n" << ProgramUsage() << '\n';
      return exitUsage;
    }
    return Dispatch({args[1], "--help"});
  }
  if (args[0] == "--version") {
    std::cout << "termfit " << PROJECT_VERSION << '\n';
    return exitOk;
  }
  for (const Subcommand& subcommand : subcommands) {
    if (args[0] != subcommand.declared.name) continue;
    return subcommand.run(std::vector<std::string>(args.begin() + 1, args.end()),
                          {STDIN_FILENO, std::cout, std::cerr, isatty(STDERR_FILENO) != 0});
  }
  std::cerr << "termfit: unknown command " << Quoted(args[0]) << '\n' << ProgramUsage() << '\n';
  return exitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  int status = exitFailure;
  try {
    status = Dispatch(std::vector<std::string>(argv + 1, argv + argc));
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
