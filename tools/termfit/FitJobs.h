#pragma once
// The days of `termfit fit` fitted on several threads at once, their output
// written in the order of the days, byte for byte as one thread writes it.
#include <cstddef>
#include <functional>

// The most jobs --jobs accepts.
inline constexpr unsigned maxJobs = 256;

// The number of jobs without --jobs: the hardware threads (1 when unknown),
// at most maxJobs.
unsigned DefaultJobs();

// Runs fitDay(i) for each day i from 0 to count - 1 and, day by day in the
// order of i, deliver(i); fitDay keeps what it gives where deliver(i) finds
// it. With one job (or one day) both run here, on the calling thread with
// its AppState and console, one day after the other. With more, fitDay runs
// on min(jobs, count) threads of its own, each with its own AppState, that
// of a StateScope it holds, and its own console, which keeps a day's lines
// for the calling thread when captureConsole and discards them otherwise;
// on the calling thread, as soon as a day and all before it are done, the
// day's console lines are written with WriteConsoleLine, then the
// exception that escaped fitDay(i) is rethrown, if one did, or else
// deliver(i) is called. Either way the console lines, the deliveries and
// the exception come in the same order. Days not yet begun when an
// exception leaves are never fitted; all threads have ended when the call
// returns or throws.
void FitDaysInOrder(std::size_t count, unsigned jobs, bool captureConsole,
                    const std::function<void(std::size_t)>& fitDay, const std::function<void(std::size_t)>& deliver);

// A seam for tests: while one lives, FitDaysInOrder fits on threads of its
// own even for one job, and they begin the days from the last to the
// first, so that the days finish out of their order. Made and ended on the
// thread that calls FitDaysInOrder, while no call runs.
class ReversedDayStart {
 public:
  ReversedDayStart();
  ~ReversedDayStart();
  ReversedDayStart(const ReversedDayStart&) = delete;
  ReversedDayStart& operator=(const ReversedDayStart&) = delete;
};
