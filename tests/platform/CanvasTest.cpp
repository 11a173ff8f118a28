// The canvas: lines drawn pixel for pixel and clipped, filled rectangles,
// single pixels, text in its box, and the pen, brush and font state.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

namespace {

// The pixels of `bitmap` that are not white, row by row.
std::vector<Point> Marked(const Bitmap& bitmap) {
  std::vector<Point> marked;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (!(bitmap.Pixel(x, y) == clWhite)) marked.push_back({x, y});
  return marked;
}

std::vector<Point> Sorted(std::vector<Point> points) {
  std::sort(points.begin(), points.end(),
            [](const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return points;
}

std::string Show(const std::vector<Point>& points) {
  std::string text;
  for (const Point& p : points) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return text;
}

struct LineCase {
  const char* name;
  Point from;
  Point to;
  std::vector<Point> pixels;  // in drawing order
};

// All on a 15 x 15 bitmap.
const LineCase lineCases[] = {
    {"right", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
    {"left", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
    {"down", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
    {"up", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
    {"one pixel long", {6, 6}, {7, 6}, {{6, 6}}},
    {"diagonal down right", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
    {"diagonal up left", {4, 4}, {1, 1}, {{4, 4}, {3, 3}, {2, 2}}},
    {"diagonal up right", {1, 4}, {4, 1}, {{1, 4}, {2, 3}, {3, 2}}},
    {"diagonal down left", {4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}}},
    // The eight octants around (7, 7): six steps along the major axis, two
    // along the minor one.
    {"shallow right down", {7, 7}, {13, 9}, {{7, 7}, {8, 7}, {9, 8}, {10, 8}, {11, 8}, {12, 9}}},
    {"shallow right up", {7, 7}, {13, 5}, {{7, 7}, {8, 7}, {9, 6}, {10, 6}, {11, 6}, {12, 5}}},
    {"shallow left down", {7, 7}, {1, 9}, {{7, 7}, {6, 7}, {5, 8}, {4, 8}, {3, 8}, {2, 9}}},
    {"shallow left up", {7, 7}, {1, 5}, {{7, 7}, {6, 7}, {5, 6}, {4, 6}, {3, 6}, {2, 5}}},
    {"steep down right", {7, 7}, {9, 13}, {{7, 7}, {7, 8}, {8, 9}, {8, 10}, {8, 11}, {9, 12}}},
    {"steep down left", {7, 7}, {5, 13}, {{7, 7}, {7, 8}, {6, 9}, {6, 10}, {6, 11}, {5, 12}}},
    {"steep up right", {7, 7}, {9, 1}, {{7, 7}, {7, 6}, {8, 5}, {8, 4}, {8, 3}, {9, 2}}},
    {"steep up left", {7, 7}, {5, 1}, {{7, 7}, {7, 6}, {6, 5}, {6, 4}, {6, 3}, {5, 2}}},
    // An exact half step stays on the start's side, whichever way the line runs.
    {"half step forwards", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"half step backwards", {4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
    {"steep half step", {0, 0}, {1, 2}, {{0, 0}, {0, 1}}},
    // Clipped to the bitmap.
    {"from outside", {-3, 2}, {3, 2}, {{0, 2}, {1, 2}, {2, 2}}},
    {"to outside", {12, 3}, {20, 3}, {{12, 3}, {13, 3}, {14, 3}}},
    {"passing by", {-5, -1}, {20, -1}, {}},
    {"corner to far corner",
     {INT_MIN, INT_MIN},
     {INT_MAX, INT_MAX},
     {{0, 0},
      {1, 1},
      {2, 2},
      {3, 3},
      {4, 4},
      {5, 5},
      {6, 6},
      {7, 7},
      {8, 8},
      {9, 9},
      {10, 10},
      {11, 11},
      {12, 12},
      {13, 13},
      {14, 14}}},
    {"steep to far away",
     {2, 10},
     {4, INT_MIN},
     {{2, 10}, {2, 9}, {2, 8}, {2, 7}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}}},
};

class LineToTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineToTest, DrawsExactlyThePixelsUpToTheEndAndMovesThePen) {
  const LineCase& c = GetParam();
  Bitmap bitmap(15, 15);
  Canvas& canvas = bitmap.GetCanvas();
  canvas.SetPenColor(clRed);
  canvas.MoveTo(c.from.x, c.from.y);
  canvas.LineTo(c.to.x, c.to.y);
  EXPECT_EQ(Show(Marked(bitmap)), Show(Sorted(c.pixels)));
  for (const Point& p : c.pixels) EXPECT_EQ(bitmap.Pixel(p.x, p.y), clRed) << Show({p});
  EXPECT_EQ(canvas.PenPos(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineToTest, testing::ValuesIn(lineCases), [](const auto& caseInfo) {
  std::string name = caseInfo.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// A line clipped by the bitmap's edges covers the same pixels as the part
// of the unclipped line that lies inside: drawn once on a small bitmap and
// once, shifted by 20 pixels, on a bitmap large enough for the whole line.
TEST(LineToClipping, MatchesTheInsideOfTheWholeLine) {
  const std::pair<Point, Point> lines[] = {
      {{-6, 0}, {6, 4}},    {{-1, 0}, {1, 1}},   {{-7, -3}, {5, 9}},  {{9, -9}, {-2, 13}},   {{13, 2}, {-8, 11}},
      {{-4, 12}, {11, -5}}, {{3, -17}, {6, 19}}, {{-19, 7}, {18, 8}}, {{10, 10}, {-15, -3}}, {{0, 11}, {19, -19}},
  };
  const int shift = 20;
  for (const auto& [from, to] : lines) {
    Bitmap small(12, 10);
    small.GetCanvas().MoveTo(from.x, from.y);
    small.GetCanvas().LineTo(to.x, to.y);
    Bitmap large(60, 60);
    large.GetCanvas().MoveTo(from.x + shift, from.y + shift);
    large.GetCanvas().LineTo(to.x + shift, to.y + shift);
    std::vector<Point> inside;
    for (const Point& p : Marked(large)) {
      const Point q{p.x - shift, p.y - shift};
      if (q.x >= 0 && q.x < 12 && q.y >= 0 && q.y < 10) inside.push_back(q);
    }
    EXPECT_EQ(Show(Marked(small)), Show(inside)) << Show({from, to});
  }
}

TEST(LineToTest, ZeroLengthDrawsNothing) {
  Bitmap bitmap(5, 5);
  Canvas& canvas = bitmap.GetCanvas();
  canvas.MoveTo(2, 3);
  canvas.LineTo(2, 3);
  EXPECT_TRUE(Marked(bitmap).empty());
  EXPECT_EQ(canvas.PenPos(), (Point{2, 3}));
}

TEST(LineToTest, APolylineJoinsWithoutGaps) {
  Bitmap bitmap(6, 6);
  Canvas& canvas = bitmap.GetCanvas();
  canvas.MoveTo(1, 1);
  canvas.LineTo(4, 1);
  canvas.LineTo(4, 4);
  canvas.LineTo(1, 1);
  EXPECT_EQ(Show(Marked(bitmap)), Show({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {2, 2}, {4, 2}, {3, 3}, {4, 3}, {4, 4}}));
}

TEST(LineToTest, OnAnEmptyBitmapOnlyMovesThePen) {
  Bitmap bitmap;
  bitmap.GetCanvas().LineTo(5, 7);
  EXPECT_EQ(bitmap.GetCanvas().PenPos(), (Point{5, 7}));
}

TEST(CanvasTest, NewAndResetCanvasHaveTheDefaults) {
  Bitmap bitmap(3, 3);
  Canvas& canvas = bitmap.GetCanvas();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(canvas.PenColor(), clBlack);
    EXPECT_EQ(canvas.BrushColor(), clWhite);
    EXPECT_EQ(canvas.FontColor(), clBlack);
    EXPECT_EQ(canvas.FontSize(), 8);
    EXPECT_EQ(canvas.PenPos(), (Point{0, 0}));
    canvas.SetPenColor(clRed);
    canvas.SetBrushColor(clBlue);
    canvas.SetFontColor(clGrey);
    canvas.SetFontSize(12);
    canvas.MoveTo(2, 1);
    canvas.Reset();
  }
}

TEST(CanvasTest, MoveToDrawsNothing) {
  Bitmap bitmap(4, 4);
  bitmap.GetCanvas().MoveTo(1, 2);
  EXPECT_TRUE(Marked(bitmap).empty());
  EXPECT_EQ(bitmap.GetCanvas().PenPos(), (Point{1, 2}));
}

struct FillCase {
  const char* name;
  int left, top, right, bottom;
  int x0, y0, x1, y1;  // the pixels expected filled: x0 <= x < x1, y0 <= y < y1
};

const FillCase fillCases[] = {
    {"inside", 2, 3, 5, 6, 2, 3, 5, 6},
    {"one pixel", 4, 4, 5, 5, 4, 4, 5, 5},
    {"whole", 0, 0, 8, 7, 0, 0, 8, 7},
    {"clipped top left", -5, -5, 2, 3, 0, 0, 2, 3},
    {"clipped bottom right", 6, 5, 100, 100, 6, 5, 8, 7},
    {"beyond every edge", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 8, 7},
    {"empty width", 5, 1, 5, 6, 0, 0, 0, 0},
    {"empty height", 1, 4, 6, 4, 0, 0, 0, 0},
    {"inverted", 5, 5, 2, 2, 0, 0, 0, 0},
    {"outside", 8, 0, 12, 7, 0, 0, 0, 0},
};

class FillRectTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillRectTest, FillsLeftAndTopButNotRightAndBottom) {
  const FillCase& c = GetParam();
  Bitmap bitmap(8, 7);
  Canvas& canvas = bitmap.GetCanvas();
  canvas.SetBrushColor(clBlue);
  canvas.FillRect(c.left, c.top, c.right, c.bottom);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool filled = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
      EXPECT_EQ(bitmap.Pixel(x, y), filled ? clBlue : clWhite) << x << ", " << y;
    }
  EXPECT_EQ(canvas.PenPos(), (Point{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FillRectTest, testing::ValuesIn(fillCases), [](const auto& caseInfo) {
  std::string name = caseInfo.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

TEST(CanvasTest, SetPixelWritesOnePixelAndIgnoresOutside) {
  Bitmap bitmap(4, 3);
  Canvas& canvas = bitmap.GetCanvas();
  const Color shade{255, 191, 191};
  canvas.SetPixel(3, 2, shade);
  for (const Point& p : {Point{-1, 0}, Point{4, 0}, Point{0, -1}, Point{0, 3}, Point{INT_MIN, INT_MAX}})
    canvas.SetPixel(p.x, p.y, clRed);
  EXPECT_EQ(Show(Marked(bitmap)), Show({{3, 2}}));
  EXPECT_EQ(bitmap.Pixel(3, 2), shade);
}

// The box that TextOut filled: the bounding rectangle of the changed pixels,
// with every pixel inside it in the brush or the font colour.
struct TextBox {
  int left = 0, top = 0, width = 0, height = 0;
  int fontPixels = 0;
};

TextBox DrawText(int fontSize, int x, int y, const std::string& text) {
  Bitmap bitmap(200, 50);
  Canvas& canvas = bitmap.GetCanvas();
  canvas.SetBrushColor(clBlue);
  canvas.SetFontColor(clRed);
  canvas.SetFontSize(fontSize);
  canvas.MoveTo(3, 4);
  canvas.TextOut(x, y, text);
  EXPECT_EQ(canvas.PenPos(), (Point{3, 4}));
  const std::vector<Point> marked = Marked(bitmap);
  if (marked.empty()) return {};
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const Point& p : marked) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  TextBox box{left, top, right - left + 1, bottom - top + 1, 0};
  for (int py = top; py <= bottom; ++py)
    for (int px = left; px <= right; ++px) {
      const Color c = bitmap.Pixel(px, py);
      EXPECT_TRUE(c == clBlue || c == clRed) << px << ", " << py;
      if (c == clRed) ++box.fontPixels;
    }
  return box;
}

TEST(TextOutTest, FillsTheBoxWithTheBrushAndDrawsTheGlyphsInside) {
  // DejaVu Sans at 11 pixels (8 points) and 16 pixels (12 points); the "J"
  // reaches left of its advance and is cut at the box.
  struct Case {
    int fontSize;
    std::string text;
    int width, height;
  };
  const Case cases[] = {
      {8, "360", 21, 13}, {8, "0", 7, 13}, {12, "I", 5, 19}, {12, "Term in Months", 118, 19},
      {8, "jfg", 14, 13}, {8, "J", 3, 13},
  };
  for (const Case& c : cases) {
    const TextBox box = DrawText(c.fontSize, 10, 20, c.text);
    EXPECT_EQ(box.left, 10) << c.text;
    EXPECT_EQ(box.top, 20) << c.text;
    EXPECT_EQ(box.width, c.width) << c.text;
    EXPECT_EQ(box.height, c.height) << c.text;
    EXPECT_GT(box.fontPixels, 0) << c.text;
  }
}

TEST(TextOutTest, ABlankIsABoxInTheBrushColour) {
  const TextBox box = DrawText(12, 23, 5, " ");
  EXPECT_EQ(box.left, 23);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.height, 19);
  EXPECT_GT(box.width, 0);
  EXPECT_EQ(box.fontPixels, 0);
}

TEST(TextOutTest, IsClippedToTheBitmap) {
  // "Term" at 12 points is 37 wide and 19 high; the bitmap is 200 x 50.
  const struct {
    int x, y;
    TextBox box;
  } cases[] = {
      {190, 40, {190, 40, 10, 10, 0}},
      {-3, -2, {0, 0, 34, 17, 0}},
  };
  for (const auto& c : cases) {
    const TextBox box = DrawText(12, c.x, c.y, "Term");
    EXPECT_EQ(box.left, c.box.left) << c.x;
    EXPECT_EQ(box.top, c.box.top) << c.x;
    EXPECT_EQ(box.width, c.box.width) << c.x;
    EXPECT_EQ(box.height, c.box.height) << c.x;
    EXPECT_GT(box.fontPixels, 0) << c.x;
  }
}

TEST(TextOutTest, DrawsNothingWithoutTextSizeOrRoomInside) {
  const struct {
    int fontSize, x, y;
    const char* text;
  } cases[] = {
      {8, 10, 10, ""},     {0, 10, 10, "Rate"},  {-4, 10, 10, "Rate"},          {8, 200, 10, "Rate"},
      {8, 10, 50, "Rate"}, {8, -40, 10, "Rate"}, {8, INT_MAX, INT_MAX, "Rate"}, {INT_MAX, INT_MIN, INT_MIN, "Rate"},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawText(c.fontSize, c.x, c.y, c.text).width, 0) << c.x << ", " << c.y;
}

}  // namespace
