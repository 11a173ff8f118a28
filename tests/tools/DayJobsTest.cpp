// The job driver of termfit fit: whatever order the days finish in on the
// workers, their console lines, deliveries and faults come in the order of
// the days, and a fault ends the run after the days before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DayJobs.h"
#include "TestSupport.h"
#include "platform/Console.h"

namespace {

constexpr std::size_t kDays = 12;

struct Case {
  const char* what;
  unsigned jobs;
  bool reversed;                     // the days begun from the last (ReversedDayStart)
  bool firstWaitsForLast;            // day 0 finishes only after the last day has
  std::optional<std::size_t> fault;  // the day whose fit throws
};

const Case kCases[] = {
    {"one job, inline", 1, false, false, std::nullopt},
    {"one job, the days begun from the last", 1, true, false, std::nullopt},
    {"three jobs", 3, false, false, std::nullopt},
    {"three jobs, the first day finishing last", 3, false, true, std::nullopt},
    {"four jobs, the days begun from the last", 4, true, false, std::nullopt},
    {"one job, inline, a fault on day 5", 1, false, false, 5},
    {"one job, the days begun from the last, a fault on day 5", 1, true, false, 5},
    {"three jobs, the first day finishing last, a fault on day 5", 3, false, true, 5},
    {"four jobs, a fault on day 0", 4, false, false, 0},
};

class RunDaysInOrderTest : public testing::TestWithParam<Case> {};

TEST_P(RunDaysInOrderTest, DeliversTheDaysInTheirOrderWhateverOrderTheyFinishIn) {
  const Case& c = GetParam();
  std::mutex mutex;
  std::condition_variable lastDone;
  bool lastIsDone = false;
  std::vector<std::size_t> finished;  // in the order the fits ended
  std::vector<std::string> results(kDays);
  const auto fitDay = [&](std::size_t i) {
    if (i == 0 && c.firstWaitsForLast) {
      std::unique_lock lock(mutex);
      lastDone.wait(lock, [&] { return lastIsDone; });
    }
    WriteConsoleLine("day " + std::to_string(i));
    {
      const std::lock_guard lock(mutex);
      finished.push_back(i);
      if (i == kDays - 1) lastIsDone = true;
    }
    lastDone.notify_all();
    if (c.fault == i) throw std::runtime_error("fault on day " + std::to_string(i));
    results[i] = "fit " + std::to_string(i);
  };
  std::vector<std::string> delivered;
  const auto deliver = [&](std::size_t i) { delivered.push_back(results[i]); };

  std::optional<ReversedDayStart> reversed;
  if (c.reversed) reversed.emplace();
  std::string fault;
  ConsoleCapture console;
  try {
    RunDaysInOrder(kDays, c.jobs, true, fitDay, deliver);
  } catch (const std::runtime_error& error) {
    fault = error.what();
  }

  const std::size_t last = c.fault.value_or(kDays - 1);
  std::vector<std::string> expectedDelivered;
  std::vector<std::string> expectedConsole;
  for (std::size_t i = 0; i <= last; ++i) {
    if (i != c.fault) expectedDelivered.push_back("fit " + std::to_string(i));
    expectedConsole.push_back("day " + std::to_string(i));
  }
  EXPECT_EQ(delivered, expectedDelivered);
  EXPECT_EQ(console.Lines(), expectedConsole);
  EXPECT_EQ(fault, c.fault ? "fault on day " + std::to_string(*c.fault) : "");
  // Every day up to the fault was fitted once; inline, none after it.
  const std::set<std::size_t> fitted(finished.begin(), finished.end());
  EXPECT_EQ(fitted.size(), finished.size());
  for (std::size_t i = 0; i <= last; ++i) EXPECT_EQ(fitted.count(i), 1u) << "day " << i;
  if (c.jobs == 1 && !c.reversed) {
    EXPECT_EQ(finished.size(), last + 1);
  }
  // The cases meant to finish out of order did.
  if ((c.reversed || c.firstWaitsForLast) && !c.fault) {
    EXPECT_FALSE(std::is_sorted(finished.begin(), finished.end())) << "the days finished in their order";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunDaysInOrderTest, testing::ValuesIn(kCases));

// Days added one by one, as a run over a file adds them: however the days go
// to the threads in batches, they are delivered in order, never more are in
// flight than the window and the weight bound let in, and a fault ends the
// run after the days before it.
struct StreamCase {
  const char* what;
  unsigned jobs;
  std::size_t days;
  std::size_t window;
  std::size_t maxWeight;
  std::optional<std::size_t> fault;
};

const StreamCase kStreamCases[] = {
    {"one job", 1, 300, 64, SIZE_MAX, std::nullopt},
    {"three jobs, batches of five", 3, 300, 64, SIZE_MAX, std::nullopt},
    {"eight jobs, batches of sixteen", 8, 1000, 512, SIZE_MAX, std::nullopt},
    {"eight jobs, weights let in four days", 8, 300, 512, 40, std::nullopt},
    {"three jobs, a fault within a batch", 3, 300, 64, SIZE_MAX, 150},
    {"eight jobs, a fault on the last day", 8, 1000, 512, SIZE_MAX, 999},
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.what; }

class OrderedFitsTest : public testing::TestWithParam<StreamCase> {};

TEST_P(OrderedFitsTest, DeliversInOrderWithinTheBoundsInFlight) {
  const StreamCase& c = GetParam();
  constexpr std::size_t weight = 10;
  std::vector<std::string> places(c.window);
  std::vector<std::size_t> delivered;
  std::atomic<std::size_t> fittedCount = 0;
  std::size_t added = 0;
  std::size_t mostInFlight = 0;
  const auto fitDay = [&](std::size_t i) {
    ++fittedCount;
    if (c.fault == i) throw std::runtime_error("fault on day " + std::to_string(i));
    places[i % c.window] = "fit " + std::to_string(i);
  };
  const auto deliver = [&](std::size_t i) {
    EXPECT_EQ(places[i % c.window], "fit " + std::to_string(i));
    delivered.push_back(i);
  };
  std::string fault;
  try {
    OrderedDays fits(c.jobs, c.window, false, fitDay, deliver, c.maxWeight);
    for (; added < c.days; ++added) {
      fits.Add([&] { mostInFlight = std::max(mostInFlight, added - delivered.size() + 1); }, weight);
    }
    fits.Finish();
  } catch (const std::runtime_error& error) {
    fault = error.what();
  }
  const std::size_t last = c.fault.value_or(c.days);
  std::vector<std::size_t> expected(last);
  std::iota(expected.begin(), expected.end(), std::size_t{0});
  EXPECT_EQ(delivered, expected);
  EXPECT_EQ(fault, c.fault ? "fault on day " + std::to_string(*c.fault) : "");
  EXPECT_LE(mostInFlight, std::min(c.window, c.maxWeight / weight));
  if (!c.fault) {
    EXPECT_EQ(fittedCount.load(), c.days);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderedFitsTest, testing::ValuesIn(kStreamCases));

TEST(BatchSize, AQuarterOfEachThreadsShareOfTheWindow) {
  EXPECT_EQ(BatchSize(12, 3), 1u);
  EXPECT_EQ(BatchSize(64, 3), 5u);
  EXPECT_EQ(BatchSize(512, 8), 16u);
  EXPECT_EQ(BatchSize(100000, 2), maxBatch);
  EXPECT_EQ(BatchSize(1, 0), 1u);
}

TEST(RunDaysInOrder, NoDayNoCall) {
  bool called = false;
  RunDaysInOrder(
      0, 4, false, [&](std::size_t) { called = true; }, [&](std::size_t) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
