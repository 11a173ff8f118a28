// The one console routine, WriteConsoleLine, and the stream it writes to.
#include "platform/Console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Errors.h"

namespace {
// Each thread has its own, so that threads can capture their lines apart.
thread_local std::FILE* consoleStream = stdout;
thread_local ConsoleListener consoleListener;
}  // namespace

void WriteConsoleLine(std::string_view line) {
  if (consoleStream == nullptr) return;
  // Told first, so that a line the stream refuses is still seen.
  if (consoleListener) consoleListener(line);
  std::string whole(line);
  whole += '\n';
  errno = 0;
  if (std::fwrite(whole.data(), 1, whole.size(), consoleStream) != whole.size() || std::fflush(consoleStream) != 0) {
    throw IoError(std::string("cannot write to the console: ") + std::strerror(errno != 0 ? errno : EIO));
  }
}

bool ConsoleIsRead() { return consoleStream != nullptr; }

ConsoleListener SetConsoleListener(ConsoleListener listener) {
  ConsoleListener previous = std::move(consoleListener);
  consoleListener = std::move(listener);
  return previous;
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

std::FILE* SetConsoleStream(std::FILE* stream) {
  std::FILE* previous = consoleStream;
  consoleStream = stream;
  return previous;
}
