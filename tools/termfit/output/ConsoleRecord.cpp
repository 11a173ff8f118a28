// The console record on a command's error stream.
#include "ConsoleRecord.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Errors.h"

namespace {

// Writes what the C stream flushes to the std::ostream `cookie`, flushed at
// once; a stream that fails gives its error (EIO when the failure set none).
ssize_t WriteToStream(void* cookie, const char* data, std::size_t size) {
  std::ostream& stream = *static_cast<std::ostream*>(cookie);
  errno = 0;
  stream.write(data, static_cast<std::streamsize>(size));
  stream.flush();
  if (!stream) {
    if (errno == 0) errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

// A C stream that writes to `err`, or null when not `shown`.
std::FILE* FileOf(bool shown, std::ostream& err) {
  if (!shown) return nullptr;
  errno = 0;
  std::FILE* file = fopencookie(&err, "w", cookie_io_functions_t{nullptr, WriteToStream, nullptr, nullptr});
  if (file == nullptr)
    throw IoError(std::string("cannot write the console record: ") + std::strerror(errno != 0 ? errno : ENOMEM));
  return file;
}

}  // namespace

ConsoleRecord::ConsoleRecord(bool shown, std::ostream& err) : file_(FileOf(shown, err)), redirect_(file_.get()) {}
