#pragma once
// An off-screen bitmap with a canvas of its own. Created empty (0 x 0);
// pixels that a resize adds are white, pixels kept by it keep their colour.
#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Color.h"

// `image` encoded in the image format `format` (one of those Qt's
// QImageWriter can write, such as "png", "bmp" or "jpg"), in memory, for the
// caller to write whole, with the key and value pairs of `texts` in the file
// where the format keeps texts (PNG text chunks); the pixels are the
// image's. An image handed over whole (moved, its pixels shared with no
// other) gets its texts in place; a shared one is copied for them. Throws
// PlatformError naming the format when the encoder fails, or "not enough
// memory to encode the image" when the copy cannot be made.
std::string EncodeImage(QImage image, const std::string& format,
                        const std::vector<std::pair<std::string, std::string>>& texts);

// The image formats that EncodeImage writes, as Qt's QImageWriter names them
// ("bmp", "jpg", "png" ...), lower-case. Needs a Qt application for the
// formats of Qt's plug-ins.
std::vector<std::string> WritableImageFormats();

// The suffix of the file name `file` after the last dot of its last
// component, lower-cased ("jpg" for "plot.JPG", "png" for ".png"); "" when
// that component has no dot or ends in one.
std::string FileSuffix(const std::string& file);

class Bitmap {
 public:
  Bitmap();
  Bitmap(int width, int height);  // all white
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width);
  void SetHeight(int height);

  // The pixels of `other` and its size, copied; this canvas is reset to a new canvas.
  void Assign(const Bitmap& other);

  Canvas& GetCanvas() { return canvas_; }
  // The colour of pixel (x, y), which must lie inside the bitmap.
  Color Pixel(int x, int y) const;
  const QImage& Image() const { return image_; }
  // EncodeImage of the bitmap.
  std::string Encoded(const std::string& format, const std::vector<std::pair<std::string, std::string>>& texts) const;

 private:
  void Resize(int width, int height);
  // The size is kept apart from the image: an image with one side 0 is null
  // and would forget the other side.
  int width_ = 0;
  int height_ = 0;
  QImage image_;
  Canvas canvas_;
};
