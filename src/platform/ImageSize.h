#pragma once
// The size of a picture in pixels, as the commands take it and the charts
// lay themselves out for it, and the physical size that a vector picture
// may take instead.

// The dots an inch at which a physical size is laid out in pixels: the
// pixels of a picture shown at its size on a screen of 96 dots an inch.
inline constexpr double layoutDotsPerInch = 96;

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
};
