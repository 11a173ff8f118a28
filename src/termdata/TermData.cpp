// The term data file: finding the line of a date and turning it into points.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Console.h"
#include "platform/Errors.h"
#include "termdata/Begrepen.h"

const std::array<int, 11> termMonths = {3, 6, 12, 24, 36, 60, 84, 120, 240, 240, 360};

namespace {

constexpr int headerLines = 41;
constexpr std::size_t keyLength = 9;
constexpr std::size_t dataPartStart = 12;  // the data part begins at the 13th character
constexpr std::size_t pieceCount = 12;
constexpr std::size_t invalidPoint = 9;
constexpr char endOfFileChar = 26;

// Reads a file in large blocks and hands out its lines as views into the
// block, without copying or allocating per line. A line longer than the
// buffer makes the buffer grow until it holds the whole line.
class LineReader {
 public:
  explicit LineReader(const std::string& path) : path_(path) {
    do {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw OpenError::From(path, errno);
  }
  ~LineReader() { ::close(fd_); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its line end (LF, or CR LF); false at the end of
  // the file. A last line without a line end is still a line.
  bool Next(std::string_view& line) {
    std::size_t scanned = begin_;  // bytes before this are known to hold no LF
    for (;;) {
      const char* data = buffer_.get();
      const void* lf = std::memchr(data + scanned, '\n', end_ - scanned);
      if (lf != nullptr) {
        const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        std::size_t length = stop - begin_;
        if (length > 0 && data[stop - 1] == '\r') --length;
        line = std::string_view(data + begin_, length);
        begin_ = stop + 1;
        return true;
      }
      if (atEnd_) {
        if (begin_ == end_) return false;
        line = std::string_view(data + begin_, end_ - begin_);
        begin_ = end_;
        return true;
      }
      scanned = end_ - begin_;
      Refill();
    }
  }

 private:
  // Moves the unused rest of the buffer to its front, grows the buffer when
  // that rest fills it, and reads the next block behind it. A character 26
  // ends the file where it stands.
  void Refill() {
    const std::size_t rest = end_ - begin_;
    std::memmove(buffer_.get(), buffer_.get() + begin_, rest);
    begin_ = 0;
    end_ = rest;
    if (end_ == capacity_) {
      auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
      std::memcpy(larger.get(), buffer_.get(), end_);
      buffer_ = std::move(larger);
      capacity_ *= 2;
    }
    ssize_t got = 0;
    do {
      got = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw IoError::From("read", path_, errno);
    if (got == 0) {
      atEnd_ = true;
      return;
    }
    const char* block = buffer_.get() + end_;
    const void* eof = std::memchr(block, endOfFileChar, static_cast<std::size_t>(got));
    if (eof != nullptr) {
      got = static_cast<const char*>(eof) - block;
      atEnd_ = true;
    }
    end_ += static_cast<std::size_t>(got);
  }

  static constexpr std::size_t blockSize = 256 * 1024;
  const std::string& path_;
  int fd_ = -1;
  std::size_t capacity_ = blockSize;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(blockSize);
  std::size_t begin_ = 0;  // the first byte not yet handed out
  std::size_t end_ = 0;    // one past the last byte read
  bool atEnd_ = false;
};

// The first nine characters of `line` (the whole line when shorter) equal
// `key` in length and characters. A key of nine characters, the usual case,
// is compared with a fixed-length memcmp that the compiler expands in place.
bool KeyMatches(std::string_view line, std::string_view key) {
  if (key.size() == keyLength) return line.size() >= keyLength && std::memcmp(line.data(), key.data(), keyLength) == 0;
  return line.substr(0, keyLength) == key;
}

}  // namespace

stukken SplitFields(std::string_view text, char separator) {
  stukken pieces(pieceCount);
  std::size_t piece = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    pieces[piece] += c;
    if (c == separator && (i == 0 || text[i - 1] != separator)) {
      ++piece;
      // The line format ends after the separator that closes the last piece;
      // whatever still follows is ignored.
      if (piece == pieceCount) break;
    }
  }
  return pieces;
}

stukken DataFields(std::string_view line) {
  if (line.size() <= dataPartStart) return SplitFields({}, ' ');
  return SplitFields(line.substr(dataPartStart), ' ');
}

punten LineToPoints(std::string_view line) {
  const stukken pieces = DataFields(line);
  punten points(pieces.size());
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    SetScanText(pieces[i]);
    ScanNumber();
    points[i].valid = IsNumber();
    points[i].x = termMonths[i - 1];
    points[i].y = NumberValue();
  }
  points[invalidPoint].valid = false;
  return points;
}

void ForEachDataLine(const std::string& path, const std::function<bool(std::string_view line)>& visit) {
  LineReader reader(path);
  std::string_view line;
  // The header lines are thrown away unread; a short file simply ends here.
  for (int i = 0; i < headerLines; ++i) {
    if (!reader.Next(line)) return;
  }
  while (reader.Next(line)) {
    if (!visit(line)) return;
  }
}

std::string FindDataLine(std::string_view key, const std::string& path) {
  std::string found;
  ForEachDataLine(path, [&](std::string_view line) {
    if (!KeyMatches(line, key)) return true;
    found.assign(line);
    return false;
  });
  return found;
}

punten LoadPoints(std::string_view key, const std::string& path) {
  const std::string line = FindDataLine(key, path);
  if (line.empty()) {
    WriteConsoleLine("Not Found");
    return {};
  }
  return PointsOfLine(line, key, path);
}

punten PointsOfLine(std::string_view line, std::string_view key, const std::string& path) {
  punten points;
  try {
    points = LineToPoints(line);
  } catch (FloatOverflow& e) {
    e.AddContext("in \"" + path + "\", line " + std::string(key));
    throw;
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].valid) return points;
  }
  WriteConsoleLine("No Data");
  return {};
}

PointBounds BoundsOf(const punten& points) {
  PointBounds b;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!points[i].valid) continue;
    b = PointBounds{points[i].x, points[i].x, points[i].y, points[i].y};
    break;
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    const punt& p = points[i];
    if (!p.valid) continue;
    if (b.minX > p.x) b.minX = p.x;
    if (b.minY > p.y) b.minY = p.y;
    if (b.maxX < p.x) b.maxX = p.x;
    if (b.maxY < p.y) b.maxY = p.y;
  }
  return b;
}
