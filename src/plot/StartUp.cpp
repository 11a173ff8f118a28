// The start-up of the plot: the shared state that the drawing routines need,
// filled for the window and for termfit alike.
#include "platform/Bitmap.h"
#include "platform/Image.h"
#include "plot/Plot.h"
#include "state/AppState.h"

void StartPlot(Datering& dates, TImage& image, Bitmap& shade, const std::function<punten()>& readDataSet) {
  AppState.enabled.fill(true);
  AppState.dates = &dates;
  AppState.image = &image;
  AppState.frame.imageWidth = image.width();
  AppState.frame.imageHeight = image.height();
  AppState.shade = &shade;
  AppState.shade->SetHeight(AppState.frame.imageHeight);
  AppState.shade->SetWidth(AppState.frame.imageWidth);
  AppState.frame = MakePlotFrame(AppState.frame.imageWidth, AppState.frame.imageHeight);
  AppState.points = readDataSet();
}
