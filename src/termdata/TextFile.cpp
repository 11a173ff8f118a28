// Opening regular files without blocking, and the block reader that hands
// out their lines within a fixed bound.
#include "termdata/TextFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Errors.h"
#include "platform/Quoted.h"
#include "platform/SystemCall.h"
#include "termdata/KeySearch.h"
#include "termdata/TermDataLayout.h"

namespace {

constexpr std::size_t blockSize = 256 * 1024;
// The kernel copies a block it reads fastest to a place on this boundary.
constexpr std::size_t blockAlignment = 64;
// How far Skip looks for a character 26 at once.
constexpr std::size_t char26Stretch = 4096;

// What a file of mode `mode` is, for the message that refuses it.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

IoError NotRegular(const std::string& path, mode_t mode) {
  return IoError(QuotedName(path) + " is " + KindOf(mode) + ", not a regular file");
}

// True when the FIFO open as `fd` is a pipe without a name in the file
// system: it lives in the kernel's pipe file system.
bool IsUnnamedPipe(int fd) {
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 && system.f_type == PIPEFS_MAGIC;
}

}  // namespace

InputFile::InputFile(const std::string& path, Takes takes) : path_(path) {
  // O_NONBLOCK: opening a FIFO without a writer or a device would otherwise
  // wait; O_NOCTTY: a terminal does not become the controlling one.
  fd_ = RetryInterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
  if (fd_ < 0) {
    const int error = errno;
    // A socket cannot be opened at all; say what it is rather than ENXIO.
    struct stat status {};
    if (error == ENXIO && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      throw NotRegular(path, status.st_mode);
    }
    throw OpenError::From(path, error);
  }
  try {
    TakeOnly(takes, path);
  } catch (...) {
    ::close(fd_);
    throw;
  }
  // O_NONBLOCK does not change how a regular file reads, so only a pipe has
  // its waiting reads back; the descriptor is its own, so that touches no
  // one else's.
  if (!regular_) {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  }
}

InputFile::InputFile(StandardInput input) {
  fd_ = ::fcntl(input.fd, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) throw IoError(std::string("cannot read standard input: ") + std::strerror(errno));
  struct stat status {};
  const bool known = ::fstat(fd_, &status) == 0;
  const int error = errno;
  if (known && (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
    regular_ = S_ISREG(status.st_mode);
    return;
  }
  ::close(fd_);
  if (!known) throw IoError(std::string("cannot read standard input: ") + std::strerror(error));
  throw IoError(std::string("standard input is ") + KindOf(status.st_mode) + ", not a regular file or a pipe");
}

// Closes nothing: throws when the file open as fd_ is not of a kind that
// `takes` allows; `shown` names it.
void InputFile::TakeOnly(Takes takes, const std::string& shown) {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) throw IoError::From("open", shown, errno);
  if (S_ISREG(status.st_mode)) return;
  if (takes == Takes::regularFilesAndPipes && S_ISFIFO(status.st_mode) && IsUnnamedPipe(fd_)) {
    regular_ = false;
    return;
  }
  throw NotRegular(shown, status.st_mode);
}

InputFile::~InputFile() { ::close(fd_); }

// Quoted only for a message, not at every opening.
std::string InputFile::Name() const { return path_.empty() ? "standard input" : QuotedName(path_); }

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = RetryInterrupted([&] { return ::read(fd_, buffer, size); });
    if (got >= 0) return static_cast<std::size_t>(got);
    // Standard input may have been left without waiting reads by whoever
    // shares it: wait here instead.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd ready{fd_, POLLIN, 0};
      if (RetryInterrupted([&] { return ::poll(&ready, 1, -1); }) >= 0) continue;
    }
    const int error = errno;
    throw IoError("cannot read " + Name() + ": " + std::strerror(error));
  }
}

std::size_t InputFile::ReadAt(char* buffer, std::size_t size, std::size_t offset) {
  const ssize_t got = RetryInterrupted([&] { return ::pread(fd_, buffer, size, static_cast<off_t>(offset)); });
  if (got < 0) {
    const int error = errno;
    throw IoError("cannot read " + Name() + ": " + std::strerror(error));
  }
  return static_cast<std::size_t>(got);
}

LineReader::LineReader(const std::string& path, bool char26EndsFile, Takes takes)
    : file_(path, takes), char26EndsFile_(char26EndsFile), capacity_(blockSize), buffer_(NewBuffer(blockSize)) {}

LineReader::LineReader(StandardInput input)
    : file_(input), char26EndsFile_(false), capacity_(blockSize), buffer_(NewBuffer(blockSize)) {}

void LineReader::FreeBuffer::operator()(char* buffer) const {
  ::operator delete[](buffer, std::align_val_t{blockAlignment});
}

