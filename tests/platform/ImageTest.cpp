// The image control: its first canvas, its picture and how it paints it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include "platform/Image.h"

namespace {

const Color shade{255, 223, 223};

bool AllWhite(const Bitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (!(bitmap.Pixel(x, y) == clWhite)) return false;
  return true;
}

TEST(ImageTest, TheFirstCanvasIsAWhiteBitmapOfTheImagesSize) {
  ImageControl image;
  image.resize(7, 5);
  EXPECT_EQ(image.Picture(), nullptr);
  Canvas& canvas = image.GetCanvas();
  ASSERT_NE(image.Picture(), nullptr);
  EXPECT_EQ(image.Picture()->Width(), 7);
  EXPECT_EQ(image.Picture()->Height(), 5);
  EXPECT_TRUE(AllWhite(*image.Picture()));
  EXPECT_EQ(canvas.PenColor(), clBlack);

  // Later calls hand out the same canvas on the same picture, whatever the
  // widget's size has become.
  canvas.SetPixel(6, 4, shade);
  image.resize(20, 20);
  EXPECT_EQ(&image.GetCanvas(), &canvas);
  EXPECT_EQ(image.Picture()->Width(), 7);
  EXPECT_EQ(image.Picture()->Pixel(6, 4), shade);
}

TEST(ImageTest, SetPictureShowsACopyAtTheBitmapsSize) {
  ImageControl image;
  image.resize(10, 10);
  Canvas& before = image.GetCanvas();
  before.SetPenColor(clRed);
  before.SetPixel(9, 9, clBlue);

  Bitmap source(4, 3);
  source.GetCanvas().SetPixel(3, 2, shade);
  image.SetPicture(source);
  ASSERT_NE(image.Picture(), &source);
  EXPECT_EQ(image.Picture()->Width(), 4);
  EXPECT_EQ(image.Picture()->Height(), 3);
  EXPECT_EQ(image.Picture()->Pixel(3, 2), shade);

  // The canvas is the image's own one again, in its new state, and drawing
  // on it leaves the source as it was.
  Canvas& canvas = image.GetCanvas();
  EXPECT_EQ(&canvas, &before);
  EXPECT_EQ(canvas.PenColor(), clBlack);
  canvas.SetBrushColor(clBlue);
  canvas.FillRect(0, 0, 4, 3);
  EXPECT_EQ(source.Pixel(0, 0), clWhite);
  EXPECT_EQ(source.Pixel(3, 2), shade);

  // Nor does later drawing on the source reach the image.
  source.GetCanvas().SetPixel(1, 1, clRed);
  EXPECT_EQ(image.Picture()->Pixel(1, 1), clBlue);
}

TEST(ImageTest, SetPictureOnAnImageWithoutPicture) {
  ImageControl image;
  image.resize(9, 9);
  Bitmap source(2, 2);
  source.GetCanvas().SetPixel(0, 1, shade);
  image.SetPicture(source);
  ASSERT_NE(image.Picture(), nullptr);
  EXPECT_EQ(image.Picture()->Width(), 2);
  EXPECT_EQ(image.GetCanvas().PenPos(), (Point{0, 0}));
  EXPECT_EQ(image.Picture()->Pixel(0, 1), shade);
}

TEST(ImageTest, PaintsThePictureAtTheTopLeftAndTheBackgroundBeyond) {
  ImageControl image;
  image.resize(6, 5);
  Bitmap source(3, 2);
  source.GetCanvas().SetPixel(0, 0, clRed);
  source.GetCanvas().SetPixel(2, 1, clBlue);
  image.SetPicture(source);

  const QImage shown = image.grab().toImage();
  ASSERT_EQ(shown.width(), 6);
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(2, 1), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(1, 0), qRgb(255, 255, 255));
  const QRgb background = image.palette().color(QPalette::Window).rgb();
  EXPECT_EQ(shown.pixel(3, 0), background);
  EXPECT_EQ(shown.pixel(0, 2), background);
  EXPECT_EQ(shown.pixel(5, 4), background);
}

TEST(ImageTest, WithoutPictureItPaintsOnlyTheBackground) {
  ImageControl image;
  image.resize(4, 4);
  const QImage shown = image.grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0), image.palette().color(QPalette::Window).rgb());
  EXPECT_EQ(image.Picture(), nullptr);
}

// Counts its paints, to see when a repaint happens.
class CountingImage : public ImageControl {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    ImageControl::paintEvent(event);
  }
};

TEST(ImageTest, HandingOutTheCanvasSchedulesARepaint) {
  CountingImage image;
  image.resize(5, 5);
  image.show();
  QApplication::processEvents();
  QApplication::processEvents();
  const int before = image.paints;
  image.GetCanvas().SetPixel(1, 1, clRed);
  EXPECT_EQ(image.paints, before);
  QApplication::processEvents();
  EXPECT_EQ(image.paints, before + 1);
}

}  // namespace
