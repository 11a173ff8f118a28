// The image control: its picture, the canvas drawn on, and its painting.
#include "platform/Image.h"

#include <QPainter>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

// The canvas is handed out for drawing, so the widget is marked for a repaint
// each time; the repaint itself happens with the next paint of the window.
Canvas& ImageControl::GetCanvas() {
  if (!picture_) picture_ = std::make_unique<Bitmap>(width(), height());
  update();
  return picture_->GetCanvas();
}

// The picture object stays the same once made, so a canvas obtained earlier
// remains valid and draws on the new copy.
void ImageControl::SetPicture(const Bitmap& bitmap) {
  if (!picture_) picture_ = std::make_unique<Bitmap>();
  picture_->Assign(bitmap);
  update();
}

void ImageControl::paintEvent(QPaintEvent* /*event*/) {
  if (!picture_ || picture_->Image().isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_->Image());
}
