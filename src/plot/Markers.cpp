// The data markers, the model curve with its grey overlay of lifetimes, and
// the two drawing sequences that put the plot together.
#include <cmath>
#include <numbers>

#include "model/LifeTime.h"
#include "platform/Canvas.h"
#include "platform/Float.h"
#include "platform/Image.h"
#include "platform/Rounding.h"
#include "plot/Plot.h"
#include "state/AppState.h"

namespace {

// sqrt(3) / 2, the half base of an equilateral triangle of height 1.
constexpr double halfBaseFactor = 0.8660254037844386;
// 1 - exp(-1), the level the Single curve reaches at tau.
constexpr double singleLevelAtTau = 0.6321205588285577;
constexpr double markerSize = 0.01;

// The tangent of the Single curve at the origin, the level 1 - exp(-1) and
// the term tau, which meet at (tau, 1 - exp(-1)).
void DrawSingleOverlay(Canvas& canvas, const PlotFrame& f, double mtbf) {
  const int xTau = RoundHalfEven((f.right - f.left) * mtbf) + f.left;
  const int yLevel = RoundHalfEven((f.top - f.bottom) * singleLevelAtTau) + f.bottom;
  canvas.MoveTo(f.left, f.bottom);
  canvas.LineTo(xTau, f.top);
  canvas.MoveTo(f.left, yLevel);
  canvas.LineTo(xTau, yLevel);
  canvas.LineTo(xTau, f.top);
}

// One bar hanging from the top side at the lifetime t, 3 * weight plot
// heights long.
void DrawBar(Canvas& canvas, const PlotFrame& f, double t, double weight) {
  const int xb = RoundHalfEven((f.right - f.left) * t + f.left);
  const int yb = RoundHalfEven((f.bottom - f.top) * weight * 3 + f.top);
  canvas.MoveTo(xb, f.top);
  canvas.LineTo(xb, yb);
}

// The bars of the sub-lifetimes and weights that the model of `kind` sums.
void DrawSpreadOverlay(Canvas& canvas, const PlotFrame& f, int kind, double mtbf) {
  const int n = lifeTimeSteps;
  const double pi = std::numbers::pi;
  switch (kind) {
    case Uniform:
      for (int i = 1; i <= n; ++i) DrawBar(canvas, f, (i * mtbf) / n, 1.0 / n);
      break;
    case Linear:
      // The bar i = n has weight 0 and no length.
      for (int i = 1; i <= n; ++i) {
        DrawBar(canvas, f, (2 * i * mtbf) / n, (2 * (1 - static_cast<double>(i) / n)) / n);
      }
      break;
    case QuarterCircle:
      for (int i = 1; i < n; ++i) {
        const double t = (4 * i * mtbf) / (n * pi);
        const double u = CheckedDivide(pi * t, 4 * mtbf, "the 1/4 Circle overlay with an MTBF of 0");
        const double q = 1 - u * u;
        DrawBar(canvas, f, t, (4 * std::sqrt(q)) / (n * pi));
      }
      break;
    default:
      break;
  }
}

// The markers, and when there are points the frame and the model over them.
bool DrawPointsAxesAndModel(int selectedKind, int mtbfPercent) {
  if (!DrawPoints()) return false;
  DrawAxes();
  DrawModel(selectedKind, mtbfPercent);
  return true;
}

}  // namespace

void DrawTriangle(double x, double y, double size) {
  const PlotFrame& f = AppState.frame;
  const double h = CheckedDivide(f.imageHeight * size, f.imageWidth, "the marker size on a plot image 0 pixels wide");
  const double b = halfBaseFactor * h;
  Canvas& canvas = AppState.image->GetCanvas();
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

bool DrawPoints() {
  const punten& points = AppState.points;
  if (points.empty()) return false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].valid) DrawTriangle(points[i].x, points[i].y, markerSize);
  }
  return true;
}

void DrawModel(int selectedKind, int mtbfPercent) {
  AppState.kind = selectedKind;
  AppState.mtbf = mtbfPercent / 100.0;

  const PlotFrame& f = AppState.frame;
  Canvas& canvas = AppState.image->GetCanvas();
  canvas.MoveTo(f.left, f.bottom);
  canvas.SetPenColor(clRed);
  for (int px = f.left; px <= f.right; ++px) {
    const double x = CheckedDivide(px - f.left, f.right - f.left, "the term of a column of a plot 0 pixels wide");
    const double F = LifeTimeModel(x);
    canvas.LineTo(px, f.bottom + RoundHalfEven((f.top - f.bottom) * F));
  }

  canvas.SetPenColor(clGrey);
  if (AppState.kind == Single) {
    DrawSingleOverlay(canvas, f, AppState.mtbf);
  } else {
    DrawSpreadOverlay(canvas, f, AppState.kind, AppState.mtbf);
  }
}

bool RedrawPlot(int selectedKind, int mtbfPercent) {
  ClearPlot();
  return DrawPointsAxesAndModel(selectedKind, mtbfPercent);
}

void DrawFitPlot(bool bleeding, int selectedKind, int mtbfPercent) {
  if (bleeding) {
    DrawShading();
  } else {
    ClearPlot();
  }
  DrawPointsAxesAndModel(selectedKind, mtbfPercent);
}
