#pragma once
// The layout of the term data file, termdata.txt, in one place for all that
// read or write it: the reader, termfit's import, the sample data generator,
// the benchmarks and the tests. No Qt.
//
// The file begins with headerLines lines of free text. Each line after them
// is one day: its key YYYYMM.DD in the first keyLength characters, blanks up
// to dataPartStart, then columnCount columns one or more blanks apart, each a
// rate in percent or noQuote.
#include <array>
#include <cstddef>
#include <string_view>

// The header lines before the first data line, whatever they hold.
inline constexpr std::size_t headerLines = 41;

// The key of a data line: YYYYMM.DD, nine characters with the point as the
// seventh.
inline constexpr std::size_t keyLength = 9;
inline constexpr std::size_t keyPointAt = 6;

// The data part of a line begins at its 13th character, after the key and
// three blanks.
inline constexpr std::size_t dataPartStart = 12;

// The columns of the data part and the term of each in months: 1-month, 3-,
// 6-month, 1-, 2-, 3-, 5-, 7-, 10-year, an unused slot, 20-, 30-year.
inline constexpr std::size_t columnCount = 12;
inline constexpr std::array<int, columnCount> columnMonths = {1, 3, 6, 12, 24, 36, 60, 84, 120, 240, 240, 360};

// The column that is never a point: the unused slot before the 20-year
// column, which the writers fill with noQuote.
inline constexpr std::size_t unusedColumn = 9;

// What the writers put in a column without a quote. The reader takes every
// piece that holds no number as no quote.
inline constexpr std::string_view noQuote = "ND";

// The character 26, which ends the data wherever it stands, as it ended
// the files of old systems.
inline constexpr char endOfDataChar = 26;

// The line end the writers use; the reader takes a line feed with or
// without a carriage return before it.
inline constexpr std::string_view lineEnd = "\r\n";

// The key of the data line `line`: its first keyLength characters, the whole
// line when it is shorter.
constexpr std::string_view KeyOfLine(std::string_view line) { return line.substr(0, keyLength); }
