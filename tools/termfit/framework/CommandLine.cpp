// termfit's command shape: parsing against a command's declaration, its
// usage, help and man synopsis, the readers of each kind of value, the run
// of a declared command; dates as YYYY-MM-DD, counts, numbers and fields.
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <ostream>

#include "platform/Errors.h"
#include "platform/NumberText.h"

namespace {

// The column at which --help's texts of the options begin, and the width
// of its lines.
constexpr std::size_t helpColumn = 22;
constexpr std::size_t helpWidth = 78;
constexpr std::size_t usageWidth = 79;

// `record` with its `member` set to `value`.
template <class Record, class T>
Record With(Record record, T Record::*member, T value) {
  record.*member = value;
  return record;
}

const OptionSpec* FindOption(const CommandSpec& declared, std::string_view name) {
  const auto it = std::find_if(declared.options.begin(), declared.options.end(),
                               [name](const OptionSpec& option) { return option.name == name; });
  return it == declared.options.end() ? nullptr : &*it;
}

// The value of `text` for an option or operand of `kind`, by the reader of
// that kind (Whole and Size from `lowest` to `highest`); none for a flag.
Checked<ArgumentValue> ReadValue(const KindOfValue& kind, std::string_view text, int lowest, int highest) {
  if (kind.read == nullptr) return {ArgumentValue(), ""};
  return kind.read(text, lowest, highest);
}

// How many operands `declared` takes at most.
std::size_t MostOperands(const OperandSpec& declared) {
  if (declared.name.empty()) return 0;
  return declared.repeated ? std::string::npos : 1;
}

// The options of `declared` that go with `parent` ("" for those that go
// with none).
std::vector<const OptionSpec*> OptionsWithin(const CommandSpec& declared, std::string_view parent) {
  std::vector<const OptionSpec*> options;
  for (const OptionSpec& option : declared.options)
    if (option.within == parent) options.push_back(&option);
  return options;
}

// The usage of one option and those that go with it, as one piece.
std::string UsagePiece(const CommandSpec& declared, const OptionSpec& option) {
  std::string piece(option.name);
  if (option.kind != ValueKind::Flag) piece += " " + std::string(option.value);
  if (option.repeated) piece += " ...";
  for (const OptionSpec* child : OptionsWithin(declared, option.name)) piece += " " + UsagePiece(declared, *child);
  return option.required ? piece : "[" + piece + "]";
}

// The operands as --help names them: "DATE ...", "FITS.csv | -".
std::string OperandLabel(const OperandSpec& operands) {
  std::string label(operands.name);
  if (!operands.alternative.empty()) label += " | " + std::string(operands.alternative);
  if (operands.repeated) label += " ...";
  return label;
}

std::string OperandUsage(const OperandSpec& operands) {
  return operands.optional ? "[" + OperandLabel(operands) + "]" : OperandLabel(operands);
}

// `text` for the man page: each "-" as "\-".
std::string ManText(std::string_view text) {
  std::string escaped;
  for (const char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  return escaped;
}

// A value's name for the man page: one with a "-" is kept from hyphenation.
std::string ManValue(std::string_view value) {
  return value.find('-') == std::string_view::npos ? std::string(value) : "\\%" + std::string(value);
}

// The man page's lines of one option and those that go with it; `closing`
// brackets are added to the last line.
std::vector<std::string> ManLines(const CommandSpec& declared, const OptionSpec& option, std::size_t closing) {
  const std::vector<const OptionSpec*> children = OptionsWithin(declared, option.name);
  const bool flag = option.kind == ValueKind::Flag;
  const std::size_t ownClosing = option.required ? 0 : 1;
  const std::string name = ManText(option.name);
  std::vector<std::string> lines;
  // The brackets this option closes itself, when nothing follows it.
  const std::string close(children.empty() ? closing + ownClosing : 0, ']');
  // A repeated value is followed by " ...".
  const std::string tail = option.repeated && !flag ? "\" ..." + close + "\"" : close;
  if (option.required) {
    lines.push_back(".B " + name);
    if (!flag) lines.push_back(".I " + ManValue(option.value));
    if (!tail.empty()) lines.back() = (flag ? ".BR " + name : ".IR " + ManValue(option.value)) + " " + tail;
  } else if (flag) {
    lines.push_back(".RB [ " + name + (close.empty() ? "" : " " + close));
  } else {
    lines.push_back(".RB [ " + name);
    lines.push_back(tail.empty() ? ".I " + ManValue(option.value) : ".IR " + ManValue(option.value) + " " + tail);
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    const bool last = i + 1 == children.size();
    for (std::string& line : ManLines(declared, *children[i], last ? closing + ownClosing : 0))
      lines.push_back(std::move(line));
  }
  return lines;
}

std::string OperandManLine(const OperandSpec& operands) {
  const std::string more = operands.repeated ? " ..." : "";
  const std::string alternative = operands.alternative.empty() ? "" : " \" | \" " + ManText(operands.alternative) + " ";
  if (!operands.optional) return ".IR " + ManValue(operands.name) + more;
  if (alternative.empty()) return ".RI [ " + ManValue(operands.name) + more + "]";
  return ".RI [ " + ManValue(operands.name) + alternative + "]";
}

// `text` broken into lines of at most `width` columns at blanks, each line
// after the first indented by `indent` columns; a line end in `text` starts
// a new line.
std::string Wrapped(std::string_view text, std::size_t firstColumn, std::size_t indent, std::size_t width) {
  std::string wrapped;
  std::size_t column = firstColumn;
  const std::vector<std::string_view> lines = SplitAt(text, '\n');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool lineStart = true;
    if (i > 0) {
      wrapped += "\n" + std::string(indent, ' ');
      column = indent;
    }
    for (const std::string_view word : SplitAt(lines[i], ' ')) {
      if (word.empty()) continue;
      if (!lineStart && column + 1 + word.size() > width) {
        wrapped += "\n" + std::string(indent, ' ');
        column = indent;
        lineStart = true;
      }
      if (!lineStart) {
        wrapped += ' ';
        ++column;
      }
      wrapped += word;
      column += word.size();
      lineStart = false;
    }
  }
  return wrapped;
}

// A line of --help for one option or the operands: its label and its text.
std::string HelpEntry(const std::string& label, std::string_view help) {
  std::string entry = "  " + label;
  if (entry.size() + 1 > helpColumn) {
    entry += "\n" + std::string(helpColumn, ' ');
  } else {
    entry += std::string(helpColumn - entry.size(), ' ');
  }
  return entry + Wrapped(help, helpColumn, helpColumn, helpWidth) + "\n";
}

}  // namespace

