#pragma once
// The shape every termfit command shares: its declaration (name, summary,
// options with the kind of their values, operands), from which its parsing,
// its --help, its usage line and the synopsis of the man page all come; one
// reader per kind of value, the commands adding the kinds of their own; the
// run of a declared command with its exit statuses. Also the small helpers
// of the commands: counts in words, numbers as text and fields cut at a
// separator. Nothing here knows a command or what it works on.
#include <any>
#include <cstddef>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/Date.h"
#include "platform/Checked.h"
#include "platform/ImageSize.h"
#include "platform/NumberText.h"
#include "platform/Quoted.h"
#include "platform/Words.h"

// Exit statuses of every command.
inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;  // the command was understood but refused or failed
inline constexpr int exitUsage = 2;    // bad arguments

// A value an option or operand was given, as the reader of its kind gave
// it: empty for a flag.
using ArgumentValue = std::any;

// The reader of one kind of value: the value of `text`, or the problem that
// refuses it, one wording a kind, such as '"0" is not a whole number from 1
// to 256'; `lowest` and `highest` are the range the option declares
// (OptionSpec::Range), for the kinds that take one.
using ValueReader = Checked<ArgumentValue> (*)(std::string_view text, int lowest, int highest);

// A kind of value that an option or operand takes: its reader, none for a flag.
struct KindOfValue {
  ValueReader read = nullptr;
  friend bool operator==(const KindOfValue&, const KindOfValue&) = default;
};

// The checked value of a reader of `T` as an argument's value.
template <class T>
Checked<ArgumentValue> AsArgument(Checked<T> checked) {
  if (!checked.value) return {std::nullopt, std::move(checked.problem)};
  return {ArgumentValue(std::move(*checked.value)), ""};
}

// The kinds of value, each read by one reader. The framework's own are
// here; the commands add the kinds of their domain to this namespace beside
// their readers (a day that termfit reaches, lifetime kinds, models).
namespace ValueKind {
extern const KindOfValue Flag;   // no value: the option is given or not
extern const KindOfValue Whole;  // a whole number from `lowest` to `highest` (ReadWhole): int
extern const KindOfValue Date;   // a calendar day YYYY-MM-DD of any year (ReadDate): Date
extern const KindOfValue Size;   // WIDTHxHEIGHT, each side from `lowest` to `highest` (ReadSize): ImageSize;
                                 // also in inches or millimetres, 6x4in, 160x100mm
extern const KindOfValue Path;   // a file or folder name (ReadPath): std::string
extern const KindOfValue Word;   // a word the command reads itself, a column's name say (ReadWord): std::string
}  // namespace ValueKind

// One option of a command, named with its leading "--" and given as
// "--name VALUE", "--name=VALUE" or, for a flag, "--name". Made by Flag or
// Valued and refined by the members that give a copy with one more trait.
struct OptionSpec {
  std::string_view name;
  KindOfValue kind = ValueKind::Flag;
  std::string_view value;  // how the usage names its value: "FILE", "N"
  std::string_view help;   // what --help says of it, one paragraph
  bool required = false;
  int lowest = 0;  // Whole and Size: the range of the number
  int highest = 0;
  std::string_view fallback;  // the value taken when it is not given, as its text ("" for none)
  std::string_view within;    // the option it goes with: refused without it, shown after it
  bool repeated = false;      // may be given more than once, each value kept (ParsedArgs::GetAll)
  bool unlisted = false;      // left out of the usage lines; --help and the man page's synopsis show it

  OptionSpec Required() const;
  OptionSpec Range(int from, int to) const;
  OptionSpec Fallback(std::string_view text) const;
  OptionSpec Within(std::string_view option) const;
  OptionSpec Repeated() const;
  OptionSpec Unlisted() const;
};

// A flag, and an option with a value of `kind` that the usage calls `value`.
OptionSpec Flag(std::string_view name, std::string_view help);
OptionSpec Valued(std::string_view name, const KindOfValue& kind, std::string_view value, std::string_view help);

// The option that every command writing a file shares, declared once:
// "--force", which goes with --out.
OptionSpec ForceOption();

// The operands of a command, all of one kind; one, optional, by default.
struct OperandSpec {
  std::string_view name;  // how the usage names one: "DATE"; "" for a command without operands
  KindOfValue kind = ValueKind::Path;
  std::string_view help;  // what --help says of them ("" for nothing)
  bool optional = true;
  bool repeated = false;         // any number of them, at least one unless `optional`
  std::string_view alternative;  // a fixed text in its place: "-" shows "[FITS.csv | -]"

  OperandSpec Required() const;
  OperandSpec Repeated() const;
  OperandSpec Or(std::string_view text) const;
};

// Operands called `name` of `kind`.
OperandSpec Operands(std::string_view name, const KindOfValue& kind, std::string_view help);

// The declaration of one command. Every command also takes "--help".
struct CommandSpec {
  std::string_view name;         // the command word: "fit"
  std::string_view summary;      // the line of termfit --help
  std::string_view description;  // the paragraph of its --help after the usage
  std::vector<OptionSpec> options;
  OperandSpec operands;    // none when its name is empty
  std::string_view notes;  // the paragraph of its --help after the options ("" for none)
};

