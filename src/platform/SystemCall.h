#pragma once
// System calls that a signal may interrupt. No Qt.
#include <cerrno>

// Runs `call` (a system call giving a negative result and errno on failure)
// again for as long as a signal interrupts it (errno EINTR), and gives its
// last result.
template <class Call>
auto RetryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}