OptionDeclaration<void, OptionShape::Flag> Flag(std::string_view name, std::string help) {
  OptionSpec described;
  described.name = name;
  described.help = std::move(help);
  return {std::move(described)};
}

OptionDeclaration<void, OptionShape::Flag> ForceOption(const OptionName& out) {
  return Flag("--force", "replace FILE when it exists").Within(out);
}

constinit const KindOfValue ValueKind::Flag{};
constinit const KindOf<int> ValueKind::Whole{
    [](std::string_view text, int lowest, int highest) { return ReadWhole(text, lowest, highest); }};
constinit const KindOf<Date> ValueKind::Date{[](std::string_view text, int, int) { return ReadDate(text); }};
constinit const KindOf<ImageSize> ValueKind::Size{
    [](std::string_view text, int lowest, int highest) { return ReadSize(text, lowest, highest); }};
constinit const KindOf<std::string> ValueKind::Path{[](std::string_view text, int, int) { return ReadPath(text); }};
constinit const KindOf<std::string> ValueKind::Word{[](std::string_view text, int, int) { return ReadWord(text); }};

std::string ParsedArgs::Text(const OptionName& option) const {
  const auto it = texts_.find(option.Name());
  return it == texts_.end() ? std::string() : it->second;
}

const ArgumentValue* ParsedArgs::Find(const OptionName& option) const {
  const auto it = values_.find(option.Name());
  return it == values_.end() ? nullptr : &it->second;
}

