// The threads that fit the days of `termfit fit` and the hand-over of their
// output, in day order, to the calling thread.
#include "FitJobs.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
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

// The days to fit as they come, taken by the worker threads one at a time
// in order (`reversed`: the last one added first, once the window is full
// or no more come), and their outputs until the calling thread has taken
// them: at most `window` days are in flight, so their outputs go round a
// ring of that many places. The destructor lets no further day begin and
// waits for the threads.
class DayBoard {
 public:
  DayBoard(std::size_t window, bool captureConsole, bool reversed, const std::function<void(std::size_t)>& fitDay)
      : captureConsole_(captureConsole), reversed_(reversed), fitDay_(fitDay), outputs_(window) {}
  ~DayBoard() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    more_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  DayBoard(const DayBoard&) = delete;
  DayBoard& operator=(const DayBoard&) = delete;

  void Start(unsigned threads) {
    for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
  }

  // One more day may begin.
  void Add() {
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(added_++);
    }
    more_.notify_all();
  }

  // No more days come.
  void End() {
    {
      const std::lock_guard lock(mutex_);
      ended_ = true;
    }
    more_.notify_all();
  }

  // The output of day i, once it is done.
  DayOutput Take(std::size_t i) {
    std::unique_lock lock(mutex_);
    std::optional<DayOutput>& place = outputs_[i % outputs_.size()];
    done_.wait(lock, [&] { return place.has_value(); });
    DayOutput output = std::move(*place);
    place.reset();
    ++taken_;
    return output;
  }

 private:
  void Work() {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock lock(mutex_);
        more_.wait(lock, [&] { return stopped_ || (ended_ && waiting_.empty()) || MayBegin(); });
        if (stopped_ || waiting_.empty()) return;
        if (reversed_) {
          i = waiting_.back();
          waiting_.pop_back();
        } else {
          i = waiting_.front();
          waiting_.pop_front();
        }
      }
      DayOutput output = FitOneDay(i, captureConsole_, fitDay_);
      {
        const std::lock_guard lock(mutex_);
        outputs_[i % outputs_.size()] = std::move(output);
      }
      done_.notify_all();
    }
  }

  // True when a day waits and may begin; reversed only once the window is
  // full or no more days come. Under mutex_.
  bool MayBegin() const { return !waiting_.empty() && (!reversed_ || ended_ || added_ - taken_ == outputs_.size()); }

  const bool captureConsole_;
  const bool reversed_;
  const std::function<void(std::size_t)> fitDay_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::condition_variable more_;
  std::vector<std::optional<DayOutput>> outputs_;  // under mutex_
  std::deque<std::size_t> waiting_;                // the days added and not begun, under mutex_
  std::size_t added_ = 0;                          // under mutex_
  std::size_t taken_ = 0;                          // the outputs taken, under mutex_
  bool ended_ = false;                             // under mutex_
  bool stopped_ = false;                           // under mutex_
  std::vector<std::thread> threads_;
};

}  // namespace

unsigned DefaultJobs() { return std::clamp(std::thread::hardware_concurrency(), 1u, maxJobs); }

struct OrderedFits::Board : DayBoard {
  using DayBoard::DayBoard;
};

OrderedFits::OrderedFits(unsigned jobs, std::size_t window, bool captureConsole,
                         const std::function<void(std::size_t)>& fitDay,
                         const std::function<void(std::size_t)>& deliver)
    : window_(std::max<std::size_t>(window, 1)), deliver_(deliver), fitDay_(fitDay) {
  if (jobs <= 1 && !reversedDayStart) return;  // fitted inline
  board_ = std::make_unique<Board>(window_, captureConsole, reversedDayStart, fitDay);
  board_->Start(static_cast<unsigned>(std::clamp<std::size_t>(jobs, 1, window_)));
}

OrderedFits::~OrderedFits() = default;

void OrderedFits::Add(const std::function<void()>& put) {
  if (!board_) {
    if (put) put();
    fitDay_(added_);
    deliver_(added_);
    delivered_ = ++added_;
    return;
  }
  while (added_ - delivered_ >= window_) DeliverNext();
  if (put) put();
  board_->Add();
  ++added_;
}

void OrderedFits::Finish() {
  if (!board_) return;
  board_->End();
  while (delivered_ < added_) DeliverNext();
}

void OrderedFits::DeliverNext() {
  DayOutput output = board_->Take(delivered_);
  WriteConsoleLines(output.console);
  ++delivered_;
  if (output.error) std::rethrow_exception(output.error);
  deliver_(delivered_ - 1);
}

void FitDaysInOrder(std::size_t count, unsigned jobs, bool captureConsole,
                    const std::function<void(std::size_t)>& fitDay, const std::function<void(std::size_t)>& deliver) {
  if (count == 0) return;
  OrderedFits fits(jobs, count, captureConsole, fitDay, deliver);
  for (std::size_t i = 0; i < count; ++i) fits.Add();
  fits.Finish();
}

ReversedDayStart::ReversedDayStart() { reversedDayStart = true; }

ReversedDayStart::~ReversedDayStart() { reversedDayStart = false; }
