// The threads that run the days of a termfit run (fit, batch render) and
// the hand-over of their output, in day order, to the calling thread.
#include "DayJobs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "platform/AddressSpace.h"
#include "platform/Console.h"
#include "platform/Errors.h"

namespace {

// Set while a ReversedDayStart lives.
bool reversedDayStart = false;

// What the work on one day leaves for the calling thread besides what runDay
// keeps itself.
struct DayOutput {
  std::string console;       // the day's console lines, each with its "\n"
  std::exception_ptr error;  // what escaped runDay
};

// runDay(i) on the worker thread that calls it, with its console lines
// captured in the output when `captureConsole` (the thread's console
// discards them otherwise).
DayOutput RunOneDay(std::size_t i, bool captureConsole, const std::function<void(std::size_t)>& runDay) {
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
      runDay(i);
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

// A run of consecutive days handed to one worker at a time: the days from
// `first`, `count` of them.
struct Batch {
  std::size_t first = 0;
  std::size_t count = 0;
};

// The days to run as they come, handed to the worker threads in batches of
// consecutive days, so that taking work and handing back results costs a
// lock and at most one wake-up per batch rather than per day. The batches
// are taken in order (`reversed`: days one at a time, the last one added
// first, once the window is full or no more come). At most `window` days
// are in flight, so their outputs go round a ring of that many places; a
// place belongs to the worker of its batch from the batch's start until it
// is marked ready, and to the calling thread after. The destructor lets no
// further day begin and waits for the threads.
class DayBoard {
 public:
  DayBoard(std::size_t window, std::size_t batchSize, bool captureConsole, bool reversed,
           const std::function<void(std::size_t)>& runDay)
      : captureConsole_(captureConsole),
        reversed_(reversed),
        batchSize_(reversed ? 1 : batchSize),
        runDay_(runDay),
        outputs_(window),
        ready_(window, false) {}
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

  // One more day may begin: it joins the open batch, which is handed out
  // once it is full.
  void Add() {
    ++open_.count;
    if (open_.count == batchSize_) Publish();
  }

  // No more days come: the open batch is handed out as it is.
  void End() {
    Publish();
    {
      const std::lock_guard lock(mutex_);
      ended_ = true;
    }
    more_.notify_all();
  }

  // The output of day i, once it is done; the day must have been added.
  DayOutput Take(std::size_t i) {
    if (i >= open_.first) Publish();  // the day waits in the open batch
    const std::size_t place = i % outputs_.size();
    {
      std::unique_lock lock(mutex_);
      if (!ready_[place]) {
        takerWaits_ = true;
        done_.wait(lock, [&] { return ready_[place]; });
        takerWaits_ = false;
      }
      ready_[place] = false;
      ++taken_;
    }
    DayOutput output = std::move(outputs_[place]);
    if (reversed_) more_.notify_all();  // a place came free: the window may no longer be full
    return output;
  }

 private:
  // Hands the open batch to the workers, if it holds a day, and opens the next.
  void Publish() {
    if (open_.count == 0) return;
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(open_);
      added_ += open_.count;
    }
    open_ = {open_.first + open_.count, 0};
    if (reversed_) {
      more_.notify_all();
    } else {
      more_.notify_one();
    }
  }

  void Work() {
    for (;;) {
      Batch batch;
      {
        std::unique_lock lock(mutex_);
        more_.wait(lock, [&] { return stopped_ || (ended_ && waiting_.empty()) || MayBegin(); });
        if (stopped_ || waiting_.empty()) return;
        if (reversed_) {
          batch = waiting_.back();
          waiting_.pop_back();
        } else {
          batch = waiting_.front();
          waiting_.pop_front();
        }
      }
      std::size_t fitted = 0;
      for (; fitted < batch.count && !stopped_.load(std::memory_order_relaxed); ++fitted) {
        const std::size_t i = batch.first + fitted;
        outputs_[i % outputs_.size()] = RunOneDay(i, captureConsole_, runDay_);
      }
      bool wake = false;
      {
        const std::lock_guard lock(mutex_);
        for (std::size_t k = 0; k < fitted; ++k) ready_[(batch.first + k) % outputs_.size()] = true;
        wake = takerWaits_;
      }
      if (wake) done_.notify_one();
    }
  }

  // True when a batch waits and may begin; reversed only once the window is
  // full or no more days come. Under mutex_.
  bool MayBegin() const { return !waiting_.empty() && (!reversed_ || ended_ || added_ - taken_ == outputs_.size()); }

  const bool captureConsole_;
  const bool reversed_;
  const std::size_t batchSize_;
  const std::function<void(std::size_t)> runDay_;
  std::mutex mutex_;
  std::condition_variable done_;       // a batch is ready; only the calling thread waits on it
  std::condition_variable more_;       // a batch waits, or the run ends
  std::vector<DayOutput> outputs_;     // place i % window: day i's, owned as the class comment says
  std::vector<bool> ready_;            // under mutex_: the output in the place is day's and not yet taken
  std::deque<Batch> waiting_;          // the batches handed out and not begun, under mutex_
  Batch open_;                         // the days added and not yet handed out; calling thread only
  std::size_t added_ = 0;              // the days handed out, under mutex_
  std::size_t taken_ = 0;              // the outputs taken, under mutex_
  bool takerWaits_ = false;            // under mutex_: the calling thread waits in Take
  bool ended_ = false;                 // under mutex_
  std::atomic<bool> stopped_ = false;  // written under mutex_, read also between the days of a batch
  std::vector<std::thread> threads_;
};

// What a thread of its own takes of the address space beyond its days:
// its stack (8 MB) and the allocator's arena for it (64 MB, mapped at twice
// that while it is aligned). Under a limit that leaves no room for these
// the allocator maps each allocation by itself, a hundred times slower, or
// a thread cannot start at all; so the threads are as many as the room
// left holds, beside what the calling thread keeps for itself.
constexpr std::size_t bytesPerThread = std::size_t{80} << 20;
constexpr std::size_t bytesKept = std::size_t{64} << 20;

}  // namespace

