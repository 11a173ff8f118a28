// The two drawing sequences that put the whole plot together: the redraw,
// and the drawing of "Best Fit" over the shading or a clear image.
#include "plot/Plot.h"

namespace {

// The markers, and when there are points the frame and the model over them.
bool DrawPointsAxesAndModel(int selectedKind, int mtbfPercent) {
  if (!DrawPoints()) return false;
  DrawAxes();
  DrawModel(selectedKind, mtbfPercent);
  return true;
}

}  // namespace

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
