#pragma once
// A chart as termfit's `chart` and `curves` draw it: the title, the legend,
// a value axis with its title, an axis of days or of numbers, and lines,
// bands and markers of series, laid out for the picture's size (fonts, line
// widths and markers scale with it; the title and the legend wrap and
// shrink, never cut) and painted with Qt's painter on any paint device (an
// image, an SVG generator, a PDF writer) in the same coordinates.
//
// Coordinates are pixels of the picture, the origin at its top-left; the
// frame of the plot area runs through the centres of the pixels `left` to
// `right` and `top` to `bottom` (a pixel's centre at its index + 0.5).
#include <QColor>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "AxisTicks.h"
#include "platform/Palette.h"

// The marker drawn at each point of a series.
enum class Marker { none, circle, square, triangle, diamond, downTriangle, cross };

// The pattern of a series' line (and of its sample in the legend).
enum class Dash { solid, dashed, dotted, dashDotted };

inline constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

// The lowest and the highest of the finite values taken; infinities, the
// lowest above the highest, before any.
struct ValueBounds {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -std::numeric_limits<double>::infinity();
  // Widens the bounds to hold `value` when it is finite.
  void Take(double value) {
    if (!std::isfinite(value)) return;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
};

// One point of a series in axis units: x a day number (time axis) or a value,
// y the value; a NaN y breaks the line. `low` and `high` are the range of
// its band; `ring` draws a ring round it. `across` is half the width in x
// units that the point stands for (a period's days): a point with a range
// alone between breaks draws its band that wide.
struct ChartPoint {
  double x = 0;
  double y = 0;
  double low = noValue;
  double high = noValue;
  bool ring = false;
  double across = 0;
};

// One series: its name in the legend ("" for none), its colour, its marker
// at each point, whether its points are joined in their order (a point alone
// between two breaks is then a dot) and whether each point's range is drawn
// as a light band behind the line.
struct ChartSeries {
  std::string name;
  QRgb colour = 0;
  Dash dash = Dash::solid;
  Marker marker = Marker::none;
  bool line = true;
  bool band = false;
  bool legendLine = false;  // the legend shows a line though the points are not joined (their curve is drawn apart)
  bool smooth = false;      // the line runs through the points' exact places (ExactAt), for a finely sampled curve
  std::vector<ChartPoint> points;
};

// A heat map over the plot area: a value for each column (an x, such as a
// day) and row (such as a term), its colour from SurfaceColour over the
// colour bar's range, a cell without a value left blank. Each column spans
// to the middles between its neighbours' x (the first and the last as far on
// their outer side); the rows stand one a unit of the value axis (row j at
// j), named by `rowNames` at their ticks.
struct ChartSurface {
  std::vector<double> columns;        // their x, ascending
  std::vector<std::string> rowNames;  // one per row, from the bottom up
  std::vector<double> values;         // columns.size() * rowNames.size(), column by column; NaN blank
  std::string barTitle;               // the colour bar's name and unit
  // Values on either side of 0, such as errors: the colour bar from -m to m
  // (m the largest size of a value), its colours from DivergingColour, and a
  // cell without a value grey rather than blank.
  bool diverging = false;
};

// A span of the x axis shaded from the top of the plot area to its bottom,
// behind the grid and the data: from `from` to `to` in axis units (on a
// time axis a day's shade reaches half a day either side of it).
struct ChartShade {
  double from = 0;
  double to = 0;
};

// What a chart shows.
struct ChartSpec {
  std::string title;
  std::string valueTitle;  // the value axis's name and unit, over the plot area
  std::string xTitle;      // under the x axis
  bool timeAxis = true;    // x counts days (time ticks); else numbers
  double xFirst = 0;       // the x axis's range: whole day numbers on a time axis
  double xLast = 1;
  bool fixedValues = false;  // the value axis runs exactly from `lowest` to `highest`;
  double lowest = 0;         // else it holds every point (and its band) and 0 with `zeroLine`
  double highest = 1;
  bool zeroLine = false;  // a darker line at the value 0
  std::vector<ChartSeries> series;
  std::string ringLegend;          // when a point has a ring: the legend's text for it
  ChartSurface surface;            // drawn under the series when it has columns
  std::vector<ChartShade> shades;  // in shadeColour
  std::string shadeLegend;         // when there are shades: the legend's text for them
  // A short text centred in the plot area, such as why it holds no line ("" for none).
  std::string note;
  // The value axis has ticks, labels and grid lines; false where the values
  // would be made up (a chart without any), leaving the axis bare.
  bool valueTicks = true;
};

// The colour of a chart's shades: a light tint of the palette's vermillion,
// under which lines of every palette colour stay clear.
inline constexpr QRgb shadeColour = 0xFFF6D5C8;

// The sizes of a chart's parts for its picture size: `scale` is 1 at
// 1200 x 600 and grows with the square root of the area (but at most with
// the shorter side over 400).
struct ChartStyle {
  double scale = 1;
  int textPixels = 13;   // labels and legend
  int titlePixels = 17;  // the title, before it shrinks to fit
  double lineWidth = 1.6;
  double thinWidth = 1;  // grid and frame
  double markerRadius = 3;
  double pad = 8;
  double tickLength = 5;
};

// The style of a picture of `width` x `height` pixels.
ChartStyle StyleOfSize(int width, int height);

// The margin in pixels inside the frame of a chart of lines in `style`: the
// axes' ends stand that far within it, so that no marker nor ring of a point
// at an end reaches the frame.
int AxisInset(const ChartStyle& style);

// A text placed in the picture: `box` its extent (its top the line's top,
// the baseline at top + ascent), in the font size `pixels`.
struct PlacedText {
  std::string text;
  QRectF box;
  int pixels = 0;
  bool bold = false;
};

// One entry of the legend: the sample of the series `series` (or of the
// ring, for series == the count of series, or of the shades, for one more)
// centred at `sample`, and its text.
struct LegendEntry {
  std::size_t series = 0;
  QPointF sample;
  PlacedText text;
};

// Where every part of a chart goes.
struct ChartLayout {
  int width = 0;
  int height = 0;
  ChartStyle style;
  std::vector<PlacedText> title;
  std::vector<LegendEntry> legend;
  double legendSampleWidth = 0;
  double legendBeside = 0;  // the width the legend takes right of the plot area (0: it stands above it)
  std::vector<PlacedText> valueTitle;
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int inset = 0;  // the margin in pixels inside the frame: the axes' ends stand that far within it
  ValueAxis values;
  std::vector<PlacedText> valueLabels;  // one per tick of `values`
  TimeTicks timeTicks;                  // the x ticks of a time axis
  ValueAxis xValues;                    // the x ticks of a number axis
  std::vector<PlacedText> xLabels;      // one per x tick
  std::vector<double> xTicks;           // their columns (pixel centres)
  std::vector<PlacedText> xTitle;
  std::vector<PlacedText> note;  // its lines centred in the plot area
  // The colour bar of a surface: its box, its axis, its labels right of it
  // and its title over it.
  QRectF bar;
  ValueAxis barValues;
  std::vector<PlacedText> barLabels;
  std::vector<PlacedText> barTitle;

