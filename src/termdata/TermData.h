#pragma once
// The reader of the term data file: finds the line of one date in
// "termdata.txt" and turns it into point records, and reads all its data
// lines or keys in one pass. The layout of the file is in TermDataLayout.h,
// the scanner of the numbers of its pieces in NumberScanner.h. No Qt.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "termdata/Points.h"
#include "termdata/TermDataLayout.h"

// The pieces of a data line, as SplitFields cuts them.
using LinePieces = std::vector<std::string>;

// The data file, looked for in the working directory.
inline constexpr const char* dataFileName = "termdata.txt";

// The data file that `argument`, a FOLDER or FILE of a command line, names:
// the folder's termdata.txt when it is a folder (links followed), otherwise
// `argument` itself.
std::string DataFileIn(const std::string& argument);

// Cuts `text` into twelve pieces: characters are appended to the current
// piece in order, and a separator whose predecessor is not a separator (or
// that is the first character) closes the piece after it has been appended.
// Missing pieces are empty; text after the separator that closes piece 11 is
// ignored.
LinePieces SplitFields(std::string_view text, char separator);

// The twelve pieces of the data part of `line` (from its 13th character on,
// dataPartStart; nothing when the line has 12 characters or fewer), cut at
// blanks.
LinePieces DataFields(std::string_view line);

// Twelve points from a data line: point i (1 to 11) has the term of its
// column, columnMonths[i] (TermDataLayout.h), is valid when piece i holds a
// number and has that number as its rate (0 otherwise). Element 0 stays
// (false, 0, 0); point 9 (unusedColumn) is always invalid. Throws FloatOverflow and FloatUnderflow as NumberValue does,
// with ' for "<piece>"' added to its message, and ConversionError
// '"<piece>" holds a digit run beyond the 32-bit range' when a digit run of
// a piece (also piece 9) overflows; <piece> is the piece without its blanks.
DataPoints LineToPoints(std::string_view line);

// The 1-month column of `line` (piece 0 of its data part) as a point: valid
// when the piece holds a number, with the term columnMonths[0] (1 month) and
// that number as its rate; (false, 1, 0) otherwise. LineToPoints leaves the
// column out, as the window reads it; the curve models take it from here.
// Throws as LineToPoints does for a fault of the piece.
DataPoint OneMonthPoint(std::string_view line);

// `raw`, the points of a day as read from its data line `line`, with
// element 0 set to the line's 1-month column (OneMonthPoint): the points of
// the curve models and the bootstrap, which take the 1-month yield where the
// file has it. Empty stays empty. Throws as OneMonthPoint does.
DataPoints WithOneMonth(DataPoints raw, std::string_view line);

// Reads the data file `path` once from the top: skips the headerLines (41)
// header lines unread, whatever their length, then calls visit(line) for each data line
// (without its line end) until visit returns false or the file ends. Lines
// end at LF, with one CR before it removed; a character 26 ends the file
// wherever it stands; a last line without a line end still counts. Gives the
// number of the line in which a character 26 ended the data when visit saw
// every line, else 0. Throws IoError as FindDataLine does, and for a data
// line longer than maxLineLength (TextFile.h).
std::size_t ForEachDataLine(const std::string& path, const std::function<bool(std::string_view line)>& visit);

// Reads the data file `path` once from the top, as ForEachDataLine does, and
// calls visit(key) with the first nine characters of each data line (the
// whole line when shorter, its line end removed), passing over the rest of
// the line unread, however long. Gives the number of the line in which a
// character 26 ended the data, else 0. Throws IoError when the file cannot
// be opened or read.
std::size_t ForEachDataKey(const std::string& path, const std::function<void(std::string_view key)>& visit);

// One data line as ReadDataLines hands it out.
struct DataLine {
  std::string_view text;   // without its line end; for a line too long, its first nine bytes
  std::size_t number = 0;  // counted from 1, header lines included
  bool tooLong = false;    // longer than maxLineLength (TextFile.h): only its key is held
  std::string problem;     // for a line too long, the reader's message naming it
  std::size_t end = 0;     // the bytes of the file up to the end of this line, its line end included
};

// As ForEachDataLine, but a data line longer than maxLineLength is handed
// out too (its first nine bytes and tooLong set) and the reading goes on
// after it; gives the line of a character 26 as ForEachDataLine does.
std::size_t ReadDataLines(const std::string& path, const std::function<bool(const DataLine& line)>& visit);

// What a lookup of a key found, and the character 26 it met.
struct DataLineLookup {
  std::string line;  // the first data line of the key, or "" when there is none
  // The number of the line in which a character 26 ended the data before the
  // key's line was found, or within that line (`cut`); 0 when none did.
  std::size_t char26Line = 0;
  bool cut = false;  // the line found ends at the character 26
};

// The lookup of FindDataLine, with the character 26 it met.
DataLineLookup LookUpDataLine(std::string_view key, const std::string& path = dataFileName);

// The first data line of `path` whose first nine characters (the whole line
// when shorter) equal `key` in length and characters, or "" when there is
// none. Lines that do not match are passed over without being held, however
// long. Throws IoError when the file cannot be opened (also when it is not a
// regular file: "<path> is a FIFO, not a regular file") or read, and when the
// matching line is longer than maxLineLength ('"<path>", line <n> is longer
// than 1048576 bytes').
std::string FindDataLine(std::string_view key, const std::string& path = dataFileName);

// The points of the line of `key`: twelve elements with at least one valid
// point, or empty after the console line "Not Found" (no such line) or
// "No Data" (no valid point). Throws IoError as FindDataLine does, and
// the errors of LineToPoints with the file and the key added to their
// message.
DataPoints LoadPoints(std::string_view key, const std::string& path = dataFileName);

// The points of what the lookup `found` of `key` in the file `path` found,
// as LoadPoints gives them: empty after "Not Found" when it found no line,
// else PointsOfLine of its line.
DataPoints PointsOfLookup(const DataLineLookup& found, std::string_view key, const std::string& path);

// LineToPoints of the data line `line`, whose key is `key`, of the file
// `path`, its errors with ' (in "<path>", line <key>)' added to their
// message.
DataPoints PointsOfDataLine(std::string_view line, std::string_view key, const std::string& path);

// The points of the data line `line`, whose key is `key`, of the file
// `path`: PointsOfDataLine of it when a point is valid, else the empty array
// after the console line "No Data". Throws the errors of LineToPoints with
// ' (in "<path>", line <key>)' added to their message.
DataPoints PointsOfLine(std::string_view line, std::string_view key, const std::string& path);

// Smallest and largest x and y of the valid elements 1 to size - 1, seeded
// from the first valid one; all 0 when none is valid. Element 0 is ignored.
PointBounds BoundsOf(const DataPoints& points);
