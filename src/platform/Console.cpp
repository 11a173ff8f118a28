// The one console routine, WriteConsoleLine, and the stream it writes to.
#include "platform/Console.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Errors.h"

namespace {
std::FILE* consoleStream = stdout;
}

void WriteConsoleLine(std::string_view line) {
  if (consoleStream == nullptr) return;
  std::string whole(line);
  whole += '\n';
  errno = 0;
  if (std::fwrite(whole.data(), 1, whole.size(), consoleStream) != whole.size() || std::fflush(consoleStream) != 0) {
    throw IoError(std::string("cannot write to the console: ") + std::strerror(errno != 0 ? errno : EIO));
  }
}

std::FILE* SetConsoleStream(std::FILE* stream) {
  std::FILE* previous = consoleStream;
  consoleStream = stream;
  return previous;
}
