// Numbers as text that reads back to the same double, whatever the locale.
#include "platform/NumberText.h"

#include <charconv>

std::string SeventeenDigits(double v) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
  return std::string(text, end.ptr);
}

std::string FifteenDigits(double v) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
  return std::string(text, end.ptr);
}
