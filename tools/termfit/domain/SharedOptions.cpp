// The options that several commands share.
#include "SharedOptions.h"

#include <cmath>

#include "AxisTicks.h"
#include "DayJobs.h"
#include "FileOutput.h"
#include "platform/ImageSize.h"
#include "platform/NumberText.h"
#include "termdata/TermData.h"

// Declares the options that several commands take, so that their names, help, ranges and defaults
// are the same everywhere. A command declares an option, parses its arguments, and then passes the
// result to JobsOf, FigureSizeOf or YRangeOf, which add the defaults and checks the declaration
// does not carry. CheckOutputs works on the targets themselves, across options. A value that fails
// these later checks is thrown as a UsageError.
OptionDeclaration<std::string, OptionShape::Always> DataOption() {
  return Valued("--data", ValueKind::Path, "FILE",
                "the term data file, or a folder holding termdata.txt (default termdata.txt)")
      .Fallback(dataFileName);
}

OptionDeclaration<Date, OptionShape::Optional> DaysFromOption() {
  return Valued("--from", ValueKind::Date, "YYYY-MM-DD", "leave out the days before this one");
}

OptionDeclaration<Date, OptionShape::Optional> DaysToOption() {
  return Valued("--to", ValueKind::Date, "YYYY-MM-DD", "leave out the days after this one");
}

OptionDeclaration<std::string, OptionShape::Optional> CsvOutOption() {
  return Valued("--out", ValueKind::Path, "FILE",
                "write the CSV to FILE, whole or not at all (\"-\": standard output, the default)");
}

OptionDeclaration<std::string, OptionShape::Always> PictureOutOption() {
  return Valued("--out", ValueKind::Path, "FILE",
                "the picture to write; its suffix names the format: svg, pdf, or png, bmp, jpg ... as Qt writes them")
      .Required();
}

OptionDeclaration<void, OptionShape::Flag> VerboseOption() {
  return Flag("--verbose", "the window's console record on standard error");
}

OptionDeclaration<int, OptionShape::Optional> JobsOption(std::string help) {
  // The lower end of 1 is what lets JobsOf turn the number into an unsigned one without wrapping.
  return Valued("--jobs", ValueKind::Whole, "N", std::move(help)).Range(1, static_cast<int>(maxJobs));
}

unsigned JobsOf(const ParsedArgs& parsed, const OptionalOption<int>& jobs) {
  const std::optional<int> given = parsed[jobs];
  return given ? static_cast<unsigned>(*given) : DefaultJobs();
}

// The range holds for the sides as laid out, before --dpi enlarges them; FigureSizeOf checks the
// enlarged size.
OptionDeclaration<ImageSize, OptionShape::Always> FigureSizeOption() {
  return Valued("--size", ValueKind::Size, "WxH",
                "its size in pixels, each side 200 to 10000 (default 1200x600), or in inches or millimetres (at "
                "96 pixels an inch), such as 6x4in or 160x100mm")
      .Range(200, 10000)
      .Fallback("1200x600");
}

OptionDeclaration<int, OptionShape::Optional> DpiOption() {
  return Valued("--dpi", ValueKind::Whole, "N",
                "for a raster image: its resolution, 24 to 2400 dots an inch (default 96); the figure is laid out "
                "at --size as at 96 and drawn at N/96 times its pixels, so 6x4in at 300 gives 1800x1200, at most 32767 "
                "pixels a side and 2^28 in all")
      .Range(fewestDotsPerInch, mostDotsPerInch);
}

// The resolution has to be set before Drawable is asked, since the drawn size depends on it: 6x4in
// is 576 x 384 pixels at 96 and 1800 x 1200 at 300. Both limits matter: 10000 pixels at 400 dots
// an inch give a side of about 41667, over 32767, while 6000x6000 at 300 gives 18750 a side, which
// fits, but over 351 million pixels in all, more than 2^28.
ImageSize FigureSizeOf(const ParsedArgs& parsed, const ValuedOption<ImageSize>& size, const OptionalOption<int>& dpi) {
  ImageSize sized = parsed[size];
  const std::optional<int> given = parsed[dpi];
  if (!given) return sized;
  sized.dotsPerInch = *given;
  if (!sized.Drawable())
    throw UsageError(
        (parsed.Has(size) ? "--size " + Quoted(parsed.Text(size)) : "the default size " + parsed.Text(size)) +
        " at --dpi " + std::to_string(*given) + " is " + std::to_string(sized.DrawnWidth()) + " x " +
        std::to_string(sized.DrawnHeight()) + " pixels; a raster figure has at most " + std::to_string(mostRasterSide) +
        " a side and " + std::to_string(mostRasterPixels) + " in all");
  return sized;
}

OptionDeclaration<std::string, OptionShape::Optional> TitleOption() {
  return Valued("--title", ValueKind::Word, "TEXT", "the title instead of the one made");
}

OptionDeclaration<std::string, OptionShape::Optional> YRangeOption() {
  return Valued("--y-range", ValueKind::Word, "LOW,HIGH",
                "the value axis from LOW to HIGH instead of the data's range");
}

std::optional<std::pair<double, double>> YRangeOf(const ParsedArgs& parsed, const OptionalOption<std::string>& yRange) {
  const std::optional<std::string> given = parsed[yRange];
  if (!given) return std::nullopt;
  const std::string& text = *given;
  // The first comma splits the text, so anything after it, a second comma included, belongs to the
  // high end. Without a comma both ends stay empty and the one test below refuses the text.
  const std::size_t comma = text.find(',');
  const std::optional<double> low = comma == std::string::npos ? std::nullopt : FiniteNumberOf(text.substr(0, comma));
  const std::optional<double> high =
      comma == std::string::npos ? std::nullopt : FiniteNumberOf(std::string_view(text).substr(comma + 1));
  // Equal ends are refused as well: "2,2" would leave the axis no height.
  if (!low || !high || !(*low < *high))
    throw UsageError("--y-range takes LOW,HIGH, two numbers, the low under the high, not " + Quoted(text));
  // Beyond them the axis would be drawn at them, not as asked.
  if (std::fabs(*low) > largestAxisValue || std::fabs(*high) > largestAxisValue)
    throw UsageError("--y-range " + Quoted(text) + " " + std::string(beyondAxisText));
  return std::pair{*low, *high};
}

// Pairs are compared first, so two options that name one output are reported before any target is
// checked by itself. Starting `j` after `i` takes each pair once and never an output with itself.
void CheckOutputs(const std::vector<NamedOutput>& outputs, bool force) {
  for (std::size_t i = 0; i < outputs.size(); ++i)
    for (std::size_t j = i + 1; j < outputs.size(); ++j)
      if (!outputs[i].target.empty() && !outputs[j].target.empty() && SameOutput(outputs[i].target, outputs[j].target))
        throw UsageError(std::string(outputs[i].option) + " and " + std::string(outputs[j].option) +
                         " name the same output " + Quoted(outputs[j].target));
  for (const NamedOutput& output : outputs) {
    // An empty target stands for an output that was not asked for; it is skipped here as in the
    // pairs above, so two such outputs do not clash.
    if (output.target.empty()) continue;
    // `force` bears on replacing only; whether the target can be created is checked with or
    // without it.
    RefuseToReplace(output.target, force);
    CheckCanCreate(output.target);
  }
}
