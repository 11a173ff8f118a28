#pragma once
// The days of `termfit fit` fitted on several threads at once, their output
// written in the order of the days, byte for byte as one thread writes it.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>

// What fitting one day gave, to be written when its turn comes.
struct DayOutput {
  std::string console;       // the day's console lines, each with its "\n"
  std::string rows;          // its CSV rows
  bool withData = false;     // whether the day had a data set to fit
  std::string fault;         // the message of the fault that ended the day, or ""
  std::exception_ptr error;  // what escaped the day's fit; it ends the run
};

// The most jobs --jobs accepts.
inline constexpr unsigned maxJobs = 256;

// The number of jobs without --jobs: the hardware threads (1 when unknown),
// at most maxJobs.
unsigned DefaultJobs();

// Runs fitDay(i, output) for each day i from 0 to count - 1 on
// min(jobs, count) threads of its own, at least one. Each thread has its own
// AppState, with a Datering of its own in AppState.dates; its console lines
// go into output.console when captureConsole and nowhere otherwise. An
// exception that escapes fitDay is kept in output.error.
// On the calling thread, day by day in the order of i, as soon as a day and
// all before it are done: writes the day's console lines with
// WriteConsoleLine, then either rethrows output.error or calls
// deliver(i, output). Days not yet begun when an exception leaves are never
// fitted; all threads have ended when the call returns or throws.
void FitDaysInOrder(std::size_t count, unsigned jobs, bool captureConsole,
                    const std::function<void(std::size_t, DayOutput&)>& fitDay,
                    const std::function<void(std::size_t, DayOutput&)>& deliver);
