// The off-screen surface the plot draws on for a file.
#include "platform/Surface.h"

// The picture object stays the same once made, so a canvas obtained earlier
// remains valid and draws on the new copy, as on the image control.
Canvas& OffscreenSurface::GetCanvas() {
  if (!picture_) picture_ = std::make_unique<Bitmap>(width_, height_);
  return picture_->GetCanvas();
}

void OffscreenSurface::SetPicture(const Bitmap& bitmap) {
  if (!picture_) picture_ = std::make_unique<Bitmap>();
  picture_->Assign(bitmap);
}
