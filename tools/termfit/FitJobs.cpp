// The threads that fit the days of `termfit fit` and the hand-over of their
// output, in day order, to the calling thread.
#include "FitJobs.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "plot/StateScope.h"

namespace {

// Set while a ReversedDayStart lives.
bool reversedDayStart = false;

// What the fit of one day leaves for the calling thread besides what fitDay
// keeps itself.
struct DayOutput {
  std::string console;       // the day's console lines, each with its "\n"
  std::exception_ptr error;  // what escaped fitDay
};

// fitDay(i) on the worker thread that calls it, with its console lines
// captured in the output when `captureConsole` (the thread's console
// discards them otherwise).
DayOutput FitOneDay(std::size_t i, bool captureConsole, const std::function<void(std::size_t)>& fitDay) {
  DayOutput output;
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* capture = nullptr;
  if (captureConsole) {
    capture = open_memstream(&text, &size);
    if (capture == nullptr) {
      output.error = std::make_exception_ptr(
          IoError(std::string("cannot capture the console of a day: ") + std::strerror(errno != 0 ? errno : ENOMEM)));
      return output;
    }
  }
  {
    const ConsoleRedirect console(capture);
    try {
      fitDay(i);
    } catch (...) {
      output.error = std::current_exception();
    }
  }
  if (capture != nullptr) {
    std::fclose(capture);
    output.console.assign(text, size);
    std::free(text);
  }
  return output;
}

// Writes `text`, whole lines each ended by "\n", line by line through the console routine.
void WriteConsoleLines(std::string_view text) {
  if (text.empty()) return;
  if (text.ends_with('\n')) text.remove_suffix(1);
  for (const std::string_view line : SplitAt(text, '\n')) WriteConsoleLine(line);
}

// The days to fit, taken by the worker threads one at a time in order, and
// their outputs until the calling thread has taken them. The destructor
// lets no further day begin and waits for the threads.
class DayBoard {
 public:
  DayBoard(std::size_t count, bool captureConsole, bool reversed, const std::function<void(std::size_t)>& fitDay)
      : count_(count), captureConsole_(captureConsole), reversed_(reversed), fitDay_(fitDay), outputs_(count) {}
  ~DayBoard() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    for (std::thread& thread : threads_) thread.join();
  }
  DayBoard(const DayBoard&) = delete;
  DayBoard& operator=(const DayBoard&) = delete;

  void Start(unsigned threads) {
    for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
  }

  // The output of day i, once it is done.
  DayOutput Take(std::size_t i) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return outputs_[i].has_value(); });
    DayOutput output = std::move(*outputs_[i]);
    outputs_[i].reset();
    return output;
  }

 private:
  void Work() {
    const StateScope state;
    for (;;) {
      std::size_t i = 0;
      {
        const std::lock_guard lock(mutex_);
        if (stopped_ || next_ == count_) return;
        i = reversed_ ? count_ - 1 - next_++ : next_++;
      }
      DayOutput output = FitOneDay(i, captureConsole_, fitDay_);
      {
        const std::lock_guard lock(mutex_);
        outputs_[i] = std::move(output);
      }
      done_.notify_all();
    }
  }

  const std::size_t count_;
  const bool captureConsole_;
  const bool reversed_;  // the days begun from the last
  const std::function<void(std::size_t)>& fitDay_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::optional<DayOutput>> outputs_;  // under mutex_
  std::size_t next_ = 0;                           // the next day to begin, under mutex_
  bool stopped_ = false;                           // under mutex_
  std::vector<std::thread> threads_;
};

}  // namespace

unsigned DefaultJobs() { return std::clamp(std::thread::hardware_concurrency(), 1u, maxJobs); }

void FitDaysInOrder(std::size_t count, unsigned jobs, bool captureConsole,
                    const std::function<void(std::size_t)>& fitDay, const std::function<void(std::size_t)>& deliver) {
  if (count == 0) return;
  if ((jobs <= 1 || count == 1) && !reversedDayStart) {
    for (std::size_t i = 0; i < count; ++i) {
      fitDay(i);
      deliver(i);
    }
    return;
  }
  DayBoard board(count, captureConsole, reversedDayStart, fitDay);
  board.Start(static_cast<unsigned>(std::clamp<std::size_t>(jobs, 1, count)));
  for (std::size_t i = 0; i < count; ++i) {
    DayOutput output = board.Take(i);
    WriteConsoleLines(output.console);
    if (output.error) std::rethrow_exception(output.error);
    deliver(i);
  }
}

ReversedDayStart::ReversedDayStart() { reversedDayStart = true; }

ReversedDayStart::~ReversedDayStart() { reversedDayStart = false; }
