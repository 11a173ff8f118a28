#pragma once
// The command line of the window program: termstructure [FOLDER | FILE],
// --help and --version, and pointing the window at the data it names.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a command line asks for.
struct StartRequest {
  enum class Action {
    Run,      // open the window, on `data` when it is not empty
    Help,     // print the usage and what the window reads, then exit
    Version,  // print the version, then exit
    Misuse,   // print `problem` and the usage on standard error, exit 2
  };
  Action action = Action::Run;
  std::string data;     // the FOLDER or FILE argument of Run
  std::string problem;  // what is wrong with the command line, for Misuse
};

// The usage lines, each ended by a line end.
extern const std::string_view startUsage;
// What --help prints after the usage.
extern const std::string_view startHelp;

// The request of the arguments `args` (without the program name). The first
// "--help" (or "-h") or "--version" decides, whatever else is given; "--"
// ends the options, so that the argument after it may begin with "-"; any
// other argument beginning with "-" is an unknown option; more than one
// FOLDER or FILE, or an empty one, is misuse.
StartRequest ParseStartArguments(const std::vector<std::string>& args);

// Points the window at the data named by `argument`: a folder becomes the
// working directory, so that the window works in it as if started there,
// and leaves `dataFile` as it is; a file becomes `dataFile`, the data file
// to open the window on (TermStructureWindow), by its canonical path, read wherever
// termdata.txt would be read. Returns "" on success, else the reason the
// argument names neither ('no such file or folder: "x"', or what the system
// said when it could not look), with nothing changed.
std::string PointAtData(const std::string& argument, std::string& dataFile);

// The folder of the sample data installed with the window, as the program
// in `programFolder` finds it (the data folder of its installation:
// ../share/termstructure beside a bin folder), when it holds termdata.txt;
// nothing otherwise, as for a program run from its build tree.
std::optional<std::filesystem::path> InstalledSampleFolder(const std::filesystem::path& programFolder);
