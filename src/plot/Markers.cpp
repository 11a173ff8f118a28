// The data markers: one blue triangle for each valid point of the data set.
#include "platform/Canvas.h"
#include "platform/Float.h"
#include "platform/Rounding.h"
#include "plot/Plot.h"

namespace {

// sqrt(3) / 2, the half base of an equilateral triangle of height 1.
constexpr double halfBaseFactor = 0.8660254037844386;
constexpr double markerSize = 0.01;

}  // namespace

void DrawTriangle(Canvas& canvas, const PlotFrame& f, double x, double y, double size) {
  const double h = CheckedDivide(f.imageHeight * size, f.imageWidth, "the marker size on a plot image 0 pixels wide");
  const double b = halfBaseFactor * h;
  canvas.SetPenColor(clBlue);

  const int width = f.right - f.left;
  const int height = f.bottom - f.top;
  const int apexX = f.left + RoundHalfEven(width * x);
  const int apexY = f.top + RoundHalfEven((1 - (y + size)) * height);
  const int leftX = f.left + RoundHalfEven((x - b) * width);
  const int rightX = f.left + RoundHalfEven((x + b) * width);
  const int baseY = f.top + RoundHalfEven((1 - (y - size / 2)) * height);

  canvas.MoveTo(apexX, apexY);
  canvas.LineTo(leftX, baseY);
  canvas.LineTo(rightX, baseY);
  canvas.LineTo(apexX, apexY);
}

bool DrawPoints(Canvas& canvas, const PlotFrame& f, const DataPoints& points) {
  if (points.empty()) return false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].valid) DrawTriangle(canvas, f, points[i].x, points[i].y, markerSize);
  }
  return true;
}
