// Clearing the plot and drawing its frame, ticks, labels and titles.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "PlotFixture.h"
#include "plot/Plot.h"

namespace {

// A brush other than white, so that the boxes of the texts show.
constexpr Color labelBrush{0, 200, 0};

class AxesTest : public PlotTest {
 protected:
  // Checks that `text` stands at (x, y) in `points` on a box of
  // labelBrush: the pixels of its box, as the canvas draws the text alone
  // on a white image, over the first `rows` rows of the box (a later text
  // may cover the rest), white left of the box and, unless an earlier text
  // covers it, above the box.
  void ExpectTextAt(int x, int y, const std::string& text, int points, int rows = INT_MAX, bool whiteAbove = true) {
    SCOPED_TRACE("\"" + text + "\" at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    Bitmap alone(width, height);
    Canvas& canvas = alone.GetCanvas();
    canvas.SetBrushColor(labelBrush);
    canvas.SetFontSize(points);
    canvas.TextOut(x, y, text);
    ASSERT_EQ(alone.Pixel(x, y), labelBrush) << "the box of the text starts at its point";

    int compared = 0;
    int mismatches = 0;
    std::string first;
    for (int row = y; row < height && row - y < rows; ++row) {
      for (int column = x; column < width; ++column) {
        const Color expected = alone.Pixel(column, row);
        if (expected == clWhite) continue;
        ++compared;
        if (At(column, row) == expected) continue;
        if (mismatches++ == 0) first = "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
      }
    }
    EXPECT_GT(compared, 0);
    EXPECT_EQ(mismatches, 0) << "first differing pixel " << first;
    EXPECT_EQ(At(x - 1, y), clWhite);
    if (whiteAbove) {
      EXPECT_EQ(At(x, y - 1), clWhite);
    }
  }
};

TEST_F(AxesTest, ClearPlotWhitensTheWholeImageAndLeavesAWhiteBrush) {
  Canvas& canvas = ImageCanvas();
  canvas.SetBrushColor(clBlue);
  canvas.FillRect(0, 0, width, height);
  ClearPlot(ImageCanvas(), frame_);
  EXPECT_EQ(CountOf(Picture(), clWhite), width * height);
  EXPECT_EQ(canvas.BrushColor(), clWhite);
}

TEST_F(AxesTest, FrameIsABlackRectangleWithAllFourEdges) {
  ClearPlot(ImageCanvas(), frame_);
  DrawAxes(ImageCanvas(), frame_);
  for (int x = 43; x <= 379; ++x) {
    EXPECT_EQ(At(x, 25), clBlack) << x;
    EXPECT_EQ(At(x, 438), clBlack) << x;
  }
  for (int y = 25; y <= 438; ++y) {
    EXPECT_EQ(At(43, y), clBlack) << y;
    EXPECT_EQ(At(379, y), clBlack) << y;
  }
  struct Off {
    int x, y;
  } outside[] = {{42, 25}, {380, 25}, {43, 24}, {379, 24}, {42, 438}, {380, 438}, {44, 26}, {378, 437}};
  for (const Off& p : outside) EXPECT_EQ(At(p.x, p.y), clWhite) << p.x << ", " << p.y;
}

TEST_F(AxesTest, TicksPointIntoThePlotFivePixelsLong) {
  ClearPlot(ImageCanvas(), frame_);
  DrawAxes(ImageCanvas(), frame_);
  // Bottom ticks from row 438 up to 434; the end row 433 stays white.
  for (int x : {43, 99, 155, 211, 267, 323, 379}) {
    for (int y = 434; y <= 438; ++y) EXPECT_EQ(At(x, y), clBlack) << x << ", " << y;
    EXPECT_EQ(At(x, 439), clWhite) << x;
  }
  for (int x : {99, 155, 211, 267, 323}) {
    EXPECT_EQ(At(x, 433), clWhite) << x;
    // Top ticks from row 25 down to 29; the end row 30 stays white.
    for (int y = 25; y <= 29; ++y) EXPECT_EQ(At(x, y), clBlack) << x << ", " << y;
    EXPECT_EQ(At(x, 30), clWhite) << x;
  }
  // Nothing but the ticks: between them, and beside the corners.
  for (int x : {44, 71, 378}) {
    EXPECT_EQ(At(x, 26), clWhite) << x;
    EXPECT_EQ(At(x, 437), clWhite) << x;
  }
}

TEST_F(AxesTest, LabelsUseTheCurrentFontSizeAndTitlesTwelvePoints) {
  for (int labelSize : {8, 6}) {
    SCOPED_TRACE("label font size " + std::to_string(labelSize));
    ClearPlot(ImageCanvas(), frame_);
    Canvas& canvas = ImageCanvas();
    canvas.SetBrushColor(labelBrush);
    canvas.SetPenColor(clRed);
    canvas.SetFontColor(clRed);
    canvas.SetFontSize(labelSize);
    DrawAxes(ImageCanvas(), frame_);

    EXPECT_EQ(canvas.FontSize(), labelSize);
    EXPECT_EQ(canvas.PenColor(), clBlack);
    EXPECT_EQ(canvas.FontColor(), clBlack);
    const char* labels[] = {"0", "60", "120", "180", "240", "300", "360"};
    for (int i = 0; i < 7; ++i) ExpectTextAt(36 + 56 * i, 443, labels[i], labelSize);
    ExpectTextAt(148, 458, "Term in Months", 12);
    // The boxes of the title's characters are taller than their 18-pixel
    // spacing; each covers the bottom of the one before.
    const std::string title = "Interest Rate";
    for (int k = 0; k < 13; ++k) ExpectTextAt(23, 93 + 18 * k, title.substr(k, 1), 12, 18, k == 0);
  }
}

}  // namespace
