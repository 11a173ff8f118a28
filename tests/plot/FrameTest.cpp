// The plot frame of an image size.
#include "plot/Plot.h"

#include <gtest/gtest.h>

TEST(PlotFrameTest, FollowsTheImageSize) {
  struct Case {
    int width, height;
    PlotFrame frame;
  } cases[] = {
      {393, 505, {393, 505, 43, 379, 25, 438}},
      {100, 505, {100, 505, 43, 91, 25, 438}},
      {392, 200, {392, 200, 43, 379, 25, 133}},  // 383 pulled left to 379
      {52, 67, {52, 67, 43, 43, 25, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(MakePlotFrame(c.width, c.height), c.frame) << c.width << "x" << c.height;
}
