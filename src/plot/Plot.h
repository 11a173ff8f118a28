#pragma once
// The plot: frame and axes, data markers, the model curve with its overlay of
// lifetimes, and the likelihood shading. Every routine draws on the canvas of
// the plot image AppState.image with the geometry AppState.frame; pixel
// coordinates are computed in double precision and rounded half to even.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/Rounding.h"
#include "termdata/Points.h"

// The size of the plot image in pixels, the window's and termfit's alike.
inline constexpr int plotImageWidth = 393;
inline constexpr int plotImageHeight = 505;

// The start-up of the plot on the state a StateScope of StateUse::Draw has
// installed, in this order: the current width and height of AppState.image
// copied into the frame; AppState.shade given that height, then that width;
// the frame made with MakePlotFrame; and AppState.points set to what
// `readDataSet` gives. Errors of `readDataSet` pass to the caller, with the
// state filled up to that step.
void StartPlot(const std::function<punten()>& readDataSet);

// The title of the rate axis, "Interest Rate", written downwards one
// character per line.
extern const std::string rateAxisTitle;

// The share by which green and blue fall at the highest likelihood score.
inline constexpr double shadeFactor = 0.5;

// Paints the whole plot image white and leaves the brush white, so that the
// texts drawn afterwards stand in white boxes.
void ClearPlot();

// Draws the frame of the plot rectangle in black, the seven ticks of the term
// axis with their labels "0" ... "360" in the canvas's current font size, the
// five ticks of the top side, and at 12 points the titles "Term in Months"
// and, downwards, rateAxisTitle. Sets the pen and font colour to black and
// leaves the font size as it found it; the labels stand in boxes of the
// current brush colour.
void DrawAxes();

// One blue triangle for the point (x, y) in plot units: the apex `size` above
// it in rate units, the base size / 2 below it, the half base size scaled by
// the image's ratio of height to width times sqrt(3) / 2. Throws
// DivisionByZero for a frame whose image width is 0.
void DrawTriangle(double x, double y, double size);

// A triangle of size 0.01 for each valid element 1 .. size - 1 of
// AppState.points. False, drawing nothing, only when the set has no elements.
bool DrawPoints();

// Sets AppState.kind := selectedKind (the radio group's index, -1 for none)
// and AppState.mtbf := mtbfPercent / 100.0 before drawing; then the red model
// curve, one vertex per column from left to right, and the grey overlay of
// the kind: the tangent, level and term lines of Single, the bars of the
// sub-lifetimes of Uniform, Linear and QuarterCircle, nothing for the others.
// Throws InvalidOperation for a plot zero pixels wide and for the
// QuarterCircle overlay with an MTBF of 0.
void DrawModel(int selectedKind, int mtbfPercent);

// The shading colour of the score v: (255, s, s) with
// s = R((1 - shadeFactor * v) * 255), v clamped to 0 .. 1 (NaN counts as 0).
// Inline: the shading calls it for every pixel.
inline Color ShadeColor(double v) {
  if (!(v >= 0)) v = 0;
  if (v > 1) v = 1;
  const auto s = static_cast<std::uint8_t>(RoundHalfEven((1 - shadeFactor * v) * 255));
  return Color{255, s, s};
}

// The shading into *AppState.shade, made the picture of AppState.image, then
// UpdateWindow(). Writes every pixel of the plot rectangle, its edges
// included, with ShadeColor of the likelihood of the term and rate the pixel
// stands for, and nothing outside it; reads AppState.kind, mtbf and precision
// as they stand. modelPerColumn: evaluate LifeTimeModel once per column (the
// default; identical pixels) instead of once per pixel (kept for the
// benchmark's comparison; one loop serves both). Throws DivisionByZero for a
// plot rectangle zero pixels wide or high.
void DrawShading(bool modelPerColumn = true);

// The redraw sequence: ClearPlot; if DrawPoints: DrawAxes,
// DrawModel(selectedKind, mtbfPercent) and true; else false (a plain white
// image).
bool RedrawPlot(int selectedKind, int mtbfPercent);

// The drawing of "Best Fit": DrawShading when bleeding, else ClearPlot; then
// as RedrawPlot after its ClearPlot: DrawPoints, and when true DrawAxes and
// DrawModel.
void DrawFitPlot(bool bleeding, int selectedKind, int mtbfPercent);