LineReader::Buffer LineReader::NewBuffer(std::size_t size) {
  return Buffer(static_cast<char*>(::operator new[](size, std::align_val_t{blockAlignment})));
}

// Moves the bytes not yet handed out to the front of the buffer and reads the
// next block behind them; the buffer must have room. False when nothing more
// came. The new bytes are not yet looked at for a character 26. Fewer than
// blockAlignment bytes kept (the start of a key or of a line) go right
// before the first boundary of blockAlignment they can reach, moving only
// towards the front, so that the block lands on that boundary.
bool LineReader::FillMore() {
  if (atEnd_) return false;
  const std::size_t rest = end_ - begin_;
  const std::size_t toBoundary = (blockAlignment - rest % blockAlignment) % blockAlignment;
  const std::size_t to = rest < blockAlignment && toBoundary <= begin_ ? toBoundary : 0;
  std::memmove(buffer_.get() + to, buffer_.get() + begin_, rest);
  const std::size_t dropped = begin_ - to;
  bufferStart_ += dropped;
  checked_ -= dropped;
  begin_ = to;
  end_ = to + rest;
  const std::size_t got = file_.Read(buffer_.get() + end_, capacity_ - end_);
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  end_ += got;
  return true;
}

// Looks for a character 26 in the bytes held up to buffer_[to] that have not
// been looked at yet, and ends the data at the first one.
void LineReader::LookForChar26(std::size_t to) {
  if (!char26EndsFile_) {
    checked_ = end_;
    return;
  }
  if (to <= checked_) return;
  const char* data = buffer_.get();
  const void* eof = std::memchr(data + checked_, endOfDataChar, to - checked_);
  if (eof != nullptr) {
    EndDataAt(static_cast<std::size_t>(static_cast<const char*>(eof) - data));
  } else {
    checked_ = to;
  }
}

// Ends the data at the character 26 at buffer_[at]; the bytes before it have
// been looked at.
void LineReader::EndDataAt(std::size_t at) {
  end_ = at;
  checked_ = at;
  atEnd_ = true;
  endedByChar26_ = true;
  char26Offset_ = bufferStart_ + at;
}

// Hands out the line that begins at begin_, reading and growing the buffer
// until its line feed is held, up to maxLineLength bytes.
bool LineReader::HoldLine(std::string_view& line, bool dropCr) {
  std::size_t scanned = 0;  // bytes after begin_ known to hold no line feed
  for (;;) {
    LookForChar26(end_);
    const char* data = buffer_.get();
    const void* lf = std::memchr(data + begin_ + scanned, '\n', end_ - begin_ - scanned);
    const std::size_t held = end_ - begin_;
    if (lf != nullptr || held > maxLineLength || atEnd_) {
      const std::size_t stop = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : end_;
      std::size_t length = stop - begin_;
      if (length > maxLineLength) RefuseLongLine();
      if (lf == nullptr && length == 0) return false;  // the end of the file
      if (lf != nullptr && dropCr && length > 0 && data[stop - 1] == '\r') --length;
      lastLineCut_ = lf == nullptr && endedByChar26_;
      line = std::string_view(data + begin_, length);
      begin_ = lf != nullptr ? stop + 1 : stop;
      if (lf != nullptr) ++lineFeeds_;
      return true;
    }
    scanned = held;
    if (begin_ == 0 && end_ == capacity_) {
      // The line fills the buffer: grow it, never beyond what the longest
      // line and its line feed need.
      const std::size_t larger = std::min(capacity_ * 2, maxLineLength + 1);
      Buffer grown = NewBuffer(larger);
      std::memcpy(grown.get(), buffer_.get(), end_);
      buffer_ = std::move(grown);
      capacity_ = larger;
    }
    FillMore();
  }
}

bool LineReader::NextRaw(std::string_view& line) { return HoldLine(line, false); }

bool LineReader::Next(std::string_view& line) { return HoldLine(line, true); }

bool LineReader::Skip() {
  bool partial = false;  // part of the line was passed over already
  for (;;) {
    const char* data = buffer_.get();
    const void* lf = std::memchr(data + begin_, '\n', end_ - begin_);
    const std::size_t stop = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : end_;
    // A stretch at a time rather than line by line: a character 26 found
    // further on ends the data there all the same.
    if (stop > checked_) LookForChar26(std::min(end_, std::max(stop, checked_ + char26Stretch)));
    if (lf != nullptr && stop <= end_) {
      begin_ = stop;
      ++lineFeeds_;
      return true;
    }
    partial = partial || begin_ < end_;
    begin_ = end_;  // passed over, not held
    if (!FillMore()) return partial;
  }
}

