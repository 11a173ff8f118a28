// termfit, the command-line companion: hands the arguments after the command
// word to the subcommand's Run function.
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "ChartCommand.h"
#include "CommandLine.h"
#include "CurvesCommand.h"
#include "FitCommand.h"
#include "Import.h"
#include "RenderCommand.h"
#include "platform/Errors.h"

namespace {

constexpr std::string_view usageText =
    "usage: termfit import|fit|render|chart|curves ARGUMENTS...\n"
    "       termfit --help | --version";

constexpr std::string_view helpText =
    "\n"
    "Commands:\n"
    "  import   build a term data file from FRED tables\n"
    "  fit      fit the lifetime model to many days, as CSV\n"
    "  render   draw the plot of one day as an image\n"
    "  chart    draw fits, rates or spreads of many days over time\n"
    "  curves   draw the yield curves of several days on one term axis\n"
    "\"termfit COMMAND --help\" describes the arguments of a command.\n";

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// A subcommand by its word.
struct Subcommand {
  std::string_view name;
  Command run;
};

constexpr Subcommand subcommands[] = {
    {"import", RunImport}, {"fit", RunFit}, {"render", RunRender}, {"chart", RunChart}, {"curves", RunCurves},
};

int Dispatch(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << usageText << '\n';
    return exitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    std::cout << usageText << '\n' << helpText;
    return exitOk;
  }
  if (args[0] == "--version") {
    std::cout << "termfit " << PROJECT_VERSION << '\n';
    return exitOk;
  }
  for (const Subcommand& subcommand : subcommands) {
    if (args[0] != subcommand.name) continue;
    return subcommand.run(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  std::cerr << "termfit: unknown command " << Quoted(args[0]) << '\n' << usageText << '\n';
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
  // say, has not succeeded.
  if (!std::cout.flush()) {
    std::cerr << "termfit: cannot write standard output\n";
    return exitFailure;
  }
  return status;
}