  // The centre of the pixel of the point (x, y) in axis units: column
  // left + inset + R(share of x along the axis * (right - left - 2 inset)),
  // row bottom - inset - R(share of y along the value axis * (bottom - top
  // - 2 inset)).
  QPointF At(double x, double y) const;
  // The place of (x, y) as At gives it, but not rounded to a pixel's centre.
  QPointF ExactAt(double x, double y) const;
  double xFirst = 0;
  double xLast = 1;
  bool timeAxis = true;

 private:
  // The shares of the x and the value axis at which (x, y) stands.
  QPointF Shares(double x, double y) const;
};

// The layout of `chart` in a picture of `width` x `height` pixels, the text
// measured in the plot face (PlotFontFamily) at whole pixel sizes.
ChartLayout LayOutChart(const ChartSpec& chart, int width, int height);
// The same in `style` rather than that of its size: for a chart that is a
// part of a larger picture, in the picture's text sizes and line widths.
ChartLayout LayOutChart(const ChartSpec& chart, int width, int height, const ChartStyle& style);

// Paints `chart` laid out as `layout` on `painter`, background included:
// white, the shades, the grid at the ticks, the zero line, the bands, the lines, the
// markers and rings, the frame with its ticks, the labels, the titles, the
// note on white and the legend, in that order; antialiased.
void PaintChart(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout);

// The colour of `entry` of the palette (Palette.h), in the order
// SeriesColour hands them out.
QRgb PaletteColour(Palette entry);

// The colour and the marker of the i-th series: the seven colours of the
// palette in its order and six markers, so that no two of the first 42
// share both.
QRgb SeriesColour(std::size_t i);
Marker SeriesMarker(std::size_t i);
// The line pattern of the i-th series: solid for the first seven (one round
// of the palette), then dashed, dotted and dash-dotted, so that series of one
// colour differ in their lines too.
Dash SeriesDash(std::size_t i);

// The colour of a surface's value at `share` (0 to 1, clamped) of the colour
// bar's range: the perceptually uniform viridis map from dark violet through
// blue and green to yellow, interpolated linearly between eleven stops.
QRgb SurfaceColour(double share);

// The colour of a diverging surface's value at `share` (0 to 1, clamped) of
// its colour bar's range: blue below the middle, near white at it (the
// value 0), red above, interpolated linearly between the eleven stops of
// the red-blue map of ColorBrewer, as even in lightness on either side.
QRgb DivergingColour(double share);

// The colour of a cell without a value on a diverging surface.
inline constexpr QRgb divergingBlank = 0xFFBDBDBD;

// Paints the sample of `series` that its legend entry shows, centred at
// `centre`: a line `width` long and `lineWidth` wide in the series' colour
// and dash (when the series has a line, or no marker), and its marker of
// radius `markerRadius`. For the legend, and for a list of the series
// elsewhere.
void PaintSeriesSample(QPainter& painter, const ChartSeries& series, QPointF centre, double width, double lineWidth,
                       double markerRadius);
