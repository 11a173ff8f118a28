#pragma once
// What the plot draws on: a picture of a fixed size, shown by the window's
// image control or kept off screen for a file, so that the same drawing
// serves both, off screen on any thread.
#include <memory>

#include "platform/Bitmap.h"

// A picture to draw on, of the surface's width and height. Until it has
// one, the first call of GetCanvas makes a white bitmap of that size its
// picture.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  // The size of the surface in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The canvas of the picture; drawing on it changes what the surface holds.
  virtual Canvas& GetCanvas() = 0;
  // The surface holds a copy of `bitmap` at the bitmap's size; later drawing
  // on its canvas changes the copy, never `bitmap`.
  virtual void SetPicture(const Bitmap& bitmap) = 0;
  // The picture, or null while the surface has none.
  virtual const Bitmap* Picture() const = 0;
};

// A surface off screen: no widget, so that it can be made and drawn on
// without a window and on any thread.
class OffscreenSurface : public DrawingSurface {
 public:
  OffscreenSurface(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  Canvas& GetCanvas() override;
  void SetPicture(const Bitmap& bitmap) override;
  const Bitmap* Picture() const override { return picture_.get(); }

 private:
  int width_;
  int height_;
  std::unique_ptr<Bitmap> picture_;
};
