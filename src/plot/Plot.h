#pragma once
// The plot: frame and axes, data markers, the model curve with its overlay of
// lifetimes, and the likelihood shading. Every routine draws what it is
// given on the canvas, image or bitmap it is given, with the geometry of the
// frame it is given; pixel coordinates are computed in double precision and
// rounded half to even.
#include <cstdint>
#include <optional>
#include <string>

#include "lifetime/LifeTime.h"
#include "platform/Color.h"
#include "platform/Rounding.h"
#include "termdata/Points.h"

class Bitmap;
class Canvas;
class DrawingSurface;

// The size of the plot image in pixels, the window's and termfit's alike.
inline constexpr int plotImageWidth = 393;
inline constexpr int plotImageHeight = 505;

// Pixel geometry of the plot, image coordinates with y growing downwards.
struct PlotFrame {
  int imageWidth = 0;
  int imageHeight = 0;
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const PlotFrame&, const PlotFrame&) = default;
};

// The frame of an image of `width` x `height` pixels: left 43, top 25,
// bottom height - 67, and right pulled left from width - 9 until the plot
// width is a multiple of 6 (379 for a 393-pixel image).
PlotFrame MakePlotFrame(int width, int height);

// The start-up of the plot, the window's and termfit's: gives `shade` the
// current height, then the current width of `image`, and returns the frame
// of that size (MakePlotFrame).
PlotFrame StartPlot(const DrawingSurface& image, Bitmap& shade);

// The title of the rate axis, "Interest Rate", written downwards one
// character per line.
extern const std::string rateAxisTitle;

// The share by which green and blue fall at the highest likelihood score.
inline constexpr double shadeFactor = 0.5;

// Paints the whole image of the frame white on `canvas` and leaves the brush
// white, so that the texts drawn afterwards stand in white boxes.
void ClearPlot(Canvas& canvas, const PlotFrame& f);

// Draws the frame of the plot rectangle in black, the seven ticks of the term
// axis with their labels "0" ... "360" in the canvas's current font size, the
// five ticks of the top side, and at 12 points the titles "Term in Months"
// and, downwards, rateAxisTitle. Sets the pen and font colour to black and
// leaves the font size as it found it; the labels stand in boxes of the
// current brush colour.
void DrawAxes(Canvas& canvas, const PlotFrame& f);

// One blue triangle for the point (x, y) in plot units: the apex `size` above
// it in rate units, the base size / 2 below it, the half base size scaled by
// the image's ratio of height to width times sqrt(3) / 2. Throws
// DivisionByZero for a frame whose image width is 0.
void DrawTriangle(Canvas& canvas, const PlotFrame& f, double x, double y, double size);

// A triangle of size 0.01 for each valid element 1 .. size - 1 of `points`.
// False, drawing nothing, only when the set has no elements.
bool DrawPoints(Canvas& canvas, const PlotFrame& f, const DataPoints& points);

// The red model curve of `kind` (the radio group's index, -1 for none) at
// `tau`, one vertex per column from left to right, and the grey overlay of
// the kind: the tangent, level and term lines of Single, the bars of the
// sub-lifetimes of Uniform, Linear and QuarterCircle, nothing for the others.
// Throws InvalidOperation for a plot zero pixels wide and for the
// QuarterCircle overlay with a tau of 0.
void DrawModel(Canvas& canvas, const PlotFrame& f, LifeTimeKind kind, double tau);

// The shading colour of the score v: (255, s, s) with
// s = R((1 - shadeFactor * v) * 255), v clamped to 0 .. 1 (NaN counts as 0).
// Inline: the shading calls it for every pixel.
inline Color ShadeColor(double v) {
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  const auto s = static_cast<std::uint8_t>(RoundHalfEven((1 - shadeFactor * v) * 255));
  return Color{255, s, s};
}

// What the shading scores each pixel against: the model of `kind` at `tau`,
// with the sharpness `precision` (Likelihood).
struct ShadingModel {
  LifeTimeKind kind = Calibrate;
  double tau = 0;
  double precision = 0;
};

// The shading into `shade`, made the picture of `image`, then
// UpdateWindow(). Writes every pixel of the plot rectangle of `f`, its edges
// included, with ShadeColor of the likelihood under `model` of the term and
// rate the pixel stands for, and nothing outside it. modelPerColumn:
// evaluate LifeTimeModel once per column (the default; identical pixels)
// instead of once per pixel (kept for the benchmark's comparison; one loop
// serves both). Throws DivisionByZero for a plot rectangle zero pixels wide
// or high.
void DrawShading(Bitmap& shade, DrawingSurface& image, const PlotFrame& f, const ShadingModel& model,
                 bool modelPerColumn = true);

// The redraw sequence on `image`: ClearPlot; if DrawPoints of `points`:
// DrawAxes, DrawModel(kind, tau) and true; else false (a plain white image).
bool RedrawPlot(DrawingSurface& image, const PlotFrame& f, const DataPoints& points, LifeTimeKind kind, double tau);

// The drawing of "Best Fit": DrawShading into `shade` with `bleeding` when
// it is given, else ClearPlot; then as RedrawPlot after its ClearPlot:
// DrawPoints, and when true DrawAxes and DrawModel(kind, tau).
void DrawFitPlot(DrawingSurface& image, Bitmap& shade, const PlotFrame& f, const DataPoints& points,
                 const std::optional<ShadingModel>& bleeding, LifeTimeKind kind, double tau);
