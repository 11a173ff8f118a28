#pragma once
// The options that several commands share, declared once.
#include <optional>
#include <utility>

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

// "--size WxH" of a figure: in pixels, each side 200 to 10000 (1200x600
// when not given), or for svg and pdf in inches or millimetres.
OptionSpec FigureSizeOption();

// "--title TEXT": the title of a figure instead of the one made for it.
OptionSpec TitleOption();

// "--y-range LOW,HIGH": the value axis of a figure from LOW to HIGH.
OptionSpec YRangeOption();

// The low and high of "--y-range" in `parsed`, nothing without it. Throws
// UsageError unless they are two finite numbers, the low under the high.
std::optional<std::pair<double, double>> YRangeOf(const ParsedArgs& parsed);
