// The red model curve and, over it, the grey overlay of its lifetimes.
#include "model/LifeTime.h"
#include "platform/Canvas.h"
#include "platform/Float.h"
#include "platform/Image.h"
#include "platform/Rounding.h"
#include "plot/Overlays.h"
#include "plot/Plot.h"
#include "state/AppState.h"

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
