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
