// Clearing the plot, and its frame, ticks, labels and axis titles.
#include <string>

#include "platform/Canvas.h"
#include "plot/Plot.h"

const std::string rateAxisTitle = "Interest Rate";

namespace {

const char* const termAxisTitle = "Term in Months";
constexpr int titleFontSize = 12;
constexpr int tickLength = 5;

}  // namespace

void ClearPlot(Canvas& canvas, const PlotFrame& f) {
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, f.imageWidth, f.imageHeight);
}

void DrawAxes(Canvas& canvas, const PlotFrame& f) {
  canvas.SetPenColor(clBlack);
  canvas.SetFontColor(clBlack);

  // The term axis with its ticks pointing up and its labels below.
  canvas.MoveTo(f.left, f.bottom);
  canvas.LineTo(f.right, f.bottom);
  const int step = (f.right - f.left) / 6;
  for (int i = 0; i <= 6; ++i) {
    const int x = f.left + i * step;
    canvas.MoveTo(x, f.bottom);
    canvas.LineTo(x, f.bottom - tickLength);
    canvas.MoveTo(x - 7, f.bottom + 5);
    canvas.TextOut(canvas.PenPos().x, canvas.PenPos().y, std::to_string(i * 60));
  }

  // The term title, under the "120" label.
  canvas.MoveTo(f.left + 2 * step - 7, f.bottom + 20);
  const int labelFontSize = canvas.FontSize();
  canvas.SetFontSize(titleFontSize);
  canvas.TextOut(canvas.PenPos().x, canvas.PenPos().y, termAxisTitle);
  canvas.SetFontSize(labelFontSize);

  // The left, top and right sides; the top ticks point down, none at the corners.
  canvas.MoveTo(f.left, f.bottom);
  canvas.LineTo(f.left, f.top);
  canvas.MoveTo(f.left, f.top);
  canvas.LineTo(f.right, f.top);
  for (int i = 1; i <= 5; ++i) {
    canvas.MoveTo(f.left + i * step, f.top);
    canvas.LineTo(f.left + i * step, f.top + tickLength);
  }
  canvas.MoveTo(f.right, f.top);
  canvas.LineTo(f.right, f.bottom);

  // The rate title reads downwards, one character per line, 18 pixels apart.
  canvas.SetFontSize(titleFontSize);
  for (std::size_t k = 1; k <= rateAxisTitle.size(); ++k) {
    canvas.MoveTo(f.left - 20, f.top + 50 + 18 * static_cast<int>(k));
    canvas.TextOut(canvas.PenPos().x, canvas.PenPos().y, rateAxisTitle.substr(k - 1, 1));
  }
  canvas.SetFontSize(labelFontSize);
}
