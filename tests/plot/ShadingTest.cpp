// The likelihood shading and the drawing of "Best Fit".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "PlotFixture.h"
#include "TestSupport.h"
#include "lifetime/LifeTime.h"
#include "platform/Errors.h"
#include "plot/Plot.h"

namespace {

constexpr Color fullShade{255, 128, 128};
constexpr Color green{0, 255, 0};

class ShadingTest : public PlotTest {
 protected:
  // Every pixel of the shade bitmap: `inside` in the plot rectangle, edges
  // included, `outside` elsewhere.
  void ExpectShade(const Bitmap& bitmap, Color inside, Color outside) {
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool in = x >= 43 && x <= 379 && y >= 25 && y <= 438;
        if (bitmap.Pixel(x, y) != (in ? inside : outside)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  static bool SamePixels(const Bitmap& a, const Bitmap& b) { return a.Image() == b.Image(); }
};

TEST(ShadeColorTest, FallsFromWhiteToLightRedWithTheScore) {
  struct Case {
    double v;
    Color colour;
  } cases[] = {
      {-1, clWhite},           {0, clWhite},           {std::numeric_limits<double>::quiet_NaN(), clWhite},
      {0.25, {255, 223, 223}}, {0.5, {255, 191, 191}}, {0.75, {255, 159, 159}},
      {1, fullShade},  // 127.5 rounds to the even 128
      {2, fullShade},
  };
  for (const Case& c : cases) EXPECT_EQ(ShadeColor(c.v), c.colour) << c.v;
}

// With the precision 0 every score is 1: the shading shows exactly which
// pixels it writes.
TEST_F(ShadingTest, WritesEveryPixelOfThePlotRectangleAndNothingElse) {
  Canvas& canvas = shade_.GetCanvas();
  canvas.SetBrushColor(green);
  canvas.FillRect(0, 0, width, height);
  DrawShading(shade_, image_, frame_, {Single, 0.3, 0});
  ExpectShade(shade_, fullShade, green);
  EXPECT_TRUE(SamePixels(Picture(), shade_));
}

TEST_F(ShadingTest, OutsideThePlotRectangleTheShadedImageIsWhite) {
  DrawShading(shade_, image_, frame_, {Single, 0.3, 0});
  ExpectShade(Picture(), fullShade, clWhite);
}

// Calibrate's curve is the diagonal: the corners tell the term (columns)
// from the rate (rows).
TEST_F(ShadingTest, ColumnsAreTheTermAndRowsTheRate) {
  DrawShading(shade_, image_, frame_, {Calibrate, 0.0, 1});
  struct Case {
    int x, y;
    Color colour;
  } cases[] = {
      {43, 438, fullShade},       // x 0, y 0: on the curve
      {379, 25, fullShade},       // x 1, y 1: on the curve
      {43, 25, {255, 254, 254}},  // x 0, y 1: exp(-5)
      {379, 438, clWhite},        // x 1, y 0: exp(-10)
  };
  for (const Case& c : cases) EXPECT_EQ(shade_.Pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// With a sharp score the colour moves with every pixel: the term and rate of
// a pixel are (column - 43) / 336 and (438 - row) / 413.
TEST_F(ShadingTest, EachPixelTakesTheScoreOfItsTermAndRate) {
  struct Case {
    LifeTimeKind kind;
    int x, y;
    Color colour;
  } cases[] = {
      {Calibrate, 211, 219, {255, 191, 191}},  // x 0.5, y 0.530266: score 0.503064
      {Calibrate, 211, 245, {255, 198, 198}},  // x 0.5, y 0.467312: score 0.448717
      {Single, 144, 190, {255, 190, 190}},     // F(0.300595) 0.632850: score 0.506008
      {Single, 300, 60, {255, 132, 132}},      // F(0.764881) 0.921887: score 0.961918
  };
  for (const Case& c : cases) {
    DrawShading(shade_, image_, frame_, {c.kind, 0.3, 100});
    EXPECT_EQ(shade_.Pixel(c.x, c.y), c.colour) << "kind " << c.kind << " at " << c.x << ", " << c.y;
  }
}

TEST_F(ShadingTest, ModelPerColumnGivesTheSamePixelsAsPerPixel) {
  for (int number = -1; number < lifeTimeKindCount; ++number) {
    const auto kind = static_cast<LifeTimeKind>(number);
    SCOPED_TRACE(kind);
    const ShadingModel model{kind, 0.3, 6.4};
    DrawShading(shade_, image_, frame_, model, false);
    Bitmap perPixel;
    perPixel.Assign(shade_);
    DrawShading(shade_, image_, frame_, model, true);
    EXPECT_TRUE(SamePixels(shade_, perPixel));
    EXPECT_GT(CountOf(shade_, fullShade), 0);
  }
}

TEST_F(ShadingTest, DrawingOnTheImageLeavesTheShadeBitmapAlone) {
  DrawShading(shade_, image_, frame_, {Single, 0.3, 0});
  ClearPlot(ImageCanvas(), frame_);
  DrawAxes(ImageCanvas(), frame_);
  EXPECT_EQ(At(211, 200), clWhite);
  ExpectShade(shade_, fullShade, clWhite);
}

TEST_F(ShadingTest, FitPlotWithoutBleedingClearsAndKeepsTheShadeBitmap) {
  Canvas& canvas = shade_.GetCanvas();
  canvas.SetBrushColor(green);
  canvas.FillRect(0, 0, width, height);
  ImageCanvas().SetBrushColor(clBlue);
  ImageCanvas().FillRect(0, 0, width, height);
  DrawFitPlot(image_, shade_, frame_, {DataPoint{}, DataPoint{true, 0.5, 0.5}}, std::nullopt, Calibrate, 0.3);
  EXPECT_EQ(CountOf(shade_, green), width * height);
  EXPECT_EQ(At(211, 300), clWhite);
  EXPECT_EQ(At(5, 5), clWhite);
  EXPECT_EQ(At(211, 227), clBlue);
  EXPECT_EQ(At(43, 300), clBlack);
  EXPECT_EQ(At(211, 232), clRed);
}

TEST_F(ShadingTest, FitPlotWithBleedingDrawsMarkersAxesAndCurveOverTheShading) {
  // The shading scores against its own model, the curve is drawn with another.
  DrawFitPlot(image_, shade_, frame_, {DataPoint{}, DataPoint{true, 0.5, 0.5}}, ShadingModel{Single, 0.3, 0}, Calibrate,
              0.3);
  EXPECT_EQ(At(211, 300), fullShade);
  EXPECT_EQ(At(5, 5), clWhite);
  EXPECT_EQ(At(211, 227), clBlue);
  EXPECT_EQ(At(43, 300), clBlack);
  EXPECT_EQ(At(211, 232), clRed);
  ExpectShade(shade_, fullShade, clWhite);
}

TEST_F(ShadingTest, PlotRectangleWithoutHeightIsADivisionByZero) {
  frame_.bottom = frame_.top;
  EXPECT_THAT(
      [this] {
        DrawShading(shade_, image_, frame_, {Single, 0.3, 0});
      },
      testing::ThrowsMessage<DivisionByZero>("floating-point division by zero: the shading of a plot 0 pixels high"));
}

}  // namespace
