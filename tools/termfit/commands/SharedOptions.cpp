// The options that several commands share.
#include "SharedOptions.h"

#include "DayJobs.h"
#include "platform/NumberText.h"
#include "termdata/TermData.h"

OptionDeclaration<std::string, OptionShape::Always> DataOption() {
  return Valued("--data", ValueKind::Path, "FILE",
                "the term data file, or a folder holding termdata.txt (default termdata.txt)")
      .Fallback(dataFileName);
}

OptionDeclaration<void, OptionShape::Flag> VerboseOption() {
  return Flag("--verbose", "the window's console record on standard error");
}

OptionDeclaration<int, OptionShape::Optional> JobsOption(std::string help) {
  return Valued("--jobs", ValueKind::Whole, "N", std::move(help)).Range(1, static_cast<int>(maxJobs));
}

unsigned JobsOf(const ParsedArgs& parsed, const OptionalOption<int>& jobs) {
  const std::optional<int> given = parsed[jobs];
  return given ? static_cast<unsigned>(*given) : DefaultJobs();
}

OptionDeclaration<ImageSize, OptionShape::Always> FigureSizeOption() {
  return Valued("--size", ValueKind::Size, "WxH",
                "its size in pixels, each side 200 to 10000 (default 1200x600); for svg and pdf also in inches or "
                "millimetres, such as 6x4in or 160x100mm")
      .Range(200, 10000)
      .Fallback("1200x600");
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
  const std::size_t comma = text.find(',');
  const std::optional<double> low = comma == std::string::npos ? std::nullopt : FiniteNumberOf(text.substr(0, comma));
  const std::optional<double> high =
      comma == std::string::npos ? std::nullopt : FiniteNumberOf(std::string_view(text).substr(comma + 1));
  if (!low || !high || !(*low < *high))
    throw UsageError("--y-range takes LOW,HIGH, two numbers, the low under the high, not " + Quoted(text));
  return std::pair{*low, *high};
}
