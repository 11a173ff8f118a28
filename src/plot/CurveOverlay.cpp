// The fitted curve of Nelson-Siegel or Svensson over the plot, cut at the frame.
#include "plot/CurveOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Rounding.h"

void DrawCurveOverlay(Canvas& canvas, const PlotFrame& f, const CurveFit& fit, double lowest, double highest) {
  const Color pen = canvas.PenColor();
  canvas.SetPenColor(InfoOf(fit.model).overlay);
  // The row, as a real number, of the curve at column px.
  const auto rowAt = [&](int px) {
    const double years = 30.0 * (px - f.left) / (f.right - f.left);
    const double y = (CurveRate(fit, years) - lowest) / (highest - lowest);
    return f.bottom + (f.top - f.bottom) * y;
  };
  double previous = rowAt(f.left);
  for (int px = f.left + 1; px <= f.right; ++px) {
    const double row = rowAt(px);
    const double r0 = previous;
    previous = row;
    if (!std::isfinite(r0) || !std::isfinite(row)) continue;
    // The part of the piece from (px - 1, r0) to (px, row) inside the
    // frame lines, as the share of its way from s0 to s1.
    const int topRow = f.top + 1;
    const int bottomRow = f.bottom - 1;
    double s0 = std::max(0.0, static_cast<double>(f.left + 1 - (px - 1)));
    double s1 = std::min(1.0, static_cast<double>(f.right - 1 - (px - 1)));
    if (r0 != row) {
      const double a = (topRow - r0) / (row - r0);
      const double b = (bottomRow - r0) / (row - r0);
      s0 = std::max(s0, std::min(a, b));
      s1 = std::min(s1, std::max(a, b));
    } else if (r0 < topRow || r0 > bottomRow) {
      continue;
    }
    if (s0 > s1) continue;
    const auto point = [&](double s) {
      return Point{std::clamp(RoundHalfEven(px - 1 + s), f.left + 1, f.right - 1),
                   std::clamp(RoundHalfEven(r0 + s * (row - r0)), topRow, bottomRow)};
    };
    const Point from = point(s0);
    const Point to = point(s1);
    canvas.MoveTo(from.x, from.y);
    canvas.LineTo(to.x, to.y);
    canvas.SetPixel(to.x, to.y, canvas.PenColor());
  }
  canvas.SetPenColor(pen);
}
