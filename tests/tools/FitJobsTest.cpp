// The job driver of termfit fit: whatever order the days finish in on the
// workers, their console lines, deliveries and faults come in the order of
// the days, and a fault ends the run after the days before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FitJobs.h"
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

class FitDaysInOrderTest : public testing::TestWithParam<Case> {};

TEST_P(FitDaysInOrderTest, DeliversTheDaysInTheirOrderWhateverOrderTheyFinishIn) {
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
    FitDaysInOrder(kDays, c.jobs, true, fitDay, deliver);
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

INSTANTIATE_TEST_SUITE_P(Cases, FitDaysInOrderTest, testing::ValuesIn(kCases));

TEST(FitDaysInOrder, NoDayNoCall) {
  bool called = false;
  FitDaysInOrder(
      0, 4, false, [&](std::size_t) { called = true; }, [&](std::size_t) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