unsigned DefaultJobs() { return std::clamp(std::thread::hardware_concurrency(), 1u, maxJobs); }

std::size_t BatchSize(std::size_t window, unsigned threads) {
  return std::clamp<std::size_t>(window / (4 * std::size_t{std::max(threads, 1u)}), 1, maxBatch);
}

struct OrderedDays::Board : DayBoard {
  using DayBoard::DayBoard;
};

OrderedDays::OrderedDays(unsigned jobs, std::size_t window, bool captureConsole,
                         const std::function<void(std::size_t)>& runDay,
                         const std::function<void(std::size_t)>& deliver, std::size_t maxWeight)
    : window_(std::max<std::size_t>(window, 1)),
      maxWeight_(maxWeight),
      weights_(window_),
      deliver_(deliver),
      runDay_(runDay) {
  const unsigned threads = JobsWithin(static_cast<unsigned>(std::clamp<std::size_t>(jobs, 1, window_)), bytesPerThread,
                                      bytesKept, AddressSpaceLeft());
  if (threads <= 1 && !reversedDayStart) return;  // done inline
  board_ = std::make_unique<Board>(window_, BatchSize(window_, threads), captureConsole, reversedDayStart, runDay);
  board_->Start(threads);
}

OrderedDays::~OrderedDays() = default;

void OrderedDays::Add(const std::function<void()>& put, std::size_t weight) {
  if (!board_) {
    if (put) put();
    runDay_(added_);
    deliver_(added_);
    delivered_ = ++added_;
    return;
  }
  while (added_ - delivered_ >= window_ || (added_ > delivered_ && weightInFlight_ + weight > maxWeight_))
    DeliverNext();
  weights_[added_ % window_] = weight;
  weightInFlight_ += weight;
  if (put) put();
  board_->Add();
  ++added_;
}

void OrderedDays::Finish() {
  if (!board_) return;
  board_->End();
  while (delivered_ < added_) DeliverNext();
}

void OrderedDays::DeliverNext() {
  DayOutput output = board_->Take(delivered_);
  WriteConsoleLines(output.console);
  weightInFlight_ -= weights_[delivered_ % window_];
  ++delivered_;
  if (output.error) std::rethrow_exception(output.error);
  deliver_(delivered_ - 1);
}

void RunDaysInOrder(std::size_t count, unsigned jobs, bool captureConsole,
                    const std::function<void(std::size_t)>& runDay, const std::function<void(std::size_t)>& deliver,
                    std::size_t window) {
  if (count == 0) return;
  OrderedDays fits(jobs, window == 0 ? count : window, captureConsole, runDay, deliver);
  for (std::size_t i = 0; i < count; ++i) fits.Add();
  fits.Finish();
}

ReversedDayStart::ReversedDayStart() { reversedDayStart = true; }

ReversedDayStart::~ReversedDayStart() { reversedDayStart = false; }
