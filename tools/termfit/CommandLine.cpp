// termfit's command-line helpers: option parsing, usage errors, dates in the
// form YYYY-MM-DD, quoting of outside text, numbers as text and fields.
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace {
const KnownOption* FindOption(const std::vector<KnownOption>& known, std::string_view name) {
  const auto it =
      std::find_if(known.begin(), known.end(), [name](const KnownOption& option) { return option.name == name; });
  return it == known.end() ? nullptr : &*it;
}

// The value of the `count` decimal digits at `text[first]`, or -1 when one
// of them is not a digit.
int DigitsValue(std::string_view text, std::size_t first, std::size_t count) {
  int value = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}
}  // namespace

std::string ParsedArgs::Value(const std::string& name) const {
  const auto it = options.find(name);
  return it == options.end() ? std::string() : it->second;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, const std::vector<KnownOption>& known) {
  ParsedArgs parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const KnownOption* option = FindOption(known, name);
    if (option == nullptr) {
      parsed.error = "unknown option " + Quoted(name);
      return parsed;
    }
    if (parsed.Has(name)) {
      parsed.error = "option " + name + " given twice";
      return parsed;
    }
    std::string value;
    if (!option->takesValue) {
      if (equals != std::string::npos) {
        parsed.error = "option " + name + " takes no value";
        return parsed;
      }
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (option->takesValue && value.empty()) {
      parsed.error = "option " + name + " needs a value";
      return parsed;
    }
    parsed.options[name] = value;
  }
  return parsed;
}

int ReportUsageError(std::ostream& err, std::string_view command, std::string_view problem, std::string_view usage) {
  err << "termfit " << command << ": " << problem << '\n' << usage << '\n';
  return exitUsage;
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const CalendarDate date{DigitsValue(text, 0, 4), DigitsValue(text, 5, 2), DigitsValue(text, 8, 2)};
  // The ranges first: std::chrono keeps a month or day in one byte.
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  if (!(std::chrono::year{date.year} / date.month / date.day).ok()) return std::nullopt;
  return date;
}

std::string IsoText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string Quoted(std::string_view text, std::size_t maxBytes) {
  std::size_t length = text.size();
  if (length > maxBytes) {
    length = maxBytes;
    // Step back over UTF-8 continuation bytes so no character is cut in two.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::string quoted = "\"";
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      quoted += escaped;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  quoted += '"';
  if (length < text.size()) quoted += "...";
  return quoted;
}

std::string SeventeenDigits(double v) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
  return std::string(text, end.ptr);
}

std::vector<std::string_view> SplitAt(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t end = line.find(separator);
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}
