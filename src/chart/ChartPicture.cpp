// The layout and the painting of termfit's charts.
#include "ChartPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Quoted.h"
#include "platform/Rounding.h"
#include "platform/Window.h"

namespace {

constexpr int smallestTextPixels = 9;
constexpr int smallestShrunkPixels = 6;
constexpr QRgb gridColour = 0xDDDDDD;
constexpr QRgb zeroColour = 0x808080;
// The colours of Palette, in its order.
constexpr std::array<QRgb, 7> paletteColours = {0x0072B2, 0xE69F00, 0x009E73, 0xD55E00, 0xCC79A7, 0x56B4E9, 0x000000};

// The plot face at `pixels` pixels.
QFont FontOf(int pixels, bool bold) {
  QFont font(PlotFontFamily());
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Metrics measured on an image, the same for every paint device.
QFontMetricsF MetricsOf(int pixels, bool bold = false) {
  static QImage device(1, 1, QImage::Format_RGB32);
  return QFontMetricsF(FontOf(pixels, bold), &device);
}

double WidthOf(const std::string& text, int pixels, bool bold = false) {
  return MetricsOf(pixels, bold).horizontalAdvance(QString::fromStdString(text));
}

// `text` broken at blanks into lines of at most `width` pixels (a word wider
// than that stands alone on its line).
std::vector<std::string> Wrapped(const std::string& text, double width, int pixels, bool bold) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && WidthOf(longer, pixels, bold) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    start = end + 1;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// `text` wrapped into the width `width` from the top `top` at the left
// `left`, at `pixels` or smaller until it takes at most `mostLines` lines
// and every line fits (or the smallest size is reached).
std::vector<PlacedText> FittedText(const std::string& text, double left, double top, double width, int pixels,
                                   bool bold, std::size_t mostLines) {
  std::vector<std::string> lines;
  const std::string shown = Printable(text);
  for (;; --pixels) {
    lines = Wrapped(shown, width, pixels, bold);
    const bool fits = std::all_of(lines.begin(), lines.end(),
                                  [&](const std::string& line) { return WidthOf(line, pixels, bold) <= width; });
    if ((fits && lines.size() <= mostLines) || pixels <= smallestShrunkPixels) break;
  }
  std::vector<PlacedText> placed;
  const double height = MetricsOf(pixels, bold).height();
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    placed.push_back({line, QRectF(left, top, WidthOf(line, pixels, bold), height), pixels, bold});
    top += height;
  }
  return placed;
}

// The bottom of the lowest of `texts`, or `otherwise` without any.
double BottomOf(const std::vector<PlacedText>& texts, double otherwise) {
  return texts.empty() ? otherwise : texts.back().box.bottom();
}

// The legend's entries in rows from `top`, in the width `width` from `left`,
// at `pixels` or smaller until it takes at most `mostHeight` pixels.
std::vector<LegendEntry> LaidOutLegend(const ChartSpec& chart, bool anyRing, double left, double top, double width,
                                       int pixels, double mostHeight, double& sampleWidth) {
  std::vector<std::pair<std::size_t, std::string>> items;
  for (std::size_t i = 0; i < chart.series.size(); ++i)
    if (!chart.series[i].name.empty()) items.push_back({i, Printable(chart.series[i].name)});
  if (anyRing && !chart.ringLegend.empty()) items.push_back({chart.series.size(), Printable(chart.ringLegend)});
  std::vector<LegendEntry> entries;
  for (;; --pixels) {
    entries.clear();
    const QFontMetricsF metrics = MetricsOf(pixels);
    sampleWidth = std::round(1.6 * pixels);
    const double space = std::round(0.4 * pixels);
    const double between = std::round(1.2 * pixels);
    double x = left;
    double y = top;
    for (const auto& [series, name] : items) {
      const double textWidth = WidthOf(name, pixels);
      const double entryWidth = sampleWidth + space + textWidth;
      if (x > left && x + entryWidth > left + width) {
        x = left;
        y += metrics.height();
      }
      LegendEntry entry;
      entry.series = series;
      entry.sample = QPointF(x + sampleWidth / 2, y + metrics.height() / 2);
      entry.text = {name, QRectF(x + sampleWidth + space, y, textWidth, metrics.height()), pixels, false};
      entries.push_back(entry);
      x += entryWidth + between;
    }
    const bool fits = std::all_of(entries.begin(), entries.end(),
                                  [&](const LegendEntry& e) { return e.text.box.right() <= left + width + 0.5; });
    if (entries.empty() || (fits && y + metrics.height() - top <= mostHeight) || pixels <= smallestShrunkPixels) break;
  }
  return entries;
}

// The range of values the points of `chart` need.
std::pair<double, double> ValueRangeOf(const ChartSpec& chart) {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  const auto take = [&](double v) {
    if (!std::isfinite(v)) return;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  };
  for (const ChartSeries& series : chart.series)
    for (const ChartPoint& point : series.points) {
      take(point.y);
      if (series.band) {
        take(point.low);
        take(point.high);
      }
    }
  if (chart.zeroLine) take(0);
  return {lowest, highest};
}

void SetPen(QPainter& painter, QRgb colour, double width) {
  painter.setPen(QPen(QColor(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
}

void DrawText(QPainter& painter, const PlacedText& text) {
  if (text.text.empty()) return;
  painter.setFont(FontOf(text.pixels, text.bold));
  const double ascent = MetricsOf(text.pixels, text.bold).ascent();
  painter.drawText(QPointF(text.box.left(), text.box.top() + ascent), QString::fromStdString(text.text));
}

void DrawMarker(QPainter& painter, Marker marker, QPointF at, double r, QRgb colour) {
  if (marker == Marker::none) return;
  painter.setPen(QPen(QColor(colour), std::max(1.0, r / 3)));
  painter.setBrush(QColor(colour));
  const double x = at.x();
  const double y = at.y();
  switch (marker) {
    case Marker::circle:
      painter.drawEllipse(at, r, r);
      break;
    case Marker::square:
      painter.drawRect(QRectF(x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7));
      break;
    case Marker::triangle:
      painter.drawPolygon(
          QPolygonF({QPointF(x, y - r * 1.15), QPointF(x - r, y + r * 0.75), QPointF(x + r, y + r * 0.75)}));
      break;
    case Marker::downTriangle:
      painter.drawPolygon(
          QPolygonF({QPointF(x, y + r * 1.15), QPointF(x - r, y - r * 0.75), QPointF(x + r, y - r * 0.75)}));
      break;
    case Marker::diamond:
      painter.drawPolygon(
          QPolygonF({QPointF(x, y - r * 1.2), QPointF(x + r, y), QPointF(x, y + r * 1.2), QPointF(x - r, y)}));
      break;
    case Marker::cross:
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(QColor(colour), std::max(1.0, r / 2)));
      painter.drawLine(QPointF(x - r, y - r), QPointF(x + r, y + r));
      painter.drawLine(QPointF(x - r, y + r), QPointF(x + r, y - r));
      break;
    case Marker::none:
      break;
  }
  painter.setBrush(Qt::NoBrush);
}

// The band of each run of points with a range: their highs left to right,
// then their lows back.
void DrawBand(QPainter& painter, const ChartLayout& layout, const ChartSeries& series) {
  QColor fill(series.colour);
  fill.setAlphaF(0.18f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  std::vector<const ChartPoint*> run;
  const auto flush = [&] {
    if (run.size() >= 2) {
      QPolygonF band;
      for (const ChartPoint* p : run) band << layout.At(p->x, p->high);
      for (auto p = run.rbegin(); p != run.rend(); ++p) band << layout.At((*p)->x, (*p)->low);
      painter.drawPolygon(band);
    }
    run.clear();
  };
  for (const ChartPoint& point : series.points) {
    if (std::isfinite(point.low) && std::isfinite(point.high) && std::isfinite(point.y))
      run.push_back(&point);
    else
      flush();
  }
  flush();
  painter.setBrush(Qt::NoBrush);
}

// The line of a series: a segment between each two neighbours that are both
// values (segment by segment: one long polyline of a zigzag of thousands of
// days makes the stroker build a path that takes seconds to fill), a dot for
// a point alone between breaks.
void DrawLine(QPainter& painter, const ChartLayout& layout, const ChartSeries& series) {
  const double width = layout.style.lineWidth;
  QVector<QLineF> segments;
  std::vector<QPointF> dots;
  const std::vector<ChartPoint>& points = series.points;
  QPointF previous;  // the place of the point before, when it is a value
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].y)) continue;
    const ChartPoint& p = points[i];
    const QPointF place = series.smooth ? layout.ExactAt(p.x, p.y) : layout.At(p.x, p.y);
    const bool before = i > 0 && std::isfinite(points[i - 1].y);
    const bool after = i + 1 < points.size() && std::isfinite(points[i + 1].y);
    if (before) segments.push_back(QLineF(previous, place));
    if (!before && !after) dots.push_back(place);
    previous = place;
  }
  painter.setPen(QPen(QColor(series.colour), width, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  painter.drawLines(segments);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(series.colour));
  for (const QPointF& dot : dots) painter.drawEllipse(dot, width * 1.25, width * 1.25);
  painter.setBrush(Qt::NoBrush);
}

}  // namespace

