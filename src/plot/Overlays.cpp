// The grey overlays of the lifetimes: the tangent and level lines of Single,
// the bars of the sub-lifetimes of Uniform, Linear and QuarterCircle.
#include "plot/Overlays.h"

#include <cmath>
#include <numbers>

#include "model/LifeTime.h"
#include "platform/Float.h"
#include "platform/Rounding.h"

namespace {

// 1 - exp(-1), the level the Single curve reaches at tau.
constexpr double singleLevelAtTau = 0.6321205588285577;

// One bar hanging from the top side at the lifetime t, 3 * weight plot
// heights long.
void DrawBar(Canvas& canvas, const PlotFrame& f, double t, double weight) {
  const int xb = RoundHalfEven((f.right - f.left) * t + f.left);
  const int yb = RoundHalfEven((f.bottom - f.top) * weight * 3 + f.top);
  canvas.MoveTo(xb, f.top);
  canvas.LineTo(xb, yb);
}

}  // namespace

void DrawSingleOverlay(Canvas& canvas, const PlotFrame& f, double mtbf) {
  const int xTau = RoundHalfEven((f.right - f.left) * mtbf) + f.left;
  const int yLevel = RoundHalfEven((f.top - f.bottom) * singleLevelAtTau) + f.bottom;
  canvas.MoveTo(f.left, f.bottom);
  canvas.LineTo(xTau, f.top);
  canvas.MoveTo(f.left, yLevel);
  canvas.LineTo(xTau, yLevel);
  canvas.LineTo(xTau, f.top);
}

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
