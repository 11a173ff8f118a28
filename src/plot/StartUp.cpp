// The start-up of the plot: the frame and the shade bitmap of the plot image
// and the first data set, for the window and for termfit alike.
#include "platform/Bitmap.h"
#include "platform/Image.h"
#include "plot/Plot.h"
#include "state/AppState.h"

void StartPlot(const std::function<punten()>& readDataSet) {
  AppState.frame.imageWidth = AppState.image->width();
  AppState.frame.imageHeight = AppState.image->height();
  AppState.shade->SetHeight(AppState.frame.imageHeight);
  AppState.shade->SetWidth(AppState.frame.imageWidth);
  AppState.frame = MakePlotFrame(AppState.frame.imageWidth, AppState.frame.imageHeight);
  AppState.points = readDataSet();
}
