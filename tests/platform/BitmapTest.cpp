// The off-screen bitmap: its white start, resizing that keeps the pixels,
// assignment, pixels outside and its PNG bytes.
#include <gtest/gtest.h>

#include <QImage>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"

namespace {

const Color shade{255, 159, 159};

// True when every pixel with x0 <= x < x1 and y0 <= y < y1 is white.
bool WhiteIn(const Bitmap& bitmap, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (!(bitmap.Pixel(x, y) == clWhite)) return false;
  return true;
}

TEST(BitmapTest, StartsEmptyOrWhite) {
  const Bitmap empty;
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 0);
  const Bitmap white(4, 3);
  EXPECT_EQ(white.Width(), 4);
  EXPECT_EQ(white.Height(), 3);
  EXPECT_TRUE(WhiteIn(white, 0, 0, 4, 3));
}

// As start-up makes the shade bitmap: empty, then the height, then the width.
TEST(BitmapTest, HeightThenWidthGiveAWhiteBitmap) {
  Bitmap bitmap;
  bitmap.SetHeight(505);
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 505);
  bitmap.SetWidth(393);
  EXPECT_EQ(bitmap.Width(), 393);
  EXPECT_EQ(bitmap.Height(), 505);
  EXPECT_TRUE(WhiteIn(bitmap, 0, 0, 393, 505));
}

TEST(BitmapTest, ResizeKeepsOldPixelsAndAddsWhiteOnes) {
  Bitmap bitmap(3, 2);
  Canvas& canvas = bitmap.GetCanvas();
  canvas.SetBrushColor(clBlue);
  canvas.FillRect(0, 0, 3, 2);
  canvas.SetPixel(2, 1, shade);

  bitmap.SetWidth(5);
  EXPECT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.Pixel(0, 0), clBlue);
  EXPECT_EQ(bitmap.Pixel(2, 1), shade);
  EXPECT_TRUE(WhiteIn(bitmap, 3, 0, 5, 2));

  bitmap.SetHeight(4);
  EXPECT_EQ(bitmap.Pixel(1, 1), clBlue);
  EXPECT_EQ(bitmap.Pixel(2, 1), shade);
  EXPECT_TRUE(WhiteIn(bitmap, 0, 2, 5, 4));
  EXPECT_TRUE(WhiteIn(bitmap, 3, 0, 5, 4));

  // Shrinking drops pixels; growing again brings them back white.
  bitmap.SetWidth(2);
  bitmap.SetHeight(1);
  EXPECT_EQ(bitmap.Pixel(1, 0), clBlue);
  bitmap.SetWidth(3);
  bitmap.SetHeight(2);
  EXPECT_EQ(bitmap.Pixel(0, 0), clBlue);
  EXPECT_EQ(bitmap.Pixel(1, 0), clBlue);
  EXPECT_TRUE(WhiteIn(bitmap, 2, 0, 3, 2));
  EXPECT_TRUE(WhiteIn(bitmap, 0, 1, 3, 2));
}

TEST(BitmapTest, ResizeToNothingOrBelowEmptiesIt) {
  for (const int size : {0, -7}) {
    Bitmap bitmap(3, 2);
    bitmap.SetWidth(size);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 2);
    bitmap.SetWidth(2);
    EXPECT_TRUE(WhiteIn(bitmap, 0, 0, 2, 2));
  }
}

TEST(BitmapTest, TheCanvasDrawsOnTheResizedBitmap) {
  Bitmap bitmap(2, 2);
  bitmap.SetWidth(6);
  bitmap.GetCanvas().SetPixel(5, 1, shade);
  EXPECT_EQ(bitmap.Pixel(5, 1), shade);
}

TEST(BitmapTest, AssignCopiesPixelsAndSizeAndResetsTheCanvas) {
  Bitmap source(4, 3);
  source.GetCanvas().SetPixel(3, 2, shade);
  Bitmap copy(1, 1);
  Canvas& canvas = copy.GetCanvas();
  canvas.SetPenColor(clRed);
  canvas.SetBrushColor(clBlue);
  canvas.SetFontSize(12);
  canvas.MoveTo(1, 1);

  copy.Assign(source);
  EXPECT_EQ(copy.Width(), 4);
  EXPECT_EQ(copy.Height(), 3);
  EXPECT_EQ(copy.Pixel(3, 2), shade);
  EXPECT_EQ(&copy.GetCanvas(), &canvas);
  EXPECT_EQ(canvas.PenColor(), clBlack);
  EXPECT_EQ(canvas.BrushColor(), clWhite);
  EXPECT_EQ(canvas.FontSize(), 8);
  EXPECT_EQ(canvas.PenPos(), (Point{0, 0}));

  // The two bitmaps are independent from now on, both ways.
  canvas.SetPixel(0, 0, clRed);
  source.GetCanvas().SetPixel(1, 1, clBlue);
  EXPECT_EQ(source.Pixel(0, 0), clWhite);
  EXPECT_EQ(copy.Pixel(1, 1), clWhite);
  EXPECT_EQ(copy.Pixel(0, 0), clRed);
}

TEST(BitmapTest, PixelOutsideIsAnError) {
  const Bitmap bitmap(4, 3);
  const struct {
    int x, y;
    const char* message;
  } cases[] = {
      {4, 0, "pixel (4, 0) lies outside the bitmap of 4 x 3 pixels"},
      {0, 3, "pixel (0, 3) lies outside the bitmap of 4 x 3 pixels"},
      {-1, 2, "pixel (-1, 2) lies outside the bitmap of 4 x 3 pixels"},
      {1, -1, "pixel (1, -1) lies outside the bitmap of 4 x 3 pixels"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { (void)bitmap.Pixel(c.x, c.y); }, testing::ThrowsMessage<std::out_of_range>(c.message));
  }
  EXPECT_THAT([] { (void)Bitmap().Pixel(0, 0); },
              testing::ThrowsMessage<std::out_of_range>("pixel (0, 0) lies outside the bitmap of 0 x 0 pixels"));
}

TEST(BitmapTest, ItsPngEncodingHoldsThePixels) {
  Bitmap bitmap(3, 2);
  bitmap.GetCanvas().SetPixel(2, 1, shade);
  const std::string png = bitmap.Encoded("png", {});
  const QImage read = QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
  ASSERT_EQ(read.width(), 3);
  ASSERT_EQ(read.height(), 2);
  EXPECT_EQ(read.pixel(2, 1), qRgb(255, 159, 159));
  EXPECT_EQ(read.pixel(0, 0), qRgb(255, 255, 255));
}

}  // namespace

// The suffix is what follows the last dot of the name's last component.
TEST(BitmapTest, FileSuffixIsAfterTheNamesLastDot) {
  const struct {
    const char* file;
    const char* suffix;
  } cases[] = {
      {"plot.JPG", "jpg"}, {".png", "png"}, {"plots/.png", "png"}, {"a.tar.gz", "gz"},
      {"plot", ""},        {"plot.", ""},   {"dir.d/plot", ""},    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSuffix(c.file), c.suffix) << c.file;
}
