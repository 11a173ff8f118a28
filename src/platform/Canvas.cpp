// The canvas: pen, brush and font state and the raster drawing on a bitmap
// (lines, text, filled rectangles, pixels), clipped to the bitmap.
#include "platform/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "platform/Rounding.h"
#include "platform/Window.h"

namespace {

QRgb ToRgb(Color c) { return qRgb(c.red, c.green, c.blue); }

// The canvas's font: the plot face at RoundHalfEven(points * 96 / 72) pixels,
// hinted and without antialiasing, so that every pixel of a glyph is either
// fully set or left alone.
QFont PlotFont(int pixelSize) {
  QFont font(QString::fromUtf8(PlotFontFamily()));
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

// The steps i of a line, 0 <= i < steps, whose coordinate start + sign * i
// lies in 0 <= coordinate < size; empty when first > last.
struct StepRange {
  std::int64_t first;
  std::int64_t last;
};

StepRange ClipSteps(std::int64_t start, int sign, std::int64_t steps, std::int64_t size) {
  StepRange r{0, steps - 1};
  if (sign > 0) {
    r.first = std::max(r.first, -start);
    r.last = std::min(r.last, size - 1 - start);
  } else {
    r.first = std::max(r.first, start - (size - 1));
    r.last = std::min(r.last, start);
  }
  return r;
}

}  // namespace

Canvas::Canvas(QImage* target) : target_(target) {}

void Canvas::Reset() {
  pen_ = clBlack;
  brush_ = clWhite;
  font_ = clBlack;
  fontSize_ = 8;
  pos_ = Point{};
}

void Canvas::MoveTo(int x, int y) { pos_ = Point{x, y}; }

// Bresenham along the major axis: at step i the pixel is the start moved i
// along the major axis and k along the minor one, k being i * minor / major
// rounded to the nearest integer with a half rounded down. The error term
// starts as 2 * minor - major and decides, after each pixel, whether the
// minor coordinate moves. Steps outside the image along the major axis are
// not walked at all: the walk starts at the first step inside, with k and the
// error term computed for that step directly, so a far-away end point costs
// no more than a short line.
void Canvas::LineTo(int x, int y) {
  const Point from = pos_;
  pos_ = Point{x, y};

  const std::int64_t dx = std::int64_t{x} - from.x;
  const std::int64_t dy = std::int64_t{y} - from.y;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const std::int64_t dMajor = xMajor ? dx : dy;
  const std::int64_t dMinor = xMajor ? dy : dx;
  const int sMajor = dMajor < 0 ? -1 : 1;
  const int sMinor = dMinor < 0 ? -1 : 1;
  const std::int64_t major = dMajor < 0 ? -dMajor : dMajor;  // at most 2^32 - 1
  const std::int64_t minor = dMinor < 0 ? -dMinor : dMinor;
  if (major == 0) return;

  const std::int64_t majorStart = xMajor ? from.x : from.y;
  const std::int64_t minorStart = xMajor ? from.y : from.x;
  const std::int64_t majorSize = xMajor ? target_->width() : target_->height();
  const std::int64_t minorSize = xMajor ? target_->height() : target_->width();
  const StepRange range = ClipSteps(majorStart, sMajor, major, majorSize);
  if (range.first > range.last) return;

  // k and the error term at step `first`. first * minor < 2^64 fits unsigned.
  const std::uint64_t product = static_cast<std::uint64_t>(range.first) * static_cast<std::uint64_t>(minor);
  const std::uint64_t umajor = static_cast<std::uint64_t>(major);
  std::int64_t k = static_cast<std::int64_t>(product / umajor);
  std::int64_t rest = static_cast<std::int64_t>(product % umajor);  // i * minor - k * major
  if (2 * rest > major) {
    ++k;
    rest -= major;
  }
  std::int64_t error = 2 * minor - major + 2 * rest;

  std::int64_t a = majorStart + sMajor * range.first;
  std::int64_t b = minorStart + sMinor * k;
  const QRgb rgb = ToRgb(pen_);
  for (std::int64_t i = range.first; i <= range.last; ++i) {
    if (b >= 0 && b < minorSize) {
      const int px = static_cast<int>(xMajor ? a : b);
      const int py = static_cast<int>(xMajor ? b : a);
      reinterpret_cast<QRgb*>(target_->scanLine(py))[px] = rgb;
    }
    if (error > 0) {
      b += sMinor;
      error -= 2 * major;
    }
    error += 2 * minor;
    a += sMajor;
  }
}

// The box is clipped to the image before anything is drawn, in 64-bit
// arithmetic, so a text far outside costs nothing and cannot overflow.
void Canvas::TextOut(int x, int y, std::string_view text) {
  const int pixelSize = RoundHalfEven(static_cast<double>(fontSize_) * 96 / 72.0);
  if (target_->isNull() || pixelSize < 1 || text.empty()) return;
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = PlotFont(pixelSize);
  const QFontMetrics metrics(font, target_);

  const std::int64_t width = metrics.horizontalAdvance(qtext);
  const std::int64_t height = metrics.height();
  const int left = static_cast<int>(std::max<std::int64_t>(x, 0));
  const int top = static_cast<int>(std::max<std::int64_t>(y, 0));
  const int right = static_cast<int>(std::min<std::int64_t>(x + width, target_->width()));
  const int bottom = static_cast<int>(std::min<std::int64_t>(y + height, target_->height()));
  if (left >= right || top >= bottom) return;
  FillRect(left, top, right, bottom);

  QPainter painter(target_);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(font);
  // Glyphs that overhang their advance stay inside the box.
  painter.setClipRect(QRect(left, top, right - left, bottom - top));
  painter.setPen(QColor(ToRgb(font_)));
  painter.drawText(x, y + metrics.ascent(), qtext);
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
  const int x0 = std::max(left, 0);
  const int y0 = std::max(top, 0);
  const int x1 = std::min(right, target_->width());
  const int y1 = std::min(bottom, target_->height());
  if (x0 >= x1 || y0 >= y1) return;
  const QRgb rgb = ToRgb(brush_);
  for (int row = y0; row < y1; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(target_->scanLine(row));
    std::fill(line + x0, line + x1, rgb);
  }
}

void Canvas::SetPixelRow(int x, int y, const Color* colours, int count) {
  if (y < 0 || y >= target_->height()) return;
  const int first = std::max(x, 0);
  // At most the width, so the smaller of the two always fits in an int.
  const int end = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + count, target_->width()));
  QRgb* row = reinterpret_cast<QRgb*>(target_->scanLine(y));
  for (int i = first; i < end; ++i) row[i] = ToRgb(colours[i - x]);
}

void Canvas::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return;
  reinterpret_cast<QRgb*>(target_->scanLine(y))[x] = ToRgb(c);
}
