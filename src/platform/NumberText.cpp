// Numbers as text that reads back to the same double, whatever the locale.
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>

std::string SeventeenDigits(double v) {
  char text[32];
  // Adding 0 turns a -0 into 0.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v + 0.0, std::chars_format::general, 17);
  return std::string(text, end.ptr);
}

std::string FifteenDigits(double v) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v + 0.0, std::chars_format::general, 15);
  return std::string(text, end.ptr);
}

std::string ShortestDigits(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::optional<double> FiniteNumberOf(std::string_view text, std::chars_format format) {
  double value = 0;
  const char* end = text.data() + text.size();
  const std::from_chars_result read = std::from_chars(text.data(), end, value, format);
  if (text.empty() || read.ec != std::errc() || read.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> DigitsValue(std::string_view text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
