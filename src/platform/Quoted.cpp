// Quoting outside text for messages.
#include "platform/Quoted.h"

#include <cstdio>

namespace {

// The length of the well-formed UTF-8 character at `text[i]`, or 0 when the
// byte there begins none (a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, or a sequence cut short).
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = at(i);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = at(i + k);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

void AddEscaped(std::string& quoted, std::string_view bytes) {
  for (const char c : bytes) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
    quoted += escaped;
  }
}

// Appends the characters of `text` to `quoted`, escaped as Quoted
// does (with `quotes`, a quote and a backslash too), as far as `maxBytes`
// bytes of `text` go; gives the index after the last one taken.
std::size_t AddShown(std::string& quoted, std::string_view text, std::size_t maxBytes, bool quotes) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = CharacterLength(text, i);
    const std::size_t step = length == 0 ? 1 : length;
    if (i + step > maxBytes) break;
    const std::string_view character = text.substr(i, step);
    const unsigned char c = static_cast<unsigned char>(character[0]);
    const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
    if (quotes && (c == '"' || c == '\\')) {
      quoted += '\\';
      quoted += character;
    } else if (length == 0 || c < 0x20 || c == 0x7F || c1) {
      AddEscaped(quoted, character);
    } else {
      quoted += character;
    }
    i += step;
  }
  return i;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t maxBytes) {
  std::string quoted = "\"";
  const std::size_t taken = AddShown(quoted, text, maxBytes, true);
  quoted += '"';
  if (taken < text.size()) quoted += "...";
  return quoted;
}

std::string Printable(std::string_view text) {
  std::string shown;
  AddShown(shown, text, std::string::npos, false);
  return shown;
}

std::string XmlText(std::string_view text) {
  std::string xml;
  for (const char c : Printable(text)) {
    if (c == '&') {
      xml += "&amp;";
    } else if (c == '<') {
      xml += "&lt;";
    } else if (c == '>') {
      xml += "&gt;";
    } else {
      xml += c;
    }
  }
  return xml;
}
