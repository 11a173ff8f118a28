// The term data file: finding the line of a date and turning it into points.
#include "termdata/TermData.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Quoted.h"
#include "termdata/NumberScanner.h"
#include "termdata/TermDataLayout.h"
#include "termdata/TextFile.h"

std::string DataFileIn(const std::string& argument) {
  std::error_code error;
  if (!std::filesystem::is_directory(argument, error)) return argument;
  return (std::filesystem::path(argument) / dataFileName).string();
}

LinePieces SplitFields(std::string_view text, char separator) {
  LinePieces pieces(columnCount);
  std::size_t piece = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    pieces[piece] += c;
    if (c == separator && (i == 0 || text[i - 1] != separator)) {
      ++piece;
      // The line format ends after the separator that closes the last piece;
      // whatever still follows is ignored.
      if (piece == columnCount) break;
    }
  }
  return pieces;
}

LinePieces DataFields(std::string_view line) {
  if (line.size() <= dataPartStart) return SplitFields({}, ' ');
  return SplitFields(line.substr(dataPartStart), ' ');
}

namespace {

// A piece as the user wrote it, without the blanks around it.
std::string_view WithoutBlanks(std::string_view piece) {
  const std::size_t first = piece.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return piece.substr(first, piece.find_last_not_of(' ') - first + 1);
}

// The point of `piece`, the piece of the column of `months`.
DataPoint PointOfPiece(const std::string& piece, int months) {
  SetScanText(piece);
  ScanNumber();
  if (PartOverflowed()) throw ConversionError::DigitRunOutOfRange(WithoutBlanks(piece));
  DataPoint point;
  point.valid = IsNumber();
  point.x = months;
  try {
    point.y = NumberValue();
  } catch (FloatError& e) {
    e.Append(" for " + Quoted(WithoutBlanks(piece)));
    throw;
  }
  return point;
}

}  // namespace

DataPoints LineToPoints(std::string_view line) {
  const LinePieces pieces = DataFields(line);
  DataPoints points(pieces.size());
  for (std::size_t i = 1; i < pieces.size(); ++i) points[i] = PointOfPiece(pieces[i], columnMonths[i]);
  points[unusedColumn].valid = false;
  return points;
}

DataPoint OneMonthPoint(std::string_view line) { return PointOfPiece(DataFields(line)[0], columnMonths[0]); }

namespace {

// Passes over the header lines of the data file unread, whatever their
// length; a short file simply ends there.
void SkipHeader(LineReader& reader) {
  for (std::size_t i = 0; i < headerLines; ++i) {
    if (!reader.Skip()) return;
  }
}

}  // namespace

std::size_t ForEachDataLine(const std::string& path, const std::function<bool(std::string_view line)>& visit) {
  return ReadDataLines(path, [&](const DataLine& line) {
    if (line.tooLong) throw IoError(line.problem);
    return visit(line.text);
  });
}

std::size_t ForEachDataKey(const std::string& path, const std::function<void(std::string_view key)>& visit) {
  LineReader reader(path, true);
  SkipHeader(reader);
  reader.ForEachHead(visit);
  return reader.Char26Line();
}

std::size_t ReadDataLines(const std::string& path, const std::function<bool(const DataLine& line)>& visit) {
  LineReader reader(path, true);
  SkipHeader(reader);
  for (std::size_t number = headerLines + 1;; ++number) {
    DataLine line;
    line.number = number;
    try {
      if (!reader.Next(line.text)) break;
      line.end = reader.Position();
    } catch (const LongLineError& error) {
      line.tooLong = true;
      line.text = error.Head();
      line.problem = error.what();
      line.end = reader.Position();
      if (!visit(line)) return 0;
      continue;
    }
    if (!visit(line)) return 0;
  }
  return reader.Char26Line();
}

DataPoints WithOneMonth(DataPoints raw, std::string_view line) {
  if (!raw.empty()) raw[0] = OneMonthPoint(line);
  return raw;
}

DataLineLookup LookUpDataLine(std::string_view key, const std::string& path) {
  LineReader reader(path, true);
  SkipHeader(reader);
  std::string_view line;
  DataLineLookup found;
  if (reader.FindKeyLine(key, line)) {
    found.line = line;
    found.cut = reader.LastLineCut();
    if (found.cut) found.char26Line = reader.Char26Line();
  } else {
    found.char26Line = reader.Char26Line();
  }
  return found;
}

std::string FindDataLine(std::string_view key, const std::string& path) { return LookUpDataLine(key, path).line; }

DataPoints LoadPoints(std::string_view key, const std::string& path) {
  return PointsOfLookup(LookUpDataLine(key, path), key, path);
}

DataPoints PointsOfLookup(const DataLineLookup& found, std::string_view key, const std::string& path) {
  if (found.line.empty()) {
    WriteConsoleLine("Not Found");
    return {};
  }
  return PointsOfLine(found.line, key, path);
}

DataPoints PointsOfDataLine(std::string_view line, std::string_view key, const std::string& path) {
  try {
    return LineToPoints(line);
  } catch (PlatformError& e) {
    e.AddContext("in " + QuotedName(path) + ", line " + std::string(key));
    throw;
  }
}

DataPoints PointsOfLine(std::string_view line, std::string_view key, const std::string& path) {
  DataPoints points = PointsOfDataLine(line, key, path);
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].valid) return points;
  }
  WriteConsoleLine("No Data");
  return {};
}

PointBounds BoundsOf(const DataPoints& points) {
  PointBounds b;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!points[i].valid) continue;
    b = PointBounds{points[i].x, points[i].x, points[i].y, points[i].y};
    break;
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    const DataPoint& p = points[i];
    if (!p.valid) continue;
    if (b.minX > p.x) b.minX = p.x;
    if (b.minY > p.y) b.minY = p.y;
    if (b.maxX < p.x) b.maxX = p.x;
    if (b.maxY < p.y) b.maxY = p.y;
  }
  return b;
}
