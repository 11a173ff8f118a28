// The red model curve and, over it, the grey overlay of its lifetimes.
#include "lifetime/LifeTime.h"
#include "platform/Canvas.h"
#include "platform/Float.h"
#include "platform/Rounding.h"
#include "plot/Overlays.h"
#include "plot/Plot.h"

void DrawModel(Canvas& canvas, const PlotFrame& f, LifeTimeKind kind, double tau) {
  // The steps of the model depend on tau only: made once for all columns
  // and the bars of the overlay.
  const LifeTimeSteps steps = StepsOf(kind, tau);
  canvas.MoveTo(f.left, f.bottom);
  canvas.SetPenColor(clRed);
  for (int px = f.left; px <= f.right; ++px) {
    const double x = CheckedDivide(px - f.left, f.right - f.left, "the term of a column of a plot 0 pixels wide");
    const double F = ModelValue(steps, x);
    canvas.LineTo(px, f.bottom + RoundHalfEven((f.top - f.bottom) * F));
  }

  canvas.SetPenColor(clGrey);
  if (kind == Single) {
    DrawSingleOverlay(canvas, f, tau);
  } else {
    DrawSpreadOverlay(canvas, f, steps);
  }
}
