#pragma once
// The image control: shows a picture (a bitmap) at the picture's size. Until
// it has one, the first call of GetCanvas makes a white bitmap of the
// control's own width and height its picture.
#include <QWidget>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Surface.h"

class ImageControl : public QWidget, public DrawingSurface {
  Q_OBJECT
 public:
  explicit ImageControl(QWidget* parent = nullptr);

  // The control's own width and height.
  int Width() const override { return width(); }
  int Height() const override { return height(); }
  // The canvas of the picture; drawing on it changes what the image shows
  // (repainted with the window's next paint).
  Canvas& GetCanvas() override;
  // The image shows a copy of `bitmap` at the bitmap's size; later drawing on
  // the image's canvas changes the copy, never `bitmap`.
  void SetPicture(const Bitmap& bitmap) override;
  // The picture, or null while the image has none.
  const Bitmap* Picture() const override { return picture_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<Bitmap> picture_;
};
