// The off-screen bitmap: a white-filled image that keeps its pixels when
// resized, with its own canvas and its encoding as an image file.
#include "platform/Bitmap.h"

#include <QBuffer>

#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Errors.h"

namespace {

// A white image of the given size; null when either side is 0.
QImage WhiteImage(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) {
    throw PlatformError("cannot make a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels: not enough memory");
  }
  image.fill(qRgb(255, 255, 255));
  return image;
}

}  // namespace

Bitmap::Bitmap() : canvas_(&image_) {}

Bitmap::Bitmap(int width, int height) : canvas_(&image_) { Resize(width, height); }

void Bitmap::SetWidth(int width) { Resize(width, Height()); }

void Bitmap::SetHeight(int height) { Resize(Width(), height); }

// A negative side counts as 0. The new image is white; the part that the old
// and the new size share is copied over.
void Bitmap::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  QImage resized = WhiteImage(width, height);
  const int keptWidth = std::min(width, Width());
  const int keptHeight = std::min(height, Height());
  for (int row = 0; keptWidth > 0 && row < keptHeight; ++row) {
    const uchar* from = image_.constScanLine(row);
    std::copy(from, from + keptWidth * 4, resized.scanLine(row));
  }
  image_ = resized;
  width_ = width;
  height_ = height;
}

void Bitmap::Assign(const Bitmap& other) {
  image_ = other.image_;
  width_ = other.width_;
  height_ = other.height_;
  canvas_.Reset();
}

Color Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the bitmap of " +
                            std::to_string(Width()) + " x " + std::to_string(Height()) + " pixels");
  }
  const QRgb rgb = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
  return Color{static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
               static_cast<std::uint8_t>(qBlue(rgb))};
}

std::string Bitmap::Encoded(const std::string& format,
                            const std::vector<std::pair<std::string, std::string>>& texts) const {
  return EncodeImage(image_, format, texts);
}

std::vector<std::string> WritableImageFormats() {
  std::vector<std::string> formats;
  for (const QByteArray& format : QImageWriter::supportedImageFormats())
    formats.push_back(format.toLower().toStdString());
  return formats;
}

std::string FileSuffix(const std::string& file) {
  // After the last dot of the name itself, so that ".png" names PNG as well
  // (path::extension takes a leading dot for a hidden file's name).
  const std::string name = std::filesystem::path(file).filename().string();
  const std::size_t dot = name.rfind('.');
  std::string suffix = dot == std::string::npos ? "" : name.substr(dot + 1);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return suffix;
}

std::string EncodeImage(QImage image, const std::string& format,
                        const std::vector<std::pair<std::string, std::string>>& texts) {
  // The first text copies the pixels when the caller shares them.
  const bool drawn = !image.isNull();
  for (const auto& [key, value] : texts) image.setText(QString::fromStdString(key), QString::fromStdString(value));
  if (drawn && image.isNull()) throw PlatformError("not enough memory to encode the image");
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray::fromStdString(format));
  if (!writer.write(image)) {
    throw PlatformError("the " + format + " encoder failed: " + writer.errorString().toStdString());
  }
  return buffer.data().toStdString();
}
