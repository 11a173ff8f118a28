// The grey overlays of the lifetimes: the tangent and level lines of Single,
// the bars of the sub-lifetimes of Uniform, Linear and QuarterCircle.
#include "plot/Overlays.h"

#include <cmath>

#include "lifetime/LifeTime.h"
#include "platform/Errors.h"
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

void DrawSpreadOverlay(Canvas& canvas, const PlotFrame& f, const LifeTimeSteps& steps) {
  // The weights of 1/4 Circle divide by the MTBF: one of 0 (or not finite) has none.
  if (steps.kind == QuarterCircle && !(std::isfinite(steps.tau) && steps.tau != 0))
    throw InvalidOperation("the 1/4 Circle overlay with an MTBF of 0");
  for (int k = 0; k < steps.bars; ++k) {
    const auto i = static_cast<std::size_t>(k);
    DrawBar(canvas, f, steps.lifetimes[i], steps.weights[i]);
  }
}
