#pragma once
// The days of a termfit run (the fits of `termfit fit`, the drawings of a
// batch render) done on several threads at once, their output delivered in
// the order of the days, byte for byte as one thread gives it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The most jobs --jobs accepts.
inline constexpr unsigned maxJobs = 256;

// The number of jobs without --jobs: the hardware threads (1 when unknown),
// at most maxJobs.
unsigned DefaultJobs();

// The most days a worker takes at once.
inline constexpr std::size_t maxBatch = 16;

// The number of consecutive days a worker takes at once with `window` days
// in flight on `threads` threads: a quarter of each thread's share of the
// window, so that every thread finds work while the next batches fill, from
// 1 to maxBatch.
std::size_t BatchSize(std::size_t window, unsigned threads);

// Runs runDay(i) for each day i from 0 to count - 1 and, day by day in the
// order of i, deliver(i); runDay keeps what it gives where deliver(i) finds
// it. With one job both run here, on the calling thread with its console,
// one day after the other. With more, runDay runs on min(jobs, count)
// threads of its own, each with its own console, which keeps a day's lines for
// the calling thread when captureConsole and discards them otherwise; on
// the calling thread, as soon as a day and all before it are done, the
// day's console lines are written with WriteConsoleLine, then the exception
// that escaped runDay(i) is rethrown, if one did, or else deliver(i) is
// called. Either way the console lines, the deliveries and the exception
// come in the same order. Days not yet begun when an exception leaves are
// never fitted; all threads have ended when the call returns or throws. At
// most `window` days are in flight (taken and not yet delivered; 0: all of
// them), so that runDay may keep day i in place i % window.
void RunDaysInOrder(std::size_t count, unsigned jobs, bool captureConsole,
                    const std::function<void(std::size_t)>& runDay, const std::function<void(std::size_t)>& deliver,
                    std::size_t window = 0);

// The days of a run done as they come, for a caller that reads them one
// by one: as RunDaysInOrder, with at most `window` days in flight (taken
// and not yet delivered), so that what the caller keeps for them stays
// bounded; day i may be kept in place i % window. The days go to the
// threads in batches of BatchSize(window, threads) consecutive days, a
// batch handed out once it is full, when its first day is to be delivered
// or at Finish. Threads: min(jobs, window), at least one; none for one job, when Add fits and delivers the
// day at once, on the calling thread. On the calling thread, Add and Finish
// deliver the days done as RunDaysInOrder does and rethrow what escaped a
// runDay; the destructor ends the threads, also after an exception.
class OrderedDays {
 public:
  // `maxWeight` bounds the sum of the weights of the days in flight (their
  // bytes, say) besides their number: a day beyond it waits for the first
  // ones to be delivered, though one day is always let in.
  OrderedDays(unsigned jobs, std::size_t window, bool captureConsole, const std::function<void(std::size_t)>& runDay,
              const std::function<void(std::size_t)>& deliver, std::size_t maxWeight = SIZE_MAX);
  ~OrderedDays();
  OrderedDays(const OrderedDays&) = delete;
  OrderedDays& operator=(const OrderedDays&) = delete;

  // Adds the day after the last one added (day 0 first), of weight
  // `weight`: when `window` days are in flight, or their weights and this
  // one's would pass maxWeight, delivers the first of them, so that its
  // place is free; then calls `put`, if given, to keep the day in its place,
  // and lets it be run.
  void Add(const std::function<void()>& put = {}, std::size_t weight = 0);

  // No more days come: delivers the rest.
  void Finish();

 private:
  struct Board;
  void DeliverNext();

  std::size_t window_;
  std::size_t maxWeight_;
  std::vector<std::size_t> weights_;  // of the days in flight, day i's in place i % window
  std::size_t weightInFlight_ = 0;
  const std::function<void(std::size_t)> deliver_;
  const std::function<void(std::size_t)> runDay_;  // for the days done inline
  std::unique_ptr<Board> board_;
  std::size_t added_ = 0;
  std::size_t delivered_ = 0;
};

// A seam for tests: while one lives, the days are run on threads of their
// own even for one job, and each thread begins, of the days in flight, the
// last one added, once the window is full or no more days come: the days
// finish out of their order. Made and ended on the thread that fits, while
// no fit runs.
class ReversedDayStart {
 public:
  ReversedDayStart();
  ~ReversedDayStart();
  ReversedDayStart(const ReversedDayStart&) = delete;
  ReversedDayStart& operator=(const ReversedDayStart&) = delete;
};