ChartStyle StyleOfSize(int width, int height) {
  ChartStyle style;
  const double byArea = std::sqrt(static_cast<double>(width) * height / (1200.0 * 600.0));
  style.scale = std::min(byArea, std::min(width, height) / 400.0);
  const double s = style.scale;
  style.textPixels = std::max(smallestTextPixels, RoundHalfEven(13 * s));
  style.titlePixels = std::max(smallestTextPixels + 1, RoundHalfEven(17 * s));
  style.lineWidth = std::max(1.0, 1.6 * s);
  style.thinWidth = std::max(1.0, std::round(s));
  style.markerRadius = std::max(2.0, 3.2 * s);
  style.pad = std::max(4.0, std::round(8 * s));
  style.tickLength = std::max(3.0, std::round(5 * s));
  return style;
}

QPointF ChartLayout::Shares(double x, double y) const {
  const double across = timeAxis ? DayPosition(x, static_cast<int>(xFirst), static_cast<int>(xLast), 1.0)
                                 : (x - xFirst) / (xLast - xFirst);
  return {across, (y - values.lowest) / (values.highest - values.lowest)};
}

QPointF ChartLayout::At(double x, double y) const {
  const QPointF share = Shares(x, y);
  const int column = left + RoundHalfEven(share.x() * (right - left));
  const int row = bottom - RoundHalfEven(share.y() * (bottom - top));
  return {column + 0.5, row + 0.5};
}

