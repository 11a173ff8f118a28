#pragma once
// The options that several commands share, declared once.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"

// "--data FILE": the term data file or a folder holding it, termdata.txt
// when not given.
OptionDeclaration<std::string, OptionShape::Always> DataOption();

// "--from YYYY-MM-DD" and "--to YYYY-MM-DD": the first and the last day
// of the data file that a command takes, every day without them.
OptionDeclaration<Date, OptionShape::Optional> DaysFromOption();
OptionDeclaration<Date, OptionShape::Optional> DaysToOption();

// "--out FILE": the file of a command's CSV, written whole or not at all,
// standard output without it or for "-".
OptionDeclaration<std::string, OptionShape::Optional> CsvOutOption();

// "--out FILE", which must be given: the picture a command draws, in the
// format its suffix names.
OptionDeclaration<std::string, OptionShape::Always> PictureOutOption();

// "--verbose": the window's console record on the command's error stream.
OptionDeclaration<void, OptionShape::Flag> VerboseOption();

// "--jobs N", 1 to maxJobs, with `help` saying what N of the command's days
// at a time do.
OptionDeclaration<int, OptionShape::Optional> JobsOption(std::string help);

// The jobs of the option `jobs` in `parsed`, DefaultJobs() without it.
unsigned JobsOf(const ParsedArgs& parsed, const OptionalOption<int>& jobs);

// "--size WxH" of a figure: in pixels, each side 200 to 10000 (1200x600
// when not given), or in inches or millimetres (at 96 pixels an inch).
OptionDeclaration<ImageSize, OptionShape::Always> FigureSizeOption();

// "--dpi N": the resolution of a raster figure, 24 to 2400 dots an inch.
OptionDeclaration<int, OptionShape::Optional> DpiOption();

// The size of the option `size` in `parsed` at the resolution of `dpi` (96
// without it): a raster figure laid out at its size in pixels at 96 dots an
// inch and drawn at dpi / 96 times that many. Throws UsageError for a
// drawn figure of more than 32767 pixels a side or 2^28 in all, naming
// --size as given or the default size.
ImageSize FigureSizeOf(const ParsedArgs& parsed, const ValuedOption<ImageSize>& size, const OptionalOption<int>& dpi);

// "--title TEXT": the title of a figure instead of the one made for it.
OptionDeclaration<std::string, OptionShape::Optional> TitleOption();

// "--y-range LOW,HIGH": the value axis of a figure from LOW to HIGH.
OptionDeclaration<std::string, OptionShape::Optional> YRangeOption();

// The low and high of the option `yRange` in `parsed`, nothing without it.
// Throws UsageError unless they are two finite numbers, the low under the
// high.
std::optional<std::pair<double, double>> YRangeOf(const ParsedArgs& parsed, const OptionalOption<std::string>& yRange);

// An output of a command with several: its option's name and its target,
// "" where not given.
struct NamedOutput {
  std::string_view option;
  std::string target;
};

// Checks the given outputs of a command before its first is written:
// throws UsageError when two name the same output (SameOutput), then the
// error of RefuseToReplace (`force`: its --force) or of CheckCanCreate for
// the first that would fail, so that none is written when one cannot be.
void CheckOutputs(const std::vector<NamedOutput>& outputs, bool force);
