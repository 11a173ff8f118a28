// The two drawing sequences that put the whole plot together: the redraw,
// and the drawing of "Best Fit" over the shading or a clear image.
#include "platform/Surface.h"
#include "plot/Plot.h"

namespace {

// The markers, and when there are points the frame and the model over them.
bool DrawPointsAxesAndModel(Canvas& canvas, const PlotFrame& f, const DataPoints& points, LifeTimeKind kind,
                            double tau) {
  if (!DrawPoints(canvas, f, points)) return false;
  DrawAxes(canvas, f);
  DrawModel(canvas, f, kind, tau);
  return true;
}

}  // namespace

bool RedrawPlot(DrawingSurface& image, const PlotFrame& f, const DataPoints& points, LifeTimeKind kind, double tau) {
  Canvas& canvas = image.GetCanvas();
  ClearPlot(canvas, f);
  return DrawPointsAxesAndModel(canvas, f, points, kind, tau);
}

void DrawFitPlot(DrawingSurface& image, Bitmap& shade, const PlotFrame& f, const DataPoints& points,
                 const std::optional<ShadingModel>& bleeding, LifeTimeKind kind, double tau) {
  if (bleeding) {
    DrawShading(shade, image, f, *bleeding);
  } else {
    ClearPlot(image.GetCanvas(), f);
  }
  DrawPointsAxesAndModel(image.GetCanvas(), f, points, kind, tau);
}