// The arguments of a command after parsing: every value read by the reader
// of its kind, the fallbacks in place of the options not given.
class ParsedArgs {
 public:
  // True when the option `name` was given on the command line (not its fallback).
  bool Has(std::string_view name) const { return given_.count(std::string(name)) != 0; }
  // The value of the option `name`, given or fallen back to; nothing when it
  // has neither, or holds another type.
  template <class T>
  std::optional<T> Get(std::string_view name) const {
    const auto it = values_.find(std::string(name));
    if (it == values_.end()) return std::nullopt;
    if (const T* value = std::any_cast<T>(&it->second)) return *value;
    return std::nullopt;
  }
  // Every value of the repeated option `name` (OptionSpec::Repeated), in
  // the order given; nothing when it was not given.
  template <class T>
  std::vector<T> GetAll(std::string_view name) const {
    std::vector<T> all;
    const auto it = repeats_.find(std::string(name));
    if (it == repeats_.end()) return all;
    for (const ArgumentValue& value : it->second)
      if (const T* one = std::any_cast<T>(&value)) all.push_back(*one);
    return all;
  }
  // The operands, in their order.
  template <class T>
  std::vector<T> Operands() const {
    std::vector<T> values;
    for (const ArgumentValue& value : operands_)
      if (const T* one = std::any_cast<T>(&value)) values.push_back(*one);
    return values;
  }
  // The texts of the operands as given, and of the option `name` ("" when not given).
  const std::vector<std::string>& OperandTexts() const { return operandTexts_; }
  std::string Text(std::string_view name) const;

 private:
  friend Checked<ParsedArgs> ParseArgs(const CommandSpec& declared, const std::vector<std::string>& args);
  std::map<std::string, ArgumentValue> values_;
  std::map<std::string, std::vector<ArgumentValue>> repeats_;
  std::map<std::string, std::string> texts_;
  std::set<std::string> given_;
  std::vector<ArgumentValue> operands_;
  std::vector<std::string> operandTexts_;
};

// Parses `args` against `declared`: options and operands may be mixed; "--" ends
// the options, and "-" alone is an operand. Refused, with the problem: an
// unknown option, an option without its value or with an empty one, a value
// given to a flag, an option given twice (but for a repeated one), a required option or operand
// missing, an operand too many, an option without the one it goes with, and
// any value that the reader of its kind refuses ("--jobs: ..."). "--help" ("-h")
// is understood but not checked further, and nothing else is then read.
Checked<ParsedArgs> ParseArgs(const CommandSpec& declared, const std::vector<std::string>& args);

// True when `args` asks for the command's help: "--help" or "-h" before any
// "--".
bool AsksForHelp(const std::vector<std::string>& args);

// The usage lines of `declared`, "usage: termfit fit [--data FILE] ...", broken
// before 80 columns, without a line end after the last; without the
// unlisted options.
std::string UsageText(const CommandSpec& declared);

// What "termfit COMMAND --help" writes: the usage, an empty line, the
// description, each option and operand with its help, and the notes.
std::string HelpText(const CommandSpec& declared);

// The synopsis of `declared` as the man page writes it, from ".B termfit fit" to
// the last line before ".br", each line with its line end.
std::string ManSynopsis(const CommandSpec& declared);

// An argument refused after parsing (a span whose end lies before its
// start, an output format that cannot be written): the command ends with
// its usage and exitUsage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The streams of one run of a command.
// Everything a command prints goes to `out` or `err`: its results, its
// messages, the progress bar, the console record of --verbose and Qt's
// messages.
struct CommandStreams {
  int in;  // the descriptor of standard input
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;  // `err` shows on a terminal, where a progress bar can be drawn
};

// The body of a command: runs what `parsed` asks, gives the exit status.
using CommandBody = int (*)(const ParsedArgs& parsed, const CommandStreams& streams);

// Runs the command `declared` with `args` (the words after the command word):
// "--help" writes HelpText on `out` and gives exitOk; arguments that
// ParseArgs refuses, and a UsageError from `body`, write "termfit <name>:
// <problem>" and the usage on `err` and give exitUsage; a PlatformError
// from `body` writes "termfit <name>: <message>", std::bad_alloc
// "termfit <name>: not enough memory to finish the command" (MessageOf), and
// both give exitFailure.
int RunDeclared(const CommandSpec& declared, CommandBody body, const std::vector<std::string>& args,
                const CommandStreams& streams);

// The span of days of the options --from and --to of `parsed`, either end
// open when not given. Throws UsageError when --from lies after --to.
DateSpan SpanOf(const ParsedArgs& parsed);

// The readers of the kinds of value: each gives the value or the problem,
// one wording a kind, such as '"0" is not a whole number from 1 to 256'.
Checked<int> ReadWhole(std::string_view text, int lowest, int highest);
Checked<Date> ReadDate(std::string_view text);
// A size is WIDTHxHEIGHT in pixels, or in inches or millimetres ("6x4in",
// "160x100mm", decimals allowed) with its points and its pixels at
// layoutDotsPerInch; each side from `lowest` to `highest` pixels.
Checked<ImageSize> ReadSize(std::string_view text, int lowest, int highest);
Checked<std::string> ReadPath(std::string_view text);
Checked<std::string> ReadWord(std::string_view text);
