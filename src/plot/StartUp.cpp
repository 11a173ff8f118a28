// The start-up of the plot: the frame and the shade bitmap of the plot
// image, for the window and for termfit alike.
#include "platform/Bitmap.h"
#include "platform/Surface.h"
#include "plot/Plot.h"

PlotFrame MakePlotFrame(int width, int height) {
  PlotFrame f;
  f.imageWidth = width;
  f.imageHeight = height;
  f.left = 43;
  f.right = width - 9;
  f.right = (f.right - f.left) / 6 * 6 + f.left;
  f.top = 25;
  f.bottom = height - 67;
  return f;
}

PlotFrame StartPlot(const DrawingSurface& image, Bitmap& shade) {
  const int width = image.Width();
  const int height = image.Height();
  shade.SetHeight(height);
  shade.SetWidth(width);
  return MakePlotFrame(width, height);
}
