// The window program's command line: parsing it and pointing the window at
// the folder or file it names.
#include "app/StartArguments.h"

#include <filesystem>
#include <system_error>

#include "platform/Quoted.h"

const std::string_view startUsage =
    "usage: termstructure [FOLDER | FILE]\n"
    "       termstructure --help | --version\n";

const std::string_view startHelp =
    "\n"
    "Opens the window \"Term Structure of Interest Rates\" on the daily yields of\n"
    "termdata.txt. Without an argument it reads termdata.txt in the working\n"
    "directory; with FOLDER it works in that folder as if started there; with\n"
    "FILE it reads that file instead of termdata.txt. The listing of every day\n"
    "read and the messages about dates go to standard output, and to the window\n"
    "\"Console\", which opens with the main window when standard output is not a\n"
    "terminal (Show Console, Ctrl+L, otherwise). It writes no files\n"
    "but the plot images saved with Save Plot and the figures saved with Save\n"
    "Figure, and keeps the size and place of the window \"Comparison\" and the\n"
    "speed and trail of its player in ~/.config/termstructure/termstructure.conf.\n"
    "\n"
    "The days it reaches follow the data file's last day: Previous and Next walk\n"
    "from 2 January 1962 to that day (to 22 November 2002 for a file whose days\n"
    "all lie in 2002 or before), and the year field, two digits or four, refuses\n"
    "with \"Not Found\" the years from 03 to 61 after that day's year.\n"
    "\n"
    "Keys: Return in a date field reads that date; Ctrl+S saves the plot (Save\n"
    "Plot..., PNG by default), Ctrl+C copies the day's points, tab-separated\n"
    "(Copy Data), and Ctrl+D adds the day to the window \"Comparison\" (Add to\n"
    "Comparison), which draws up to 12 days as termfit curves does, and Ctrl+L\n"
    "shows the console window (Show Console), all four also in the plot's\n"
    "context menu. In \"Comparison\", Alt+Y starts its player: Space plays or\n"
    "pauses, Left and Right step a day, Page Up and Page Down a month, Home and\n"
    "End go to the span's ends. Ctrl+Q closes the window.\n";

StartRequest ParseStartArguments(const std::vector<std::string>& args) {
  using Action = StartRequest::Action;
  StartRequest request;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && (arg == "--help" || arg == "-h")) return {Action::Help, "", ""};
    if (options && arg == "--version") return {Action::Version, "", ""};
    if (options && arg.size() > 1 && arg[0] == '-') return {Action::Misuse, "", "unknown option " + Quoted(arg)};
    if (arg.empty()) return {Action::Misuse, "", "an empty FOLDER or FILE"};
    if (!request.data.empty()) return {Action::Misuse, "", "more than one FOLDER or FILE"};
    request.data = arg;
  }
  return request;
}

std::string PointAtData(const std::string& argument, std::string& dataFile) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(argument, error);
  if (fs::is_directory(status)) {
    fs::current_path(argument, error);
    return error ? "cannot work in the folder " + QuotedName(argument) + ": " + error.message() : "";
  }
  if (!fs::exists(status))
    return error && error != std::errc::no_such_file_or_directory
               ? "cannot look at " + QuotedName(argument) + ": " + error.message()
               : "no such file or folder: " + QuotedName(argument);
  const fs::path file = fs::canonical(argument, error);
  if (error) return "cannot read " + QuotedName(argument) + ": " + error.message();
  dataFile = file.string();
  return "";
}

std::optional<std::filesystem::path> InstalledSampleFolder(const std::filesystem::path& programFolder) {
  const std::filesystem::path folder = (programFolder / TS_SAMPLE_FROM_PROGRAM).lexically_normal();
  std::error_code error;
  if (!std::filesystem::is_regular_file(folder / "termdata.txt", error)) return std::nullopt;
  return folder;
}
