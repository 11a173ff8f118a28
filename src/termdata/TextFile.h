#pragma once
// Reading text files safely: opening without blocking and refusing what is
// not a regular file (a FIFO, a device, a directory, a socket) or, where a
// reader takes one, a pipe; and reading lines of bounded length in large
// blocks, so that the memory a reader needs never depends on the file. No Qt.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Errors.h"

// The longest line a reader hands out or compares, in bytes before its line
// feed; a longer line is refused.
inline constexpr std::size_t maxLineLength = std::size_t{1} << 20;

// What an InputFile takes besides a regular file.
enum class Takes {
  regularFiles,  // nothing else
  // also a pipe that no name in the file system leads to, such as the one
  // behind /dev/fd/63 that a shell's <(...) gives; a named FIFO is still
  // refused
  regularFilesAndPipes,
};

// Standard input, or the descriptor that stands in for it.
struct StandardInput {
  int fd = 0;
};

// A regular file (or pipe) opened for reading. Opening never blocks (a FIFO
// without a writer, a terminal or a device does not hold it up), symbolic
// links are followed, and reads wait for a pipe as usual.
class InputFile {
 public:
  // Opens `path`. Throws OpenError 'cannot open "<path>": <reason>' when it
  // cannot be opened, and IoError "<path> is a FIFO, not a regular file"
  // (or "a directory", "a character device", "a block device", "a socket")
  // when it is not a regular file or a pipe that `takes` allows.
  explicit InputFile(const std::string& path, Takes takes = Takes::regularFiles);

  // Standard input (the descriptor `input.fd`), read through a descriptor
  // of its own; it may be a
  // regular file, a pipe or FIFO, or a socket. Named "standard input" in
  // messages. Throws IoError "standard input is a character device, not a
  // regular file or a pipe" (or "a directory", ...) for anything else.
  explicit InputFile(StandardInput input);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to `size` bytes into `buffer` from the current position; gives
  // the count, 0 at the end of the file. Throws IoError 'cannot read
  // "<path>": <reason>'.
  std::size_t Read(char* buffer, std::size_t size);

  // Like Read, from the byte `offset` of the file, without moving the
  // current position. Only for a regular file.
  std::size_t ReadAt(char* buffer, std::size_t size, std::size_t offset);

  // True when it is a regular file, which ReadAt can read.
  bool IsRegular() const { return regular_; }

  // The file as messages name it: the path in double quotes, or
  // "standard input".
  std::string Name() const;

 private:
  void TakeOnly(Takes takes, const std::string& shown);

  std::string path_;  // empty for standard input, as no file opens by that path
  int fd_ = -1;
  bool regular_ = true;
};

// The lines of a text file, read once from the top in large blocks and handed
// out as views into the block, without a copy per line. Lines end at a line
// feed; a last line without one is still a line. A line is held only when it
// is handed out, and then only up to maxLineLength bytes: the buffer never
// grows beyond that and one block.
class LineReader {
 public:
  // Opens `path` as InputFile does (and throws as it does). When
  // `char26EndsFile`, a character of code 26 ends the file where it stands.
  LineReader(const std::string& path, bool char26EndsFile, Takes takes = Takes::regularFiles);

  // Reads standard input as InputFile(input) does; a character 26 is an
  // ordinary character.
  explicit LineReader(StandardInput input);

  // The next line without its line feed, a carriage return before it kept;
  // false at the end of the file. The view lasts until the next call.
  // Throws LongLineError '"<path>", line <n> is longer than 1048576 bytes'
  // (or 'standard input, line <n> ...') for a longer line, and IoError when
  // the file cannot be read. After a LongLineError the reader of a regular
  // file stands after that line, so that the reading can go on with the
  // next one; that of a stream (a pipe, standard input) is at its end, as
  // the line may never end.
  bool NextRaw(std::string_view& line);

  // As NextRaw, and a carriage return right before the line feed is removed.
  bool Next(std::string_view& line);

  // Passes over the next line, of any length, without holding it; false at
  // the end of the file.
  bool Skip();

  // The first nine characters of the next line (the whole line when
  // shorter, its line end removed as Next does) into `head`, the rest of the
  // line passed over without being held, however long; false at the end of
  // the file.
  bool NextHead(std::string& head);

  // Calls visit(head) for each line from the current one to the end of the
  // file, `head` being its first nine characters (the whole line when
  // shorter, its line end removed as Next does), a view that lasts until
  // visit returns; the rest of each line is passed over without being held,
  // however long. One search for the line feed per line held in a block.
  void ForEachHead(const std::function<void(std::string_view head)>& visit);

  // The first line from the current one on whose first nine characters (the
  // whole line when shorter) equal `key`, with its line end removed as Next
  // does; false when no line matches. The lines before it are passed over
  // without being held. Throws as Next does when the matching line is too
  // long.
  bool FindKeyLine(std::string_view key, std::string_view& line);

  // The number of the line in which a character 26 ended the data (counted
  // from 1; the character may stand at the start of that line), or 0 when
  // the reading has not met one. May read the file up to it once more.
  std::size_t Char26Line();

  // True when the character 26 that ended the data cut the last line handed
  // out: the line ran up to it.
  bool LastLineCut() const { return lastLineCut_; }

  // The bytes of the file read so far up to the end of the last line handed
  // out or passed over: the file offset at which the next line begins.
  std::size_t Position() const { return bufferStart_ + begin_; }

 private:
  // Frees a buffer of NewBuffer.
  struct FreeBuffer {
    void operator()(char* buffer) const;
  };
  using Buffer = std::unique_ptr<char[], FreeBuffer>;

  // `size` bytes, not set, that begin on a 64-byte boundary.
  static Buffer NewBuffer(std::size_t size);

  bool FillMore();
  void LookForChar26(std::size_t to);
  void EndDataAt(std::size_t at);
  bool HoldLine(std::string_view& line, bool dropCr);
  std::string_view HeadHere();
  [[noreturn]] void RefuseLongLine();
  std::size_t LineNumberAt(std::size_t fileOffset);
  std::size_t LineNumberHere();

  InputFile file_;
  bool char26EndsFile_;
  std::size_t capacity_;
  Buffer buffer_;
  std::size_t begin_ = 0;        // the first byte not yet handed out
  std::size_t end_ = 0;          // one past the last byte read
  std::size_t checked_ = 0;      // the bytes before this have been looked at for a character 26
  std::size_t bufferStart_ = 0;  // the file offset of buffer_[0]
  bool atEnd_ = false;
  bool endedByChar26_ = false;
  std::size_t char26Offset_ = 0;  // the file offset of the character 26 that ended the data
  bool lastLineCut_ = false;
  // The line feeds before begin_, while every line has been passed through
  // HoldLine or Skip (counted_); the key search leaps over lines uncounted.
  std::size_t lineFeeds_ = 0;
  bool counted_ = true;
};

// A line longer than maxLineLength, refused by LineReader; `Line` is its
// number and `Head` its first nine bytes (fewer when it holds a line feed
// there, which it cannot, being long).
class LongLineError : public IoError {
 public:
  LongLineError(std::string message, std::size_t line, std::string head)
      : IoError(std::move(message)), line_(line), head_(std::move(head)) {}
  std::size_t Line() const { return line_; }
  const std::string& Head() const { return head_; }

 private:
  std::size_t line_;
  std::string head_;
};
