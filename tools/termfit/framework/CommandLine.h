#pragma once
// The shape every termfit command shares: a command is an object that
// declares its options (name, kind of value, help) and operands, each
// declaration giving the handle through which the parsed value is read, of
// the type of its kind; from the declaration come its parsing, its --help,
// its usage line and the synopsis of the man page. One reader per kind of
// value, the commands adding the kinds of their own; the run of a command
// with its exit statuses. Also the small helpers of the commands: counts in
// words, numbers as text and fields cut at a separator. Nothing here knows
// a command or what it works on.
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
// (OptionDeclaration::Range), for the kinds that take one.
using ValueReader = Checked<ArgumentValue> (*)(std::string_view text, int lowest, int highest);

// A kind of value that an option or operand takes: its reader, none for a flag.
struct KindOfValue {
  ValueReader read = nullptr;
  friend bool operator==(const KindOfValue&, const KindOfValue&) = default;
};

// A kind of value whose values are of type `T`: made from a reader, a
// lambda without captures that takes (text, lowest, highest) and gives a
// Checked<T>, so that every value of the kind is a `T`.
template <class T>
struct KindOf : KindOfValue {
  using Type = T;
  template <class Reader>
  constexpr explicit KindOf(Reader)
      : KindOfValue{[](std::string_view text, int lowest, int highest) -> Checked<ArgumentValue> {
          Checked<T> checked = Reader{}(text, lowest, highest);
          if (!checked.value) return {std::nullopt, std::move(checked.problem)};
          return {ArgumentValue(std::move(*checked.value)), ""};
        }} {}
};

// The kinds of value, each read by one reader. The framework's own are
// here; the commands add the kinds of their domain to this namespace beside
// their readers (a day that termfit reaches, lifetime kinds, models).
namespace ValueKind {
extern const KindOfValue Flag;          // no value: the option is given or not
extern const KindOf<int> Whole;         // a whole number from `lowest` to `highest` (ReadWhole)
extern const KindOf<::Date> Date;       // a calendar day YYYY-MM-DD of any year (ReadDate)
extern const KindOf<ImageSize> Size;    // WIDTHxHEIGHT, each side from `lowest` to `highest` (ReadSize);
                                        // also in inches or millimetres, 6x4in, 160x100mm
extern const KindOf<std::string> Path;  // a file or folder name (ReadPath)
extern const KindOf<std::string> Word;  // a word the command reads itself, a column's name say (ReadWord)
}  // namespace ValueKind

// One option of a command, named with its leading "--" and given as
// "--name VALUE", "--name=VALUE" or, for a flag, "--name": the record
// that parsing, the usage, --help and the man page read. Commands make it
// through Flag or Valued and Command::Declare.
struct OptionSpec {
  std::string_view name;
  KindOfValue kind = ValueKind::Flag;
  std::string_view value;  // how the usage names its value: "FILE", "N"
  std::string help;        // what --help says of it, one paragraph
  bool required = false;
  int lowest = 0;  // Whole and Size: the range of the number
  int highest = 0;
  std::string fallback;     // the value taken when it is not given, as its text ("" for none)
  std::string_view within;  // the option it goes with: refused without it, shown after it
  bool repeated = false;    // may be given more than once, each value kept
};

// How an option's value is there after parsing, which decides what reading
// it gives (ParsedArgs::operator[]): a flag is given or not; an optional
// value may be missing; an option with a fallback, or a required one, always
// has its value; a repeated option has every value given.
enum class OptionShape { Flag, Optional, Always, Repeated };

class Command;
class ParsedArgs;

// The handle of a declared option, which reads its value from the parsed
// arguments. Only Command::Declare makes one, from the option's declaration,
// so every option a command reads is one it declared, of the type of its kind.
class OptionName {
 public:
  // The option's name, with its leading "--".
  std::string_view Name() const { return name_; }

 protected:
  explicit OptionName(std::string_view name) : name_(name) {}

 private:
  std::string_view name_;
};

template <class T, OptionShape S>
class Option : public OptionName {
  friend class Command;
  explicit Option(std::string_view name) : OptionName(name) {}
};

// The handles by shape: a flag's, an option's that may be missing, one's
// that always has a value, a repeated one's.
using FlagOption = Option<void, OptionShape::Flag>;
template <class T>
using OptionalOption = Option<T, OptionShape::Optional>;
template <class T>
using ValuedOption = Option<T, OptionShape::Always>;
template <class T>
using RepeatedOption = Option<T, OptionShape::Repeated>;

