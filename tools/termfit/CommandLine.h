#pragma once
// Small helpers shared by the termfit subcommands: exit statuses, option
// parsing, calendar dates in the form YYYY-MM-DD, quoting of outside text
// for messages, numbers as text and fields cut at a separator.
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of every subcommand.
inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;  // the command was understood but refused or failed
inline constexpr int exitUsage = 2;    // bad arguments

// One option a subcommand accepts, named with its leading "--": either a flag
// ("--force") or an option with a value ("--out FILE" or "--out=FILE").
struct KnownOption {
  std::string name;
  bool takesValue = false;
};

// The arguments of one subcommand after parsing. `error` is empty when they
// were understood; otherwise it says what is wrong and the rest is incomplete.
struct ParsedArgs {
  std::map<std::string, std::string> options;  // name -> value ("" for a flag)
  std::vector<std::string> operands;
  std::string error;

  // True when the option or flag `name` was given.
  bool Has(const std::string& name) const { return options.count(name) != 0; }
  // The value of option `name`, or "" when it was not given.
  std::string Value(const std::string& name) const;
};

// Parses `args` against `known`. Options and operands may be mixed; "--" ends
// the options, and "-" alone is an operand. Refused (in `error`): an unknown
// option, an option without its value or with an empty one, a value given to
// a flag, and an option given twice.
ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<KnownOption>& known);

// Writes "termfit <command>: <problem>" and then `usage` as two lines on
// `err`, and gives exitUsage.
int ReportUsageError(std::ostream& err, std::string_view command, std::string_view problem, std::string_view usage);

// A value read from the command line, or the problem that refused it (for
// the usage message) when `value` is empty.
template <class T>
struct Checked {
  std::optional<T> value;
  std::string problem;
};

// A day of the Gregorian calendar.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// The date written exactly as YYYY-MM-DD (four, two and two digits) when it
// is a real calendar day of the years 0001 to 9999; nothing otherwise.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);

// `date` written YYYY-MM-DD, as ParseIsoDate reads it.
std::string IsoText(const CalendarDate& date);

// `text` in double quotes for a message, safe to print: a control byte, a
// quote and a backslash are written as \xHH, \" and \\; a text longer than
// `maxBytes` is cut (at a character boundary of UTF-8) and "..." added.
std::string Quoted(std::string_view text, std::size_t maxBytes = 40);

// `v` with 17 significant digits, as printf's %.17g writes it (enough to
// read back the same double), with "." as the decimal mark whatever the locale.
std::string SeventeenDigits(double v);

// The fields of `line` cut at each `separator`, as views into `line`: one
// more than the separators, empty fields kept ("a,,b" gives "a", "", "b").
std::vector<std::string_view> SplitAt(std::string_view line, char separator);