Checked<ParsedArgs> ParseArgs(const CommandSpec& declared, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  const auto refused = [](std::string problem) { return Checked<ParsedArgs>{std::nullopt, std::move(problem)}; };
  const auto given = [&parsed](std::string_view name) { return parsed.given_.count(name) != 0; };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (parsed.operandTexts_.size() == MostOperands(declared.operands)) return refused("unexpected " + Quoted(arg));
      const Checked<ArgumentValue> value = ReadValue(declared.operands.kind, arg, 0, 0);
      if (!value.value) return refused(value.problem);
      parsed.operands_.push_back(*value.value);
      parsed.operandTexts_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name == "--help" || name == "-h") continue;
    const OptionSpec* option = FindOption(declared, name);
    if (option == nullptr) return refused("unknown option " + Quoted(name));
    if (given(name) && !option->repeated) return refused("option " + name + " given twice");
    std::string text;
    if (option->kind == ValueKind::Flag) {
      if (equals != std::string::npos) return refused("option " + name + " takes no value");
    } else if (equals != std::string::npos) {
      text = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      text = args[++i];
    }
    if (option->kind != ValueKind::Flag && text.empty()) return refused("option " + name + " needs a value");
    const Checked<ArgumentValue> value = ReadValue(option->kind, text, option->lowest, option->highest);
    if (!value.value) return refused(name + ": " + value.problem);
    parsed.values_[name] = *value.value;
    if (option->repeated) parsed.repeats_[name].push_back(*value.value);
    parsed.texts_[name] = text;
    parsed.given_.insert(name);
  }
  for (const OptionSpec& option : declared.options) {
    const std::string name(option.name);
    if (option.required && !given(name))
      return refused("missing " + name + (option.kind == ValueKind::Flag ? "" : " " + std::string(option.value)));
    if (!option.within.empty() && given(name) && !given(option.within))
      return refused(name + " goes only with " + std::string(option.within));
    if (!given(name) && !option.fallback.empty()) {
      parsed.values_[name] = *ReadValue(option.kind, option.fallback, option.lowest, option.highest).value;
      parsed.texts_[name] = option.fallback;
    }
  }
  if (!declared.operands.name.empty() && !declared.operands.optional && parsed.operandTexts_.empty())
    return refused("missing " + std::string(declared.operands.name));
  return {std::move(parsed), ""};
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// `piece` cut before each option it holds ("[--model MODEL", "[--tau T[,T2]]",
// ...), for a piece too wide for a line of its own.
std::vector<std::string> PieceParts(const std::string& piece) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = piece.find(" [", 1); at != std::string::npos; at = piece.find(" [", at + 1)) {
    parts.push_back(piece.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(piece.substr(from));
  return parts;
}

std::string UsageText(const CommandSpec& declared) {
  const std::string start = "usage: termfit " + std::string(declared.name);
  std::vector<std::string> pieces;
  const auto add = [&](const std::string& piece) {
    if (start.size() + 1 + piece.size() <= usageWidth) return pieces.push_back(piece);
    for (std::string& part : PieceParts(piece)) pieces.push_back(std::move(part));
  };
  for (const OptionSpec* option : OptionsWithin(declared, "")) add(UsagePiece(declared, *option));
  if (!declared.operands.name.empty()) add(OperandUsage(declared.operands));
  std::string usage = start;
  std::size_t column = usage.size();
  for (const std::string& piece : pieces) {
    if (column + 1 + piece.size() > usageWidth && column > start.size()) {
      usage += "\n" + std::string(start.size(), ' ');
      column = start.size();
    }
    usage += " " + piece;
    column += 1 + piece.size();
  }
  return usage;
}

std::string HelpText(const CommandSpec& declared) {
  std::string help = UsageText(declared) + "\n\n" + Wrapped(declared.description, 0, 0, helpWidth) + "\n";
  if (!declared.operands.help.empty()) help += HelpEntry(OperandLabel(declared.operands), declared.operands.help);
  for (const OptionSpec& option : declared.options) {
    const std::string label =
        std::string(option.name) + (option.kind == ValueKind::Flag ? "" : " " + std::string(option.value));
    help += HelpEntry(label, option.help);
  }
  if (!declared.notes.empty()) help += Wrapped(declared.notes, 0, 0, helpWidth) + "\n";
  return help;
}

std::string ManSynopsis(const CommandSpec& declared) {
  std::string synopsis = ".B termfit " + std::string(declared.name) + "\n";
  for (const OptionSpec* option : OptionsWithin(declared, ""))
    for (const std::string& line : ManLines(declared, *option, 0)) synopsis += line + "\n";
  if (!declared.operands.name.empty()) synopsis += OperandManLine(declared.operands) + "\n";
  return synopsis;
}

Command::Command(std::string_view name, std::string_view summary, std::string description, std::string notes)
    : declared_{name, summary, std::move(description), {}, {}, std::move(notes)} {}

std::string_view Command::Add(const OptionSpec& option) {
  if (FindOption(declared_, option.name) != nullptr)
    throw std::logic_error("termfit " + std::string(declared_.name) + " declares " + std::string(option.name) +
                           " twice");
  declared_.options.push_back(option);
  return option.name;
}

int Command::Run(const std::vector<std::string>& args, const CommandStreams& streams) const {
  const auto usageError = [&](std::string_view problem) {
    streams.err << "termfit " << declared_.name << ": " << problem << '\n' << UsageText(declared_) << '\n';
    return exitUsage;
  };
  if (AsksForHelp(args)) {
    streams.out << HelpText(declared_);
    return exitOk;
  }
  const Checked<ParsedArgs> parsed = ParseArgs(declared_, args);
  if (!parsed.value) return usageError(parsed.problem);
  try {
    return Body(*parsed.value, streams);
  } catch (const UsageError& error) {
    return usageError(error.what());
  } catch (const PlatformError& error) {
    streams.err << "termfit " << declared_.name << ": " << error.what() << '\n';
    return exitFailure;
  } catch (const std::bad_alloc& error) {
    streams.err << "termfit " << declared_.name << ": " << MessageOf(error) << '\n';
    return exitFailure;
  }
}

DateSpan SpanOf(const ParsedArgs& parsed, const OptionalOption<Date>& from, const OptionalOption<Date>& to) {
  const DateSpan span{parsed[from], parsed[to]};
  if (span.from && span.to && *span.to < *span.from)
    throw UsageError(std::string(from.Name()) + " " + parsed.Text(from) + " is after " + std::string(to.Name()) + " " +
                     parsed.Text(to));
  return span;
}

Checked<int> ReadWhole(std::string_view text, int lowest, int highest) {
  const std::optional<int> value = DigitsValue(text);
  if (!value || *value < lowest || *value > highest)
    return {std::nullopt,
            Quoted(text) + " is not a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest)};
  return {*value, ""};
}

Checked<Date> ReadDate(std::string_view text) {
  if (const std::optional<Date> date = ParseIsoDate(text)) return {*date, ""};
  if (!WrittenAsIsoDate(text)) return {std::nullopt, "malformed date " + Quoted(text)};
  return {std::nullopt, Quoted(text) + " is not a calendar day"};
}

namespace {

// The number `text` is, digits with at most one decimal point, and above 0.
std::optional<double> PositiveDecimal(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

// The size `text` in inches ("6x4in") or millimetres ("160x100mm"), laid out
// at layoutDotsPerInch, each side in pixels from `lowest` to `highest`.
Checked<ImageSize> ReadPhysicalSize(std::string_view text, int lowest, int highest) {
  const bool inches = text.ends_with("in");
  const std::string_view sides = text.substr(0, text.size() - 2);
  const std::size_t x = sides.find('x');
  const std::optional<double> wide = PositiveDecimal(sides.substr(0, x));
  const std::optional<double> high = x == std::string_view::npos ? std::nullopt : PositiveDecimal(sides.substr(x + 1));
  const double perUnit = inches ? 72.0 : 72.0 / 25.4;  // points
  ImageSize size;
  if (wide && high) {
    size.pointsWide = *wide * perUnit;
    size.pointsHigh = *high * perUnit;
    size.width = static_cast<int>(std::lround(size.pointsWide / 72 * layoutDotsPerInch));
    size.height = static_cast<int>(std::lround(size.pointsHigh / 72 * layoutDotsPerInch));
  }
  if (!wide || !high || std::min(size.width, size.height) < lowest || std::max(size.width, size.height) > highest)
    return {std::nullopt, Quoted(text) +
                              " is not WIDTHxHEIGHT in inches (6x4in) or millimetres (160x100mm) with "
                              "each side from " +
                              std::to_string(lowest) + " to " + std::to_string(highest) + " pixels at 96 an inch"};
  return {size, ""};
}

}  // namespace

Checked<ImageSize> ReadSize(std::string_view text, int lowest, int highest) {
  if (text.ends_with("in") || text.ends_with("mm")) return ReadPhysicalSize(text, lowest, highest);
  const std::size_t x = text.find('x');
  const std::optional<int> width = DigitsValue(text.substr(0, x));
  const std::optional<int> height = x == std::string_view::npos ? std::nullopt : DigitsValue(text.substr(x + 1));
  if (!width || !height || std::min(*width, *height) < lowest || std::max(*width, *height) > highest)
    return {std::nullopt, Quoted(text) + " is not WIDTHxHEIGHT with each side from " + std::to_string(lowest) + " to " +
                              std::to_string(highest)};
  return {ImageSize{*width, *height}, ""};
}

Checked<std::string> ReadPath(std::string_view text) {
  if (text.empty()) return {std::nullopt, "an empty file name"};
  return {std::string(text), ""};
}

Checked<std::string> ReadWord(std::string_view text) {
  if (text.empty()) return {std::nullopt, "an empty word"};
  return {std::string(text), ""};
}
