#pragma once
// The one quoting of outside text (file names, pieces and lines of a file,
// arguments) for the messages that reach the terminal and the message box,
// and its forms for the texts of pictures and of files' texts.
#include <cstddef>
#include <string>
#include <string_view>

// `text` in double quotes, safe to print: a quote and a backslash are
// written \" and \\; a control character, C0 (below 0x20), DEL or C1
// (U+0080 to U+009F, which a terminal may take for the start of an escape
// sequence), is written as its bytes \xHH, and so is every byte that is not
// part of a well-formed UTF-8 character; other characters stand as they
// are. A text longer than `maxBytes` is cut, at a character boundary, and
// "..." added after the closing quote.
std::string Quoted(std::string_view text, std::size_t maxBytes = 40);

// Quoted without a cut, for names: QuotedName("a.txt") is "\"a.txt\"".
inline std::string QuotedName(std::string_view name) { return Quoted(name, std::string::npos); }

// `text` with its control characters and the bytes of no well-formed UTF-8
// character written as Quoted writes them (\xHH), every other character as
// it stands, without quotes: outside text safe to draw in a picture or to
// keep in a file's texts (a PNG text chunk, a PDF's title).
std::string Printable(std::string_view text);

// Printable(text) with "&", "<" and ">" written as the entities &amp;, &lt;
// and &gt;: the content of an XML element, such as an SVG's title.
std::string XmlText(std::string_view text);
