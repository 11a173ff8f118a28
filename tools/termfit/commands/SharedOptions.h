#pragma once
// The options that several commands share, declared once.
#include "CommandLine.h"

// "--data FILE": the term data file or a folder holding it, termdata.txt
// when not given.
OptionSpec DataOption();

// "--verbose": the window's console record on the command's error stream.
OptionSpec VerboseOption();
