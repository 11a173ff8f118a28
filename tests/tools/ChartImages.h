#pragma once
// Reading the pictures of termfit's charts in tests: colours near a
// series' colour, pixels tinted by it, and the black frame of the plot with
// the pixels of values on it.
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <filesystem>

#include "ChartPicture.h"
#include "platform/Rounding.h"

// The image file at `path` in 32-bit RGB; null when it cannot be read.
inline QImage ReadRgb(const std::filesystem::path& path) {
  const QImage image(QString::fromStdString(path.string()));
  return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// True when `pixel` is within 24 of `colour` in each channel: an
// antialiased edge may blend a little of the white around it in.
inline bool Near(QRgb pixel, QRgb colour) {
  return std::abs(qRed(pixel) - qRed(colour)) <= 24 && std::abs(qGreen(pixel) - qGreen(colour)) <= 24 &&
         std::abs(qBlue(pixel) - qBlue(colour)) <= 24;
}

// The pixels of exactly `colour` in the rows `top` to `bottom`.
inline int CountColour(const QImage& image, QRgb colour, int top, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
  return count;
}

// The pixels in the box (left, top) .. (right, bottom) that are not white
// and lie at least half the way from white to `colour` in each channel.
inline int CountTinted(const QImage& image, QRgb colour, int left, int top, int right, int bottom) {
  const auto half = [](int value, int target) { return std::abs(value - target) <= (255 - target) / 2 + 8; };
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const QRgb p = image.pixel(x, y);
      count += (p & 0xFFFFFF) != 0xFFFFFF && half(qRed(p), qRed(colour)) && half(qGreen(p), qGreen(colour)) &&
                       half(qBlue(p), qBlue(colour))
                   ? 1
                   : 0;
    }
  return count;
}

// The black frame of the plot: its left and right columns are the outermost
// that are black for 40 rows about the middle row, its top and bottom rows
// the outermost black for 40 columns about the middle column.
inline QRect FrameOf(const QImage& image) {
  const auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
  const int midX = image.width() / 2;
  const int midY = image.height() / 2;
  const auto column = [&](int x) {
    for (int y = midY - 20; y <= midY + 20; ++y)
      if (!black(x, y)) return false;
    return true;
  };
  const auto row = [&](int y) {
    for (int x = midX - 20; x <= midX + 20; ++x)
      if (!black(x, y)) return false;
    return true;
  };
  int left = 0, right = image.width() - 1, top = 0, bottom = image.height() - 1;
  while (left < midX && !column(left)) ++left;
  while (right > midX && !column(right)) --right;
  while (top < midY && !row(top)) ++top;
  while (bottom > midY && !row(bottom)) --bottom;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The frame of a picture and the pixel of a value on it, read off the
// frame and the axes' margin `inset` inside it:
// x = left + inset + R(share of the x axis * (width - 2 inset)),
// y = bottom - inset - R(share of the value axis * (height - 2 inset)).
struct Frame {
  QRect box;
  int inset = 0;
  int X(double share) const {
    return box.left() + inset + RoundHalfEven(share * (box.right() - box.left() - 2 * inset));
  }
  int Y(double share) const {
    return box.bottom() - inset - RoundHalfEven(share * (box.bottom() - box.top() - 2 * inset));
  }
};

// The frame of a chart of lines in `image`, with the margin its size gives
// (AxisInset).
inline Frame PlotFrameOf(const QImage& image) {
  return {FrameOf(image), AxisInset(StyleOfSize(image.width(), image.height()))};
}
