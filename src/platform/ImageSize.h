#pragma once
// The size of a picture in pixels, as the commands take it and the charts
// lay themselves out for it, and the physical size that a vector picture
// may take instead.
#include <cmath>

// The dots an inch at which a physical size is laid out in pixels: the
// pixels of a picture shown at its size on a screen of 96 dots an inch.
inline constexpr double layoutDotsPerInch = 96;

// The resolutions a raster picture may be asked for, in dots an inch.
inline constexpr int fewestDotsPerInch = 24;
inline constexpr int mostDotsPerInch = 2400;

// The most pixels a side of a drawn raster picture has (the painter's
// coordinates reach that far) and in all (1 GiB at 4 bytes a pixel).
inline constexpr long mostRasterSide = 32767;
inline constexpr long mostRasterPixels = 1L << 28;

// The width and height of an image in pixels; for a size given in inches or
// millimetres also its width and height in points (1/72 inch), at which a
// vector picture of the pixels' layout is written (0 for a size in pixels).
struct ImageSize {
  int width = 0;
  int height = 0;
  double pointsWide = 0;
  double pointsHigh = 0;
  // The dots an inch of a raster picture: it is laid out at width x height
  // pixels and drawn at dotsPerInch / layoutDotsPerInch times that many.
  double dotsPerInch = layoutDotsPerInch;

  // True for a size given in inches or millimetres.
  bool Physical() const { return pointsWide > 0; }
  // The device pixels of a raster picture to each pixel of its layout.
  double Ratio() const { return dotsPerInch / layoutDotsPerInch; }
  // The pixels across and down of the raster picture as drawn.
  long DrawnWidth() const { return std::lround(width * Ratio()); }
  long DrawnHeight() const { return std::lround(height * Ratio()); }
  // True when the raster picture as drawn has at most mostRasterSide pixels
  // a side and mostRasterPixels in all.
  bool Drawable() const {
    return DrawnWidth() <= mostRasterSide && DrawnHeight() <= mostRasterSide &&
           DrawnWidth() * DrawnHeight() <= mostRasterPixels;
  }
};
