#pragma once
// The dispatch of termfit's command line to its commands, shared by the two
// programs of termfit: the whole one and the one that runs its commands
// without Qt (termfit's launcher).
#include <span>
#include "CommandLine.h"

// Runs the command line `argv` (argc words, the program's name first) with
// the commands of `subcommands`, as termfit: help, --help, -h, --version,
// the usage for a missing or an unknown command; an exception that escapes
// a command is written "termfit: MESSAGE". A run whose standard output
// cannot be written has failed. Gives the exit status.
int RunTermfit(int argc, char** argv, std::span<const Command* const> subcommands);
