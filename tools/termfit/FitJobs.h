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

// Runs fitDay(i) for each day i from 0 to count - 1 on min(jobs, count)
// threads of its own, at least one; fitDay keeps what it gives where
// deliver(i) finds it. Each thread has its own AppState, that of a
// StateScope it holds, and its own console, which keeps a day's lines
// for the calling thread when captureConsole and discards them otherwise.
// On the calling thread, day by day in the order of i, as soon as a day and
// all before it are done: writes the day's console lines with
// WriteConsoleLine, then rethrows the exception that escaped fitDay(i), if
// one did, or else calls deliver(i). Days not yet begun when an exception
// leaves are never fitted; all threads have ended when the call returns or
// throws.
void FitDaysInOrder(std::size_t count, unsigned jobs, bool captureConsole,
                    const std::function<void(std::size_t)>& fitDay, const std::function<void(std::size_t)>& deliver);
