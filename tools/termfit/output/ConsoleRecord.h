#pragma once
// The window's console record of a command, shown with --verbose on the
// command's error stream.
#include <cstdio>
#include <memory>
#include <ostream>

#include "platform/Console.h"

// The console lines of the calling thread go to `err` while it lives when
// `shown`, each written and flushed whole, and are discarded otherwise;
// the thread's console stream before it comes back when it ends.
class ConsoleRecord {
 public:
  // Throws IoError when the stream for `err` cannot be made.
  ConsoleRecord(bool shown, std::ostream& err);
  ConsoleRecord(const ConsoleRecord&) = delete;
  ConsoleRecord& operator=(const ConsoleRecord&) = delete;

 private:
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Close> file_;  // the C stream that writes to `err`; null when not shown
  ConsoleRedirect redirect_;                // ends before the stream is closed
};
