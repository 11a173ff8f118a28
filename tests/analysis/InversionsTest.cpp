// Inversion episodes: runs of days below zero, joined across gaps of fewer
// than N days at zero or above, days without a spread passed over.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/Inversions.h"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

// Days numbered from 0, one a spread of `spreads`.
std::vector<SpreadDay> DaysOf(const std::vector<double>& spreads) {
  std::vector<SpreadDay> days;
  for (std::size_t i = 0; i < spreads.size(); ++i) days.push_back({static_cast<int>(i) * 2, spreads[i]});
  return days;
}

// Two runs, -0.1 -0.3 and -0.2, with `between` days at 0 or above between
// them (the first of them exactly 0), and a day above at each end.
std::vector<double> TwoRuns(int between) {
  std::vector<double> spreads = {0.5, -0.1, -0.3};
  for (int i = 0; i < between; ++i) spreads.push_back(i == 0 ? 0.0 : 0.25);
  spreads.push_back(-0.2);
  spreads.push_back(1.0);
  return spreads;
}

TEST(InversionsTest, RunsJoinAcrossFewerThanTheGap) {
  struct Case {
    int between;
    int gap;
    std::vector<InversionEpisode> episodes;
  };
  // Days are numbered 0, 2, 4, ...: the first run holds days 2 and 4, the
  // second the day (3 + between) * 2.
  const auto second = [](int between) { return (3 + between) * 2; };
  const Case cases[] = {
      // No day between: one run, whatever the gap, also 0.
      {0, 20, {{2, second(0), 3, 3, -0.3, 4}}},
      {0, 0, {{2, second(0), 3, 3, -0.3, 4}}},
      {1, 0, {{2, 4, 2, 2, -0.3, 4}, {second(1), second(1), 1, 1, -0.2, second(1)}}},
      {19, 20, {{2, second(19), 2 + 19 + 1, 3, -0.3, 4}}},
      {20, 20, {{2, 4, 2, 2, -0.3, 4}, {second(20), second(20), 1, 1, -0.2, second(20)}}},
      {21, 20, {{2, 4, 2, 2, -0.3, 4}, {second(21), second(21), 1, 1, -0.2, second(21)}}},
      {21, 22, {{2, second(21), 2 + 21 + 1, 3, -0.3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.between << " days between, gap " << c.gap);
    EXPECT_EQ(InversionEpisodes(DaysOf(TwoRuns(c.between)), c.gap), c.episodes);
  }
}

// Days without a spread neither part a run nor count as days between runs
// or within an episode; the first day of the lowest spread is its day.
TEST(InversionsTest, DaysWithoutASpreadArePassedOver) {
  const std::vector<double> spreads = {-0.2, none, none, -0.4, 0.1, none, 0.2, -0.4, none};
  const std::vector<InversionEpisode> joined = InversionEpisodes(DaysOf(spreads), 3);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0], (InversionEpisode{0, 14, 5, 3, -0.4, 6}));
  // With a gap of 2 the two days above part them; the missing ones do not.
  EXPECT_EQ(InversionEpisodes(DaysOf(spreads), 2),
            (std::vector<InversionEpisode>{{0, 6, 2, 2, -0.4, 6}, {14, 14, 1, 1, -0.4, 14}}));
}

TEST(InversionsTest, NoInvertedDayNoEpisode) {
  EXPECT_TRUE(InversionEpisodes(DaysOf({0.0, 0.5, none, 1.0}), 20).empty());
  EXPECT_TRUE(InversionEpisodes({}, 20).empty());
}

}  // namespace
