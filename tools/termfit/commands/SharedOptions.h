#pragma once
// The options that several commands share, declared once.
#include "CommandLine.h"

// "--data FILE": the term data file or a folder holding it, termdata.txt
// when not given.
OptionSpec DataOption();

// "--verbose": the window's console record on the command's error stream.
OptionSpec VerboseOption();

// "--jobs N", 1 to maxJobs, with `help` saying what N of the command's days
// at a time do.
OptionSpec JobsOption(std::string_view help);

// The jobs of "--jobs" in `parsed`, DefaultJobs() without it.
unsigned JobsOf(const ParsedArgs& parsed);
