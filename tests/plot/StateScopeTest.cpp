// The owner of the shared state's objects: what it installs into AppState,
// and that the state from before it comes back when it ends, also when
// scopes nest and on another thread.
#include "plot/StateScope.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/Image.h"
#include "state/AppState.h"

namespace {

// True when AppState is as at program load.
bool Empty() {
  return AppState.points.empty() && AppState.mtbf == 0 && AppState.kind == 0 && AppState.precision == 0 &&
         AppState.frame == PlotFrame{} && AppState.enabled == std::array<bool, 10>{} && AppState.shade == nullptr &&
         AppState.dates == nullptr && AppState.image == nullptr && AppState.dataFile == nullptr;
}

TEST(StateScopeTest, InstallsItsObjectsIntoAFreshState) {
  ASSERT_TRUE(Empty());
  {
    StateScope fit(StateUse::Fit, "other.txt");
    EXPECT_EQ(AppState.dates, &fit.Dates());
    EXPECT_EQ(AppState.shade, &fit.Shade());
    EXPECT_EQ(AppState.image, nullptr);
    ASSERT_NE(AppState.dataFile, nullptr);
    EXPECT_EQ(*AppState.dataFile, "other.txt");
    EXPECT_EQ(fit.Shade().Width(), 0);
    EXPECT_EQ(fit.Shade().Height(), 0);
  }
  EXPECT_TRUE(Empty());
  {
    StateScope draw(StateUse::Draw);
    EXPECT_EQ(AppState.image, &draw.Image());
    EXPECT_EQ(*AppState.dataFile, "termdata.txt");
  }
  EXPECT_TRUE(Empty());
}

TEST(StateScopeTest, PutsBackTheStateItFound) {
  StateScope outer(StateUse::Draw, "outer.txt");
  AppState.points.resize(12);
  AppState.mtbf = 0.3;
  AppState.kind = Uniform;
  AppState.precision = 6.4;
  AppState.frame = MakePlotFrame(393, 505);
  AppState.enabled.fill(true);
  const TAppState before = AppState;
  {
    const StateScope inner;
    EXPECT_TRUE(AppState.points.empty());
    EXPECT_EQ(AppState.mtbf, 0);
    EXPECT_EQ(AppState.frame, PlotFrame{});
    EXPECT_NE(AppState.dates, before.dates);
    EXPECT_EQ(AppState.image, nullptr);
    AppState.points.resize(1);
    AppState.mtbf = 0.5;
  }
  EXPECT_EQ(AppState.points.size(), 12u);
  EXPECT_EQ(AppState.mtbf, 0.3);
  EXPECT_EQ(AppState.kind, Uniform);
  EXPECT_EQ(AppState.precision, 6.4);
  EXPECT_EQ(AppState.frame, before.frame);
  EXPECT_EQ(AppState.enabled, before.enabled);
  EXPECT_EQ(AppState.dates, &outer.Dates());
  EXPECT_EQ(AppState.shade, &outer.Shade());
  EXPECT_EQ(AppState.image, &outer.Image());
  EXPECT_EQ(*AppState.dataFile, "outer.txt");
}

// A scope on another thread fills that thread's state only.
TEST(StateScopeTest, BelongsToTheThreadThatMadeIt) {
  const StateScope here;
  const Calendar* const mine = AppState.dates;
  const Calendar* seen = nullptr;
  bool emptyAfter = false;
  std::thread([&] {
    {
      const StateScope there;
      seen = AppState.dates;
    }
    emptyAfter = Empty();
  }).join();
  EXPECT_NE(seen, nullptr);
  EXPECT_NE(seen, mine);
  EXPECT_TRUE(emptyAfter);
  EXPECT_EQ(AppState.dates, mine);
}

}  // namespace
