// The one console routine, WriteConsoleLine, and the stream it writes to.
#include "platform/Console.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Errors.h"

namespace {
// Each thread has its own, so that threads can capture their lines apart.
thread_local std::FILE* consoleStream = stdout;
}  // namespace

void WriteConsoleLine(std::string_view line) {
  if (consoleStream == nullptr) return;
  std::string whole(line);
  whole += '\n';
  errno = 0;
  if (std::fwrite(whole.data(), 1, whole.size(), consoleStream) != whole.size() || std::fflush(consoleStream) != 0) {
    throw IoError(std::string("cannot write to the console: ") + std::strerror(errno != 0 ? errno : EIO));
  }
}

bool ConsoleIsRead() { return consoleStream != nullptr; }

std::FILE* SetConsoleStream(std::FILE* stream) {
  std::FILE* previous = consoleStream;
  consoleStream = stream;
  return previous;
}