// The first nine characters of the line at begin_ (the whole line when
// shorter, its line end removed as Next does), as a view into the buffer that
// lasts until it is read on. Reads on until ten bytes of the line, its line
// feed or the end of the file are held.
std::string_view LineReader::HeadHere() {
  for (;;) {
    LookForChar26(std::min(end_, begin_ + keyLength + 1));
    const std::size_t held = end_ - begin_;
    const char* head = buffer_.get() + begin_;
    const void* lf = std::memchr(head, '\n', std::min(held, keyLength + 1));
    if (lf != nullptr || held > keyLength || atEnd_) {
      std::size_t length = std::min(held, keyLength);
      if (lf != nullptr) {
        const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - head);
        length = std::min(stop > 0 && head[stop - 1] == '\r' ? stop - 1 : stop, keyLength);
      }
      return std::string_view(head, length);
    }
    FillMore();
  }
}

bool LineReader::NextHead(std::string& head) {
  if (begin_ == end_ && !FillMore()) return false;
  head = HeadHere();
  Skip();
  return true;
}

void LineReader::ForEachHead(const std::function<void(std::string_view head)>& visit) {
  while (begin_ < end_ || FillMore()) {
    LookForChar26(end_);
    const char* data = buffer_.get();
    // The lines whose line feed is held.
    for (const void* lf; (lf = std::memchr(data + begin_, '\n', end_ - begin_)) != nullptr;) {
      const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
      std::size_t length = stop - begin_;
      if (length > 0 && data[stop - 1] == '\r') --length;
      visit(std::string_view(data + begin_, std::min(length, keyLength)));
      begin_ = stop + 1;
      ++lineFeeds_;
    }
    // A line that runs on past the bytes held.
    if (begin_ < end_) {
      visit(HeadHere());
      Skip();
    }
  }
}

bool LineReader::FindKeyLine(std::string_view key, std::string_view& line) {
  const bool plainKey =
      key.size() == keyLength && key.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string_view::npos;
  if (begin_ == end_ && !FillMore()) return false;
  if (!plainKey) {
    // Keys of another length, or with a line end or a character 26 in them,
    // go line by line.
    for (;;) {
      if (HeadHere() == key) return Next(line);
      if (!Skip() || (begin_ == end_ && !FillMore())) return false;
    }
  }
  if (HeadHere() == key) return Next(line);
  // Every later line begins right after a line feed: search the blocks for a
  // line feed and the key, and for a character 26 in the same pass; keep
  // the last bytes of a block that could begin a match across its end. The
  // lines leapt over are not counted.
  counted_ = false;
  for (;;) {
    const SearchStop stop = SearchKeyOrChar26(buffer_.get() + begin_, end_ - begin_, key.data());
    const std::size_t at = begin_ + stop.at;
    if (stop.isChar26) {
      EndDataAt(at);
      return false;
    }
    if (at < end_) {
      checked_ = std::max(checked_, at + 1);
      begin_ = at + 1;
      return Next(line);
    }
    checked_ = end_;
    begin_ = std::max(begin_, end_ - std::min(end_, keyLength));
    if (!FillMore()) return false;
  }
}

// The number, from 1, of the line in which the byte at `fileOffset` stands:
// one more than the line feeds before it, counted in a second reading.
std::size_t LineReader::LineNumberAt(std::size_t fileOffset) {
  std::vector<char> block(64 * 1024);
  std::size_t line = 1;
  for (std::size_t offset = 0; offset < fileOffset;) {
    const std::size_t got = file_.ReadAt(block.data(), std::min(block.size(), fileOffset - offset), offset);
    if (got == 0) break;
    line += static_cast<std::size_t>(std::count(block.data(), block.data() + got, '\n'));
    offset += got;
  }
  return line;
}

// The number of the line at begin_.
std::size_t LineReader::LineNumberHere() {
  return counted_ || !file_.IsRegular() ? lineFeeds_ + 1 : LineNumberAt(bufferStart_ + begin_);
}

void LineReader::RefuseLongLine() {
  const std::size_t line = LineNumberHere();
  std::string head(buffer_.get() + begin_, std::min(end_ - begin_, keyLength));
  if (file_.IsRegular()) {
    Skip();
  } else {
    // A stream may never end its line (cat /dev/zero): its reading ends here.
    begin_ = end_;
    atEnd_ = true;
  }
  // Skip counted the line feed of the long line; the count is right again
  // only when it was right before.
  throw LongLineError(
      file_.Name() + ", line " + std::to_string(line) + " is longer than " + std::to_string(maxLineLength) + " bytes",
      line, std::move(head));
}

std::size_t LineReader::Char26Line() {
  if (!endedByChar26_) return 0;
  if (file_.IsRegular()) return LineNumberAt(char26Offset_);
  return lineFeeds_ + 1;  // a stream: its lines were all counted, up to the end
}
