#pragma once
// The text console beside the window. Every console line of the program goes
// through WriteConsoleLine, which writes it whole, with its line end, in one
// write and flushes at once.
#include <cstdio>
#include <string_view>

// Writes `line` and "\n" to the calling thread's console stream and flushes
// it. Throws IoError when the write fails. Writes nothing while the stream
// is null.
void WriteConsoleLine(std::string_view line);

// True when the calling thread's console stream is not null: a line written
// now would be read. Lines that take work to make can be made only then.
bool ConsoleIsRead();

// Sets the console stream of the calling thread (standard output by default,
// on every thread); null discards the lines. Returns the thread's previous
// stream. Tests and the command-line companion use it to capture or redirect
// the console.
std::FILE* SetConsoleStream(std::FILE* stream);

// The calling thread's console stream is `stream` while it lives (null
// discards the lines) and the one before it again when it ends.
class ConsoleRedirect {
 public:
  explicit ConsoleRedirect(std::FILE* stream) : previous_(SetConsoleStream(stream)) {}
  ~ConsoleRedirect() { SetConsoleStream(previous_); }
  ConsoleRedirect(const ConsoleRedirect&) = delete;
  ConsoleRedirect& operator=(const ConsoleRedirect&) = delete;

 private:
  std::FILE* previous_;
};
