#pragma once
// The text console beside the window. Every console line of the program goes
// through WriteConsoleLine, which writes it whole, with its line end, in one
// write and flushes at once, and hands it to the calling thread's console
// listener, which a window showing the console sets.
#include <cstdio>
#include <functional>
#include <string_view>

// Hands `line` (without its line end) to the calling thread's console
// listener, when one is set, then writes `line` and "\n" to the thread's
// console stream and flushes it. Throws IoError when the write fails.
// Neither hands nor writes anything while the stream is null.
void WriteConsoleLine(std::string_view line);

// What is told each console line the calling thread writes (WriteConsoleLine)
// while its stream is not null, as it is written.
using ConsoleListener = std::function<void(std::string_view line)>;

// Sets the console listener of the calling thread (none by default; an empty
// function for none). Returns the thread's previous listener.
ConsoleListener SetConsoleListener(ConsoleListener listener);

// True when standard output is a terminal (a user reads the lines there),
// false when it is a file, a pipe or closed, as for a program started from a
// desktop menu.
bool StandardOutputIsTerminal();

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