QPointF ChartLayout::ExactAt(double x, double y) const {
  const QPointF share = Shares(x, y);
  return {left + share.x() * (right - left) + 0.5, bottom - share.y() * (bottom - top) + 0.5};
}

namespace {

// True when a point of `chart` has a ring.
bool AnyRing(const ChartSpec& chart) {
  bool anyRing = false;
  for (const ChartSeries& series : chart.series)
    for (const ChartPoint& point : series.points) anyRing = anyRing || point.ring;
  return anyRing;
}

// From the top down: the title, the legend and the value axis's title of
// `chart`, and below them the top of the plot area. Needs the layout's size
// and style.
void LayOutTop(const ChartSpec& chart, ChartLayout& layout) {
  const ChartStyle& style = layout.style;
  const double pad = style.pad;
  const int text = style.textPixels;
  const double inner = layout.width - 2 * pad;
  layout.title = FittedText(chart.title, pad, pad, inner, style.titlePixels, true, 3);
  const double legendTop = BottomOf(layout.title, pad) + pad / 2;
  layout.legend =
      LaidOutLegend(chart, AnyRing(chart), pad, legendTop, inner, text, 0.25 * layout.height, layout.legendSampleWidth);
  const double legendBottom = layout.legend.empty() ? legendTop : layout.legend.back().text.box.bottom();
  layout.valueTitle = FittedText(chart.valueTitle, pad, legendBottom + pad / 2, inner, text, false, 2);
  layout.top = static_cast<int>(std::ceil(BottomOf(layout.valueTitle, legendBottom) + MetricsOf(text).height() / 2));
}

// The rows of the x axis, from the bottom up.
struct XAxisRows {
  std::vector<PlacedText> title;  // the lines of its title, each at its height but not yet placed
  double titleTop = 0;            // the top of the first of them
  double labelTop = 0;            // the top of the tick labels
};

// From the bottom up: the x axis's title of `chart`, its labels and ticks,
// and above them the bottom of the plot area (at least 10 pixels below its
// top). Needs the layout's size, style and top.
XAxisRows LayOutBottom(const ChartSpec& chart, ChartLayout& layout) {
  const ChartStyle& style = layout.style;
  const double pad = style.pad;
  const int text = style.textPixels;
  const double height = MetricsOf(text).height();
  XAxisRows rows;
  rows.title = FittedText(chart.xTitle, 0, 0, layout.width - 2 * pad, text, false, 2);
  double y = layout.height - pad;
  for (auto line = rows.title.rbegin(); line != rows.title.rend(); ++line) y -= line->box.height();
  rows.titleTop = y;
  rows.labelTop = rows.titleTop - pad / 2 - height;
  layout.bottom = static_cast<int>(std::floor(rows.labelTop - std::max(style.tickLength + 2, height / 2 + 2)));
  layout.bottom = std::max(layout.bottom, layout.top + 10);
  return rows;
}

// The value axis of `chart` over the plot area's height, the left and right
// of the plot area (room at the left for the widest value label) and the
// value labels, right-aligned left of the frame. Needs the layout's size,
// style, top and bottom.
void LayOutValueAxis(const ChartSpec& chart, ChartLayout& layout) {
  const ChartStyle& style = layout.style;
  const double pad = style.pad;
  const int text = style.textPixels;
  const double height = MetricsOf(text).height();
  const double plotHeight = layout.bottom - layout.top;
  if (chart.fixedValues) {
    layout.values = ChooseValueAxis(chart.lowest, chart.highest, plotHeight, 2.2 * height, true);
  } else {
    const auto [lowest, highest] = ValueRangeOf(chart);
    layout.values = ChooseValueAxis(lowest, highest, plotHeight, 2.2 * height, false);
  }
  double widest = 0;
  for (const double value : layout.values.ticks)
    widest = std::max(widest, WidthOf(TickLabel(value, layout.values.decimals), text));
  layout.left = static_cast<int>(std::ceil(pad + widest + style.tickLength + pad / 2));
  layout.right = static_cast<int>(std::floor(layout.width - std::max(pad * 2, 16 * style.scale)));
  layout.right = std::max(layout.right, layout.left + 10);
  for (const double value : layout.values.ticks) {
    const std::string label = TickLabel(value, layout.values.decimals);
    const double w = WidthOf(label, text);
    const double rowCentre = layout.At(chart.xFirst, value).y();
    layout.valueLabels.push_back(
        {label, QRectF(layout.left - style.tickLength - pad / 2 - w, rowCentre - height / 2, w, height), text, false});
  }
}

// The ticks of a number axis from `first` to `last` over `room`, each label
// centred on its tick but kept within the room's ends.
std::vector<Tick> NumberTicks(double first, double last, const LabelRoom& room, int text, ValueAxis& axis) {
  axis = ChooseValueAxis(first, last, room.pixels, 5 * text, true, true);
  std::vector<Tick> ticks;
  for (const double value : axis.ticks) {
    Tick tick;
    tick.at = value;
    tick.label = TickLabel(value, axis.decimals);
    tick.width = WidthOf(tick.label, text);
    tick.left = std::clamp((value - first) / (last - first) * room.pixels - tick.width / 2, room.lowest,
                           room.highest - tick.width);
    ticks.push_back(tick);
  }
  return ticks;
}

// The x axis's ticks of `chart`, days or numbers, their columns and their
// labels in the row from `labelTop`. Needs the plot area's place.
void LayOutXAxis(const ChartSpec& chart, double labelTop, ChartLayout& layout) {
  const double pad = layout.style.pad;
  const int text = layout.style.textPixels;
  const double axisLeft = layout.left + 0.5;
  const double pixels = layout.right - layout.left;
  LabelRoom room;
  room.pixels = pixels;
  room.lowest = pad / 2 - axisLeft;
  room.highest = layout.width - pad / 2 - axisLeft;
  room.gap = 0.8 * text;
  room.spacing = std::max(5.0 * text, pixels / 16);  // at most some 16 ticks, however wide
  std::vector<Tick> ticks;
  if (chart.timeAxis) {
    layout.timeTicks = ChooseTimeTicks(static_cast<int>(chart.xFirst), static_cast<int>(chart.xLast), room,
                                       [&](const std::string& label) { return WidthOf(label, text); });
    ticks = layout.timeTicks.ticks;
  } else {
    ticks = NumberTicks(chart.xFirst, chart.xLast, room, text, layout.xValues);
  }
  const double height = MetricsOf(text).height();
  for (const Tick& tick : ticks) {
    layout.xTicks.push_back(layout.At(tick.at, layout.values.lowest).x());
    layout.xLabels.push_back({tick.label, QRectF(axisLeft + tick.left, labelTop, tick.width, height), text, false});
  }
}

// The lines of the x axis's title in `rows`, one under the other from its
// top, each centred under the plot area but not left of the pad.
void PlaceXTitle(const XAxisRows& rows, ChartLayout& layout) {
  const double pad = layout.style.pad;
  double y = rows.titleTop;
  for (const PlacedText& line : rows.title) {
    const double x = layout.left + (layout.right - layout.left - line.box.width()) / 2;
    layout.xTitle.push_back(
        {line.text, QRectF(std::max(pad, x), y, line.box.width(), line.box.height()), line.pixels, false});
    y += line.box.height();
  }
}

}  // namespace

