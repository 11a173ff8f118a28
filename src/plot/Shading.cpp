// The likelihood shading of the plot rectangle.
#include <cstdint>
#include <vector>

#include "app/AppState.h"
#include "model/Fit.h"
#include "model/LifeTime.h"
#include "platform/Bitmap.h"
#include "platform/Float.h"
#include "platform/Image.h"
#include "platform/Rounding.h"
#include "platform/Window.h"
#include "plot/Plot.h"

Color ShadeColor(double v) {
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  const auto s = static_cast<std::uint8_t>(RoundHalfEven((1 - shadeFactor * v) * 255));
  return Color{255, s, s};
}

void DrawShading(bool modelPerColumn) {
  const PlotFrame& f = AppState.frame;
  const double ix = CheckedDivide(1, f.right - f.left, "the shading of a plot 0 pixels wide");
  const double iy = CheckedDivide(1, f.bottom - f.top, "the shading of a plot 0 pixels high");

  // The model value depends only on the column: once per column it gives the
  // same numbers as once per pixel at a thirtieth of the exponentials.
  std::vector<double> model;
  if (modelPerColumn) {
    for (int i = f.left; i <= f.right; ++i) model.push_back(LifeTimeModel((i - f.left) * ix));
  }

  Canvas& canvas = AppState.shade->GetCanvas();
  for (int e = f.top; e <= f.bottom; ++e) {
    const double y = (f.bottom - e) * iy;
    for (int i = f.left; i <= f.right; ++i) {
      const double x = (i - f.left) * ix;
      const double v = modelPerColumn ? LikelihoodOf(model[i - f.left], x, y) : Likelihood(x, y);
      canvas.SetPixel(i, e, ShadeColor(v));
    }
  }

  AppState.image->SetPicture(*AppState.shade);
  UpdateWindow();
}