// The declaration of an option of values of type `T` (void for a flag) and
// shape `S`, refined by the members that give a copy with one more trait.
template <class T, OptionShape S>
struct OptionDeclaration {
  OptionSpec described;

  // Whole and Size: the number from `from` to `to`.
  OptionDeclaration Range(int from, int to) const {
    OptionDeclaration copy = *this;
    copy.described.lowest = from;
    copy.described.highest = to;
    return copy;
  }
  // Goes with `option`: refused without it, shown after it.
  OptionDeclaration Within(const OptionName& option) const {
    OptionDeclaration copy = *this;
    copy.described.within = option.Name();
    return copy;
  }
  // Refused when not given.
  OptionDeclaration<T, OptionShape::Always> Required() const requires(S == OptionShape::Optional) {
    OptionDeclaration<T, OptionShape::Always> copy{described};
    copy.described.required = true;
    return copy;
  }
  // The value taken when it is not given, as its text.
  OptionDeclaration<T, OptionShape::Always> Fallback(std::string_view text) const requires(S == OptionShape::Optional) {
    OptionDeclaration<T, OptionShape::Always> copy{described};
    copy.described.fallback = text;
    return copy;
  }
  // May be given more than once, each value kept.
  OptionDeclaration<T, OptionShape::Repeated> Repeated() const requires(S == OptionShape::Optional) {
    OptionDeclaration<T, OptionShape::Repeated> copy{described};
    copy.described.repeated = true;
    return copy;
  }
};

// A flag, and an option with a value of `kind` that the usage calls `value`.
OptionDeclaration<void, OptionShape::Flag> Flag(std::string_view name, std::string help);
template <class T>
OptionDeclaration<T, OptionShape::Optional> Valued(std::string_view name, const KindOf<T>& kind, std::string_view value,
                                                   std::string help) {
  OptionSpec described;
  described.name = name;
  described.kind = kind;
  described.value = value;
  described.help = std::move(help);
  return {std::move(described)};
}

// The option that every command writing a file shares: "--force", which
// goes with `out`.
OptionDeclaration<void, OptionShape::Flag> ForceOption(const OptionName& out);

// The operands of a command, all of one kind; one, optional, by default.
struct OperandSpec {
  std::string_view name;  // how the usage names one: "DATE"; "" for a command without operands
  KindOfValue kind = ValueKind::Path;
  std::string_view help;  // what --help says of them ("" for nothing)
  bool optional = true;
  bool repeated = false;         // any number of them, at least one unless `optional`
  std::string_view alternative;  // a fixed text in its place: "-" shows "[FITS.csv | -]"
};

// The handle of a command's declared operands, of type `T`.
template <class T>
class Operands {
  friend class Command;
  Operands() = default;
};

// The declaration of a command's operands of type `T`, refined by the
// members that give a copy with one more trait.
template <class T>
struct OperandDeclaration {
  OperandSpec described;

  // At least one.
  OperandDeclaration Required() const {
    OperandDeclaration copy = *this;
    copy.described.optional = false;
    return copy;
  }
  // Any number of them.
  OperandDeclaration Repeated() const {
    OperandDeclaration copy = *this;
    copy.described.repeated = true;
    return copy;
  }
  // A fixed text shown in their place as well: "-" shows "[FITS.csv | -]".
  OperandDeclaration Or(std::string_view text) const {
    OperandDeclaration copy = *this;
    copy.described.alternative = text;
    return copy;
  }
};

// Operands called `name` of `kind`.
template <class T>
OperandDeclaration<T> OperandsOf(std::string_view name, const KindOf<T>& kind, std::string_view help) {
  OperandSpec described;
  described.name = name;
  described.kind = kind;
  described.help = help;
  return {described};
}

// The declaration of one command. Every command also takes "--help".
struct CommandSpec {
  std::string_view name;     // the command word: "fit"
  std::string_view summary;  // the line of termfit --help
  std::string description;   // the paragraph of its --help after the usage
  std::vector<OptionSpec> options;
  OperandSpec operands;  // none when its name is empty
  std::string notes;     // the paragraph of its --help after the options ("" for none)
};