ChartLayout LayOutChart(const ChartSpec& chart, int width, int height) {
  ChartLayout layout;
  layout.width = width;
  layout.height = height;
  layout.style = StyleOfSize(width, height);
  layout.timeAxis = chart.timeAxis;
  layout.xFirst = chart.xFirst;
  layout.xLast = chart.xLast;
  LayOutTop(chart, layout);
  const XAxisRows xRows = LayOutBottom(chart, layout);
  LayOutValueAxis(chart, layout);
  LayOutXAxis(chart, xRows.labelTop, layout);
  PlaceXTitle(xRows, layout);
  return layout;
}

namespace {

// The plot area's frame of `layout`, through the centres of its pixels.
QRectF FrameOf(const ChartLayout& layout) {
  return QRectF(layout.left + 0.5, layout.top + 0.5, layout.right - layout.left, layout.bottom - layout.top);
}

// The grid across `area` at the ticks of both axes, and the zero line when
// `chart` asks for one and the value axis holds 0 inside.
void PaintGrid(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout, const QRectF& area) {
  const ChartStyle& style = layout.style;
  SetPen(painter, gridColour, style.thinWidth);
  for (const double value : layout.values.ticks) {
    const double row = layout.At(chart.xFirst, value).y();
    painter.drawLine(QPointF(area.left(), row), QPointF(area.right(), row));
  }
  for (const double column : layout.xTicks)
    painter.drawLine(QPointF(column, area.top()), QPointF(column, area.bottom()));
  if (chart.zeroLine && layout.values.lowest < 0 && layout.values.highest > 0) {
    SetPen(painter, zeroColour, style.thinWidth * 1.5);
    const double row = layout.At(chart.xFirst, 0).y();
    painter.drawLine(QPointF(area.left(), row), QPointF(area.right(), row));
  }
}

// The markers of `series` and the rings round its points that have one.
void PaintMarkers(QPainter& painter, const ChartLayout& layout, const ChartSeries& series) {
  const ChartStyle& style = layout.style;
  for (const ChartPoint& point : series.points) {
    if (!std::isfinite(point.y)) continue;
    const QPointF place = layout.At(point.x, point.y);
    DrawMarker(painter, series.marker, place, style.markerRadius, series.colour);
    if (point.ring) {
      painter.setPen(QPen(QColor(series.colour), std::max(1.0, 1.2 * style.scale)));
      painter.drawEllipse(place, 1.6 * style.markerRadius, 1.6 * style.markerRadius);
    }
  }
}

// The data of `chart`, clipped to `area` with room for the markers: all the
// bands, then all the lines, then all the markers and rings.
void PaintData(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout, const QRectF& area) {
  painter.save();
  const double margin = layout.style.markerRadius * 1.5 + layout.style.lineWidth;
  painter.setClipRect(area.adjusted(-margin, -margin, margin, margin));
  for (const ChartSeries& series : chart.series)
    if (series.band) DrawBand(painter, layout, series);
  for (const ChartSeries& series : chart.series)
    if (series.line) DrawLine(painter, layout, series);
  for (const ChartSeries& series : chart.series) PaintMarkers(painter, layout, series);
  painter.restore();
}

// The frame `area`, its ticks outside it, and every text of the layout but
// the legend's: the labels and the titles.
void PaintFrame(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout, const QRectF& area) {
  const ChartStyle& style = layout.style;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, style.thinWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(area);
  for (const double value : layout.values.ticks) {
    const double row = layout.At(chart.xFirst, value).y();
    painter.drawLine(QPointF(area.left() - style.tickLength, row), QPointF(area.left(), row));
  }
  for (const double column : layout.xTicks)
    painter.drawLine(QPointF(column, area.bottom()), QPointF(column, area.bottom() + style.tickLength));
  painter.setPen(Qt::black);
  for (const std::vector<PlacedText>* texts :
       {&layout.valueLabels, &layout.xLabels, &layout.xTitle, &layout.valueTitle, &layout.title})
    for (const PlacedText& text : *texts) DrawText(painter, text);
}

// The legend: for each entry a short line (when its series has one, or no
// marker) and a marker, or the ring, then the name.
void PaintLegend(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout) {
  const ChartStyle& style = layout.style;
  for (const LegendEntry& entry : layout.legend) {
    const double half = layout.legendSampleWidth / 2;
    const QPointF at = entry.sample;
    if (entry.series < chart.series.size()) {
      const ChartSeries& series = chart.series[entry.series];
      if (series.line || series.legendLine || series.marker == Marker::none) {
        painter.setPen(QPen(QColor(series.colour), std::max(2.0, style.lineWidth * 1.5), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(at.x() - half, at.y()), QPointF(at.x() + half, at.y()));
      }
      DrawMarker(painter, series.marker, at, style.markerRadius, series.colour);
    } else {
      painter.setPen(QPen(Qt::black, std::max(1.0, 1.2 * style.scale)));
      painter.drawEllipse(at, style.markerRadius, style.markerRadius);
    }
    painter.setPen(Qt::black);
    DrawText(painter, entry.text);
  }
}

}  // namespace

void PaintChart(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(QRectF(0, 0, layout.width, layout.height), Qt::white);
  const QRectF area = FrameOf(layout);
  PaintGrid(painter, chart, layout, area);
  PaintData(painter, chart, layout, area);
  PaintFrame(painter, chart, layout, area);
  PaintLegend(painter, chart, layout);
}

QRgb PaletteColour(Palette entry) { return paletteColours[static_cast<std::size_t>(entry)]; }

QRgb SeriesColour(std::size_t i) { return paletteColours[i % paletteColours.size()]; }

Marker SeriesMarker(std::size_t i) {
  static constexpr std::array<Marker, 6> markers = {Marker::circle,  Marker::square,       Marker::triangle,
                                                    Marker::diamond, Marker::downTriangle, Marker::cross};
  return markers[i % markers.size()];
}

void PaintMarker(QPainter& painter, Marker marker, QPointF at, double r, QRgb colour) {
  DrawMarker(painter, marker, at, r, colour);
}
