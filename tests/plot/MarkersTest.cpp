// The data markers, the model curve with its overlay, and the redraw sequence.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PlotFixture.h"
#include "TestSupport.h"
#include "lifetime/LifeTime.h"
#include "platform/Errors.h"
#include "plot/Plot.h"

namespace {

using Columns = std::set<int>;
using testing::ThrowsMessage;

class MarkersTest : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    ClearPlot(ImageCanvas(), frame_);
  }
};

TEST_F(MarkersTest, TriangleCornersRoundHalfToEven) {
  struct Case {
    double x, y;
    Point apex, left, right;
  } cases[] = {
      {0.5, 0.5, {211, 227}, {207, 234}, {215, 234}},
      // Reaches below and left of the frame.
      {0, 0, {43, 434}, {39, 440}, {47, 440}},
      // Exact halves: the apex column 43 + R(10.5) and row 25 + R(206.5).
      {0.03125, 0.49, {53, 231}, {50, 238}, {57, 238}},
      // The apex column 43 + R(31.5) and the base row 25 + R(206.5).
      {0.09375, 0.505, {75, 225}, {71, 231}, {78, 231}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    ClearPlot(ImageCanvas(), frame_);
    DrawTriangle(ImageCanvas(), frame_, c.x, c.y, 0.01);
    EXPECT_EQ(At(c.apex.x, c.apex.y), clBlue);
    EXPECT_EQ(At(c.apex.x, c.apex.y - 1), clWhite);
    Columns base;
    for (int x = c.left.x; x <= c.right.x; ++x) base.insert(x);
    EXPECT_EQ(ColumnsOf(c.left.y, clBlue), base);
    EXPECT_EQ(ColumnsOf(c.left.y + 1, clBlue), Columns{});
  }
}

TEST_F(MarkersTest, DrawPointsMarksTheValidElementsAfterElementZero) {
  const DataPoint centre{true, 0.5, 0.5};
  const DataPoint invalid{false, 0.5, 0.5};
  struct Case {
    const char* name;
    DataPoints points;
    bool result;
    bool marked;  // the triangle of (0.5, 0.5) drawn
  } cases[] = {
      {"no elements", {}, false, false},
      {"element 0 only, valid", {centre}, true, false},
      {"no valid element", DataPoints(12, invalid), true, false},
      {"element 1 valid", {invalid, centre}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPlot(ImageCanvas(), frame_);
    EXPECT_EQ(DrawPoints(ImageCanvas(), frame_, c.points), c.result);
    if (c.marked) {
      EXPECT_EQ(At(211, 227), clBlue);
    } else {
      EXPECT_EQ(CountOf(Picture(), clBlue), 0);
    }
  }
}

// The vertex of the middle column, x = 0.5, for each kind at the MTBF 30.
TEST_F(MarkersTest, CurveHasAVertexPerColumnOnTheModelValue) {
  struct Case {
    LifeTimeKind kind;
    int row;  // 438 + R(-413 * F(0.5))
  } cases[] = {
      {Calibrate, 232},     // -206.5 rounds to -206
      {Single, 103},        // F 0.811124
      {Uniform, 50},        // F 0.938503
      {Linear, 83},         // F 0.860737
      {QuarterCircle, 64},  // F 0.906440
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearPlot(ImageCanvas(), frame_);
    DrawModel(ImageCanvas(), frame_, c.kind, 0.3);
    EXPECT_EQ(At(211, c.row), clRed);
    EXPECT_EQ(At(43, 438), c.kind == Single ? clGrey : clRed);
  }
  // The Calibrate line passes column 211 on rows 232 and 231 only.
  ClearPlot(ImageCanvas(), frame_);
  DrawModel(ImageCanvas(), frame_, Calibrate, 0.3);
  EXPECT_EQ(RowsOf(211, clRed), (std::set<int>{231, 232}));
  EXPECT_EQ(CountOf(Picture(), clGrey), 0);
}

TEST_F(MarkersTest, KindOutsideTheChoiceDrawsTheCurveOnTheBottomAndNoOverlay) {
  Columns bottom;
  for (int x = 43; x < 379; ++x) bottom.insert(x);
  for (const LifeTimeKind kind : {static_cast<LifeTimeKind>(-1), static_cast<LifeTimeKind>(5)}) {
    SCOPED_TRACE(kind);
    ClearPlot(ImageCanvas(), frame_);
    DrawModel(ImageCanvas(), frame_, kind, 0.3);
    EXPECT_EQ(ColumnsOf(438, clRed), bottom);
    EXPECT_EQ(CountOf(Picture(), clRed), 336);
    EXPECT_EQ(CountOf(Picture(), clGrey), 0);
  }
}

TEST_F(MarkersTest, SingleOverlayIsTangentLevelAndTerm) {
  DrawModel(ImageCanvas(), frame_, Single, 0.3);
  // The tangent from (43, 438) to (144, 25), its end pixel left out.
  EXPECT_EQ(At(43, 438), clGrey);
  EXPECT_EQ(At(144, 26), clGrey);
  EXPECT_EQ(At(144, 25), clWhite);
  // The level line on row 177 from column 43 to 144.
  Columns level;
  for (int x = 43; x <= 144; ++x) level.insert(x);
  EXPECT_EQ(ColumnsOf(177, clGrey), level);
  // The term line on column 144 from row 177 up to 26, and the tangent's
  // last pixel beside it.
  std::set<int> term;
  for (int y = 26; y <= 177; ++y) term.insert(y);
  EXPECT_EQ(RowsOf(144, clGrey), term);
}

TEST_F(MarkersTest, SpreadOverlayHangsOneBarPerSubLifetimeFromTheTop) {
  struct Case {
    const char* name;
    LifeTimeKind kind;
    int percent;
    std::size_t bars;  // with a length, so on row 25
    int first, second, last;
    int firstEnd;  // the first bar's end row, left out
  } cases[] = {
      {"Uniform 30", Uniform, 30, 30, 46, 50, 144, 66},
      // The 30th Linear bar, at column 245, has no length.
      {"Linear 30", Linear, 30, 29, 50, 56, 238, 105},
      {"1/4 Circle 30", QuarterCircle, 30, 29, 47, 52, 167, 78},
      // Bars right of column 392 lie beyond the image.
      {"Linear 60", Linear, 60, 26, 56, 70, 392, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPlot(ImageCanvas(), frame_);
    DrawModel(ImageCanvas(), frame_, c.kind, c.percent / 100.0);
    const Columns bars = ColumnsOf(25, clGrey);
    ASSERT_EQ(bars.size(), c.bars);
    EXPECT_EQ(*bars.begin(), c.first);
    EXPECT_EQ(*std::next(bars.begin()), c.second);
    EXPECT_EQ(*bars.rbegin(), c.last);
    std::set<int> firstBar;
    for (int y = 25; y < c.firstEnd; ++y) firstBar.insert(y);
    EXPECT_EQ(RowsOf(c.first, clGrey), firstBar);
    EXPECT_EQ(ColumnsOf(24, clGrey), Columns{});
  }
}

TEST_F(MarkersTest, UniformBarsAreAllFortyOnePixelsLong) {
  DrawModel(ImageCanvas(), frame_, Uniform, 0.3);
  const Columns bars = ColumnsOf(25, clGrey);
  for (int y = 25; y <= 65; ++y) EXPECT_EQ(ColumnsOf(y, clGrey), bars) << y;
  EXPECT_EQ(ColumnsOf(66, clGrey), Columns{});
}

TEST_F(MarkersTest, LinearBarOfWeightZeroHasNoLength) {
  DrawModel(ImageCanvas(), frame_, Linear, 0.3);
  EXPECT_EQ(RowsOf(245, clGrey), std::set<int>{});
}

// An MTBF of 0 and a plot or image without width end the drawing with a
// floating-point fault that says where it arose.
TEST_F(MarkersTest, DegenerateDrawingsAreFloatingPointFaults) {
  const PlotFrame full = frame_;
  PlotFrame noPlotWidth = full;
  noPlotWidth.right = full.left;
  PlotFrame noImageWidth = full;
  noImageWidth.imageWidth = 0;
  struct Case {
    const char* what;
    PlotFrame frame;
    std::function<void()> draw;
    ErrorMatcher fault;
  };
  const Case cases[] = {
      {"the 1/4 Circle overlay with the MTBF 0", full, [this] { DrawModel(ImageCanvas(), frame_, QuarterCircle, 0.0); },
       ThrowsMessage<InvalidOperation>("invalid floating-point operation: the 1/4 Circle overlay with an MTBF of 0")},
      {"the curve of a plot 0 pixels wide", noPlotWidth, [this] { DrawModel(ImageCanvas(), frame_, Calibrate, 0.3); },
       ThrowsMessage<InvalidOperation>(
           "invalid floating-point operation: the term of a column of a plot 0 pixels wide")},
      {"a triangle on an image 0 pixels wide", noImageWidth,
       [this] { DrawTriangle(ImageCanvas(), frame_, 0.5, 0.5, 0.01); },
       ThrowsMessage<DivisionByZero>("floating-point division by zero: the marker size on a plot image 0 pixels wide")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame_ = c.frame;
    EXPECT_THAT(c.draw, c.fault);
  }
}

TEST_F(MarkersTest, RedrawOfAnEmptySetLeavesAPlainWhiteImage) {
  ASSERT_TRUE(RedrawPlot(image_, frame_, {DataPoint{}, DataPoint{true, 0.5, 0.5}}, Single, 0.3));
  EXPECT_FALSE(RedrawPlot(image_, frame_, {}, Single, 0.3));
  EXPECT_EQ(CountOf(Picture(), clWhite), width * height);
}

TEST_F(MarkersTest, RedrawDrawsMarkersThenFrameThenCurve) {
  ASSERT_TRUE(RedrawPlot(image_, frame_, {DataPoint{}, DataPoint{true, 0, 0}}, Calibrate, 0.3));
  EXPECT_EQ(At(39, 440), clBlue);   // a corner of the marker outside the frame
  EXPECT_EQ(At(43, 434), clBlack);  // its apex under the left side
  EXPECT_EQ(At(43, 438), clRed);    // the curve's start over the frame's corner
  EXPECT_EQ(At(211, 232), clRed);
  EXPECT_EQ(At(379, 100), clBlack);
}

}  // namespace
