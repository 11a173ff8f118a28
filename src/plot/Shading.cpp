// The likelihood shading of the plot rectangle.
#include <cstdint>
#include <vector>

#include "lifetime/Fit.h"
#include "lifetime/LifeTime.h"
#include "platform/Bitmap.h"
#include "platform/Float.h"
#include "platform/Rounding.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "plot/Plot.h"

void DrawShading(Bitmap& shade, DrawingSurface& image, const PlotFrame& f, const ShadingModel& m, bool modelPerColumn) {
  const double ix = CheckedDivide(1, f.right - f.left, "the shading of a plot 0 pixels wide");
  const double iy = CheckedDivide(1, f.bottom - f.top, "the shading of a plot 0 pixels high");

  // The model value depends only on the column: once per column it gives the
  // same numbers as once per pixel at a thirtieth of the exponentials.
  std::vector<double> model;
  if (modelPerColumn) {
    for (int i = f.left; i <= f.right; ++i) model.push_back(LifeTimeModel(m.kind, m.tau, (i - f.left) * ix));
  }

  // Each row is coloured into `row`, then written into the bitmap at once.
  Canvas& canvas = shade.GetCanvas();
  std::vector<Color> row(static_cast<std::size_t>(f.right >= f.left ? f.right - f.left + 1 : 0));
  for (int e = f.top; e <= f.bottom; ++e) {
    const double y = (f.bottom - e) * iy;
    for (int i = f.left; i <= f.right; ++i) {
      const auto column = static_cast<std::size_t>(i - f.left);
      const double x = (i - f.left) * ix;
      const double v = modelPerColumn ? LikelihoodOf(model[column], x, y, m.precision)
                                      : Likelihood(m.kind, m.tau, m.precision, x, y);
      row[column] = ShadeColor(v);
    }
    canvas.SetPixelRow(f.left, e, row.data(), static_cast<int>(row.size()));
  }

  image.SetPicture(shade);
  UpdateWindow();
}
