// The one instance of the shared state, and the plot frame of an image size.
#include "state/AppState.h"

TAppState AppState;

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