// The arguments of a command after parsing: every value read by the reader
// of its kind, the fallbacks in place of the options not given; read
// through the handles of the options (Command::Declare).
class ParsedArgs {
 public:
  // True when the option `option` was given on the command line (not its fallback).
  bool Has(const OptionName& option) const { return given_.count(option.Name()) != 0; }
  // The value of `option`, by its shape: whether a flag was given; the value
  // of an optional option, nothing when it was not given; the value of one
  // that always has one, given or fallen back to; every value of a repeated
  // one, in the order given. Throws std::logic_error for an option that
  // always has a value but has none here, one of another command.
  template <class T, OptionShape S>
  auto operator[](const Option<T, S>& option) const {
    if constexpr (S == OptionShape::Flag) {
      return Has(option);
    } else if constexpr (S == OptionShape::Optional) {
      const ArgumentValue* value = Find(option);
      return value ? std::optional<T>(std::any_cast<T>(*value)) : std::optional<T>();
    } else if constexpr (S == OptionShape::Always) {
      const ArgumentValue* value = Find(option);
      if (value == nullptr) throw std::logic_error("no value of the option " + std::string(option.Name()));
      return std::any_cast<T>(*value);
    } else {
      std::vector<T> all;
      const auto it = repeats_.find(option.Name());
      if (it != repeats_.end())
        for (const ArgumentValue& value : it->second) all.push_back(std::any_cast<T>(value));
      return all;
    }
  }
  // The operands, in their order.
  template <class T>
  std::vector<T> operator[](const Operands<T>&) const {
    std::vector<T> values;
    for (const ArgumentValue& value : operands_) values.push_back(std::any_cast<T>(value));
    return values;
  }
  // The texts of the operands as given, and of the option `option` ("" when not given).
  const std::vector<std::string>& OperandTexts() const { return operandTexts_; }
  std::string Text(const OptionName& option) const;

 private:
  friend Checked<ParsedArgs> ParseArgs(const CommandSpec& declared, const std::vector<std::string>& args);
  const ArgumentValue* Find(const OptionName& option) const;
  std::map<std::string, ArgumentValue, std::less<>> values_;
  std::map<std::string, std::vector<ArgumentValue>, std::less<>> repeats_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::set<std::string, std::less<>> given_;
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
// before 80 columns, without a line end after the last.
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

// A termfit command: an object that declares its options and operands, each
// read through the handle its declaration gives, and runs. Each command is
// one object of a class of its own, made once for the program's life.
class Command {
 public:
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  virtual ~Command() = default;

  // Its declaration, from which its parsing, --help, usage and man synopsis come.
  const CommandSpec& Declared() const { return declared_; }

  // Runs the command with `args` (the words after the command word):
  // "--help" writes HelpText on `out` and gives exitOk; arguments that
  // ParseArgs refuses, and a UsageError from its run, write "termfit <name>:
  // <problem>" and the usage on `err` and give exitUsage; a PlatformError
  // writes "termfit <name>: <message>", std::bad_alloc "termfit <name>: not
  // enough memory to finish the command" (MessageOf), and both give
  // exitFailure; otherwise the exit status of its run.
  int Run(const std::vector<std::string>& args, const CommandStreams& streams) const;

 protected:
  // A command called `name` with the line `summary` of termfit --help, the
  // paragraph `description` of its --help and the `notes` after its options.
  Command(std::string_view name, std::string_view summary, std::string description, std::string notes = "");

  // Adds `option` to the options, after those declared before it, and gives
  // its handle. Throws std::logic_error for a name declared twice.
  template <class T, OptionShape S>
  Option<T, S> Declare(const OptionDeclaration<T, S>& option) {
    return Option<T, S>(Add(option.described));
  }
  // Declares the command's operands and gives their handle.
  template <class T>
  Operands<T> Declare(const OperandDeclaration<T>& operands) {
    declared_.operands = operands.described;
    return {};
  }

 private:
  // What the command does with its parsed arguments: gives its exit status.
  virtual int Body(const ParsedArgs& parsed, const CommandStreams& streams) const = 0;
  std::string_view Add(const OptionSpec& option);

  CommandSpec declared_;
};

// The span of days of the options `from` and `to` of `parsed`, either end
// open when not given. Throws UsageError when `from` lies after `to`.
DateSpan SpanOf(const ParsedArgs& parsed, const OptionalOption<Date>& from, const OptionalOption<Date>& to);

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
