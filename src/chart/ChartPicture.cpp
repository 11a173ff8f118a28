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
#include <span>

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
// The stops of the viridis colour map at 0, 0.1 ... 1.
constexpr std::array<QRgb, 11> viridisStops = {0x440154, 0x482475, 0x414487, 0x355F8D, 0x2A788E, 0x21918C,
                                               0x22A884, 0x44BF70, 0x7AD151, 0xBDDF26, 0xFDE725};
// ColorBrewer's RdBu from blue (the lowest) through near white to red.
constexpr std::array<QRgb, 11> divergingStops = {0x053061, 0x2166AC, 0x4393C3, 0x92C5DE, 0xD1E5F0, 0xF7F7F7,
                                                 0xFDDBC7, 0xF4A582, 0xD6604D, 0xB2182B, 0x67001F};
// The share of a small picture's height that a legend above the plot may take.
constexpr double legendShare = 0.2;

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
  // (Lines stand apart by a lead of a sixth of their size, so that an
  // underscore's pixels never meet the next line's.)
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
  const double lead = std::max(1.0, std::round(pixels / 6.0));
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    placed.push_back({line, QRectF(left, top, WidthOf(line, pixels, bold), height), pixels, bold});
    top += height + lead;
  }
  return placed;
}

// The bottom of the lowest of `texts`, or `otherwise` without any.
double BottomOf(const std::vector<PlacedText>& texts, double otherwise) {
  return texts.empty() ? otherwise : texts.back().box.bottom();
}

// The legend's items: the named series of `chart`, then the ring when a
// point has one (the series' index the count of series), then the shades
// when there are some (one more).
std::vector<std::pair<std::size_t, std::string>> LegendItems(const ChartSpec& chart, bool anyRing) {
  std::vector<std::pair<std::size_t, std::string>> items;
  for (std::size_t i = 0; i < chart.series.size(); ++i)
    if (!chart.series[i].name.empty()) items.push_back({i, Printable(chart.series[i].name)});
  if (anyRing && !chart.ringLegend.empty()) items.push_back({chart.series.size(), Printable(chart.ringLegend)});
  if (!chart.shades.empty() && !chart.shadeLegend.empty())
    items.push_back({chart.series.size() + 1, Printable(chart.shadeLegend)});
  return items;
}

// A legend of `items` at `pixels` in columns as wide as its widest entry,
// filled row by row from `left` and `top`: as many columns as `width`
// holds, at most `mostColumns`.
struct LegendGrid {
  std::vector<LegendEntry> entries;
  double sampleWidth = 0;
  double width = 0;   // of its columns together
  double height = 0;  // of its rows together
};

LegendGrid GridOf(const std::vector<std::pair<std::size_t, std::string>>& items, double left, double top, double width,
                  int pixels, std::size_t mostColumns) {
  LegendGrid grid;
  const double lineHeight = MetricsOf(pixels).height();
  grid.sampleWidth = std::round(2.4 * pixels);
  const double space = std::round(0.4 * pixels);
  const double between = std::round(1.2 * pixels);
  double widest = 0;
  for (const auto& item : items) widest = std::max(widest, WidthOf(item.second, pixels));
  const double column = grid.sampleWidth + space + widest;
  const std::size_t fit = static_cast<std::size_t>(std::max(1.0, std::floor((width + between) / (column + between))));
  const std::size_t columns = std::max<std::size_t>(1, std::min({fit, mostColumns, items.size()}));
  const std::size_t rows = (items.size() + columns - 1) / columns;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const double x = left + static_cast<double>(i % columns) * (column + between);
    const double y = top + static_cast<double>(i / columns) * lineHeight;
    LegendEntry entry;
    entry.series = items[i].first;
    entry.sample = QPointF(x + grid.sampleWidth / 2, y + lineHeight / 2);
    const double textWidth = WidthOf(items[i].second, pixels);
    entry.text = {items[i].second, QRectF(x + grid.sampleWidth + space, y, textWidth, lineHeight), pixels, false};
    grid.entries.push_back(entry);
  }
  grid.width = static_cast<double>(columns) * column + static_cast<double>(columns - 1) * between;
  grid.height = static_cast<double>(rows) * lineHeight;
  return grid;
}

// The range of values the points of `chart` need.
std::pair<double, double> ValueRangeOf(const ChartSpec& chart) {
  ValueBounds bounds;
  for (const ChartSeries& series : chart.series)
    for (const ChartPoint& point : series.points) {
      bounds.Take(point.y);
      if (series.band) {
        bounds.Take(point.low);
        bounds.Take(point.high);
      }
    }
  if (chart.zeroLine) bounds.Take(0);
  return {bounds.lowest, bounds.highest};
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
// then their lows back; for a point alone, a box over the days it stands
// for (`across`), at least twice the line's width.
void DrawBand(QPainter& painter, const ChartLayout& layout, const ChartSeries& series) {
  QColor fill(series.colour);
  fill.setAlphaF(0.18f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  std::vector<const ChartPoint*> run;
  const double narrowest = 2 * layout.style.lineWidth;
  const auto flush = [&] {
    if (run.size() == 1) {
      const ChartPoint& p = *run.front();
      const QPointF high = layout.ExactAt(p.x - p.across, p.high);
      const QPointF low = layout.ExactAt(p.x + p.across, p.low);
      const double middle = (high.x() + low.x()) / 2;
      const double half = std::max(narrowest, low.x() - high.x()) / 2;
      painter.drawRect(QRectF(QPointF(middle - half, high.y()), QPointF(middle + half, low.y() + 1)));
    }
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

// The pen of a line of `width` in `colour` drawn as `dash` (its pattern in
// widths of the line).
QPen LinePen(QRgb colour, double width, Dash dash) {
  QPen pen(QColor(colour), width, Qt::SolidLine, dash == Dash::solid ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
  switch (dash) {
    case Dash::dashed:
      pen.setDashPattern({5, 3});
      break;
    case Dash::dotted:
      pen.setDashPattern({1.2, 2});
      break;
    case Dash::dashDotted:
      pen.setDashPattern({5, 2, 1.2, 2});
      break;
    case Dash::solid:
      break;
  }
  return pen;
}

// `run`'s places added to `path` as one line, those in one pixel column cut
// to the first, the highest, the lowest and the last in their order, and a
// place on the straight way on from the two before it left out: the line
// through them covers the pixels that the line through all of them does
// (with no seam at a straight join), and a line of tens of thousands of days
// strokes fast.
void AddThinned(QPainterPath& path, const std::vector<QPointF>& run) {
  std::vector<QPointF> kept;
  std::size_t taken = run.size();  // the last index kept
  const auto keep = [&](std::size_t k) {
    if (k == taken) return;
    taken = k;
    const QPointF& p = run[k];
    if (kept.size() >= 2) {
      const QPointF a = kept[kept.size() - 1] - kept[kept.size() - 2];
      const QPointF b = p - kept.back();
      if (a.x() * b.y() == a.y() * b.x() && a.x() * b.x() + a.y() * b.y() > 0) kept.pop_back();
    }
    kept.push_back(p);
  };
  for (std::size_t i = 0; i < run.size();) {
    const double column = std::floor(run[i].x());
    std::size_t last = i;
    std::size_t low = i;
    std::size_t high = i;
    while (last + 1 < run.size() && std::floor(run[last + 1].x()) == column) {
      ++last;
      if (run[last].y() < run[low].y()) low = last;
      if (run[last].y() > run[high].y()) high = last;
    }
    for (const std::size_t k : {i, std::min(low, high), std::max(low, high), last}) keep(k);
    i = last + 1;
  }
  path.moveTo(kept.front());
  for (std::size_t k = 1; k < kept.size(); ++k) path.lineTo(kept[k]);
}

// The line of a series as one path: a run of neighbours that are values
// joined (AddThinned), in the series' dash, and a dot for a point alone
// between breaks.
void DrawLine(QPainter& painter, const ChartLayout& layout, const ChartSeries& series) {
  const double width = layout.style.lineWidth;
  QPainterPath path;
  std::vector<QPointF> dots;
  std::vector<QPointF> run;
  const auto flush = [&] {
    if (run.size() == 1) dots.push_back(run.front());
    if (run.size() >= 2) AddThinned(path, run);
    run.clear();
  };
  for (const ChartPoint& p : series.points) {
    if (!std::isfinite(p.y)) {
      flush();
      continue;
    }
    run.push_back(series.smooth ? layout.ExactAt(p.x, p.y) : layout.At(p.x, p.y));
  }
  flush();
  painter.setPen(LinePen(series.colour, width, series.dash));
  painter.setBrush(Qt::NoBrush);
  if (!path.isEmpty()) painter.drawPath(path);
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

int AxisInset(const ChartStyle& style) {
  return static_cast<int>(std::ceil(1.8 * style.markerRadius + style.thinWidth));
}

QPointF ChartLayout::Shares(double x, double y) const {
  const double across = timeAxis ? DayPosition(x, static_cast<int>(xFirst), static_cast<int>(xLast), 1.0)
                                 : (x - xFirst) / (xLast - xFirst);
  return {across, (y - values.lowest) / (values.highest - values.lowest)};
}

QPointF ChartLayout::At(double x, double y) const {
  const QPointF share = Shares(x, y);
  const int column = left + inset + RoundHalfEven(share.x() * (right - left - 2 * inset));
  const int row = bottom - inset - RoundHalfEven(share.y() * (bottom - top - 2 * inset));
  return {column + 0.5, row + 0.5};
}

QPointF ChartLayout::ExactAt(double x, double y) const {
  const QPointF share = Shares(x, y);
  return {left + inset + share.x() * (right - left - 2 * inset) + 0.5,
          bottom - inset - share.y() * (bottom - top - 2 * inset) + 0.5};
}

namespace {

// True when a point of `chart` has a ring.
bool AnyRing(const ChartSpec& chart) {
  bool anyRing = false;
  for (const ChartSeries& series : chart.series)
    for (const ChartPoint& point : series.points) anyRing = anyRing || point.ring;
  return anyRing;
}

// From the top down: the title (in at most two lines), the legend and the
// value axis's title of `chart` (with a surface's colour bar title at the
// right), and below them the top of the plot area. The legend stands above
// the plot when it fits within legendShare of the height at a size at most
// three pixels under the labels', else it is left for LayOutBesideLegend
// and `beside` is set; with `mayStandBeside` false it stands above at the
// largest size whose rows fit that share, or the smallest size, whatever
// its height. Needs the layout's size and style.
void LayOutTop(const ChartSpec& chart, ChartLayout& layout, bool& beside, bool mayStandBeside) {
  const ChartStyle& style = layout.style;
  const double pad = style.pad;
  const int text = style.textPixels;
  const double inner = layout.width - 2 * pad;
  layout.title = FittedText(chart.title, pad, pad, inner, style.titlePixels, true, 2);
  const double legendTop = BottomOf(layout.title, pad) + pad / 2;
  const auto items = LegendItems(chart, AnyRing(chart));
  double legendBottom = legendTop;
  beside = false;
  layout.legend.clear();
  layout.legendBeside = 0;
  if (!items.empty()) {
    beside = mayStandBeside;
    const int smallest = mayStandBeside ? std::max(smallestShrunkPixels, text - 3) : smallestShrunkPixels;
    for (int pixels = text; pixels >= smallest; --pixels) {
      LegendGrid grid = GridOf(items, pad, legendTop, inner, pixels, items.size());
      const bool last = !mayStandBeside && pixels == smallest;
      if (!last && (grid.width > inner + 0.5 || grid.height > legendShare * layout.height)) continue;
      layout.legend = std::move(grid.entries);
      layout.legendSampleWidth = grid.sampleWidth;
      legendBottom = legendTop + grid.height;
      beside = false;
      break;
    }
  }
  const bool bar = !chart.surface.columns.empty();
  const double titleWidth = bar ? inner / 2 : inner;
  layout.valueTitle = FittedText(chart.valueTitle, pad, legendBottom + pad / 2, titleWidth, text, false, 2);
  if (bar) {
    layout.barTitle = FittedText(chart.surface.barTitle, 0, legendBottom + pad / 2, titleWidth, text, false, 2);
    for (PlacedText& line : layout.barTitle) line.box.moveRight(layout.width - pad);
  }
  const double above = std::max(BottomOf(layout.valueTitle, legendBottom), BottomOf(layout.barTitle, legendBottom));
  layout.top = static_cast<int>(std::ceil(above + MetricsOf(text).height() / 2));
}

// The legend right of the plot area, from its top: in one column, or two,
// at the labels' size or smaller until it fits the plot's height within a
// third of the picture's width, and the room it takes (legendBeside); false,
// leaving the layout as it was, when it fits at no size. Needs the layout's
// size, style, top and bottom.
bool LayOutBesideLegend(const ChartSpec& chart, ChartLayout& layout) {
  const double pad = layout.style.pad;
  const auto items = LegendItems(chart, AnyRing(chart));
  const double most = layout.width / 3.0;
  LegendGrid grid;
  bool fits = false;
  for (int pixels = layout.style.textPixels; pixels >= smallestShrunkPixels && !fits; --pixels) {
    for (std::size_t columns = 1; columns <= 2 && !fits; ++columns) {
      grid = GridOf(items, 0, layout.top, most, pixels, columns);
      fits = grid.width <= most && grid.height <= layout.bottom - layout.top;
    }
  }
  if (!fits) return false;
  const double shift = layout.width - pad - grid.width;
  for (LegendEntry& entry : grid.entries) {
    entry.sample.rx() += shift;
    entry.text.box.translate(shift, 0);
  }
  layout.legend = std::move(grid.entries);
  layout.legendSampleWidth = grid.sampleWidth;
  layout.legendBeside = grid.width + pad;
  return true;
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
  layout.bottom = std::max(layout.bottom, layout.top + 10 + 2 * layout.inset);
  return rows;
}

// The value axis of a surface of `rows` rows over `pixels`: one unit a row
// (from -0.5 under the first to half a unit over the last), a tick at every
// row or every second, fifth ... as the labels' height leaves room for.
ValueAxis RowAxis(std::size_t rows, double pixels, double spacing) {
  ValueAxis axis;
  axis.lowest = -0.5;
  axis.highest = static_cast<double>(rows) - 0.5;
  constexpr std::size_t candidates[] = {1, 2, 3, 5, 10, 20, 50};
  std::size_t step = 1;
  for (const std::size_t candidate : candidates) {
    step = candidate;
    if (pixels / static_cast<double>(rows) * static_cast<double>(step) >= spacing) break;
  }
  for (std::size_t row = 0; row < rows; row += step) axis.ticks.push_back(static_cast<double>(row));
  return axis;
}

// The label of the value axis's tick `value`: a surface's row name, or the
// value with the axis's decimals.
std::string ValueLabel(const ChartSpec& chart, const ValueAxis& axis, double value) {
  if (chart.surface.columns.empty()) return AxisLabel(axis, value);
  return chart.surface.rowNames[static_cast<std::size_t>(value)];
}

// The range of a surface's values: the finite ones; for a diverging one
// from -m to m, m the largest size of them.
std::pair<double, double> SurfaceRange(const ChartSurface& surface) {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (const double v : surface.values)
    if (std::isfinite(v)) {
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
  if (!surface.diverging || !(lowest <= highest)) return {lowest, highest};
  const double size = std::max(std::abs(lowest), std::abs(highest));
  return {-size, size};
}

// The colour bar of a surface right of the plot area: the bar the plot's
// height, its axis over the surface's values, its labels right of it, and
// the room all of it takes (0 without a surface).
double LayOutBar(const ChartSpec& chart, ChartLayout& layout) {
  if (chart.surface.columns.empty()) return 0;
  const ChartStyle& style = layout.style;
  const int text = style.textPixels;
  const double height = MetricsOf(text).height();
  const auto [lowest, highest] = SurfaceRange(chart.surface);
  layout.barValues = ChooseValueAxis(lowest, highest, layout.bottom - layout.top, 2.2 * height, false);
  double widest = 0;
  for (const double value : layout.barValues.ticks)
    widest = std::max(widest, WidthOf(AxisLabel(layout.barValues, value), text));
  const double barWidth = std::max(8.0, std::round(14 * style.scale));
  const double labelsLeft = layout.width - style.pad - widest;
  const double barRight = labelsLeft - style.pad / 2 - style.tickLength;
  layout.bar = QRectF(barRight - barWidth, layout.top + 0.5, barWidth, layout.bottom - layout.top);
  for (const double value : layout.barValues.ticks) {
    const std::string label = AxisLabel(layout.barValues, value);
    const double share = (value - layout.barValues.lowest) / (layout.barValues.highest - layout.barValues.lowest);
    const double row = layout.bar.bottom() - share * layout.bar.height();
    layout.barLabels.push_back(
        {label, QRectF(labelsLeft, row - height / 2, WidthOf(label, text), height), text, false});
  }
  return layout.width - layout.bar.left() + 1.5 * style.pad;
}

// The value axis of `chart` over the plot area's height within the inset,
// the left and right of the plot area (room at the left for the widest value
// label, at the right for a legend beside it or a colour bar) and the value
// labels, right-aligned left of the frame. Needs the layout's size, style,
// top, bottom and inset.
void LayOutValueAxis(const ChartSpec& chart, ChartLayout& layout) {
  const ChartStyle& style = layout.style;
  const double pad = style.pad;
  const int text = style.textPixels;
  const double height = MetricsOf(text).height();
  const double plotHeight = layout.bottom - layout.top - 2 * layout.inset;
  if (!chart.surface.columns.empty()) {
    layout.values = RowAxis(chart.surface.rowNames.size(), plotHeight, 1.4 * height);
  } else if (chart.fixedValues) {
    layout.values = ChooseValueAxis(chart.lowest, chart.highest, plotHeight, 2.2 * height, true);
  } else {
    const auto [lowest, highest] = ValueRangeOf(chart);
    layout.values = ChooseValueAxis(lowest, highest, plotHeight, 2.2 * height, false);
  }
  if (!chart.valueTicks) layout.values.ticks.clear();
  double widest = 0;
  for (const double value : layout.values.ticks)
    widest = std::max(widest, WidthOf(ValueLabel(chart, layout.values, value), text));
  const double rightRoom = layout.legendBeside + LayOutBar(chart, layout);
  layout.left = static_cast<int>(std::ceil(pad + widest + style.tickLength + pad / 2));
  layout.right = static_cast<int>(std::floor(layout.width - std::max(pad * 2, 16 * style.scale) - rightRoom));
  layout.right = std::max(layout.right, layout.left + 10 + 2 * layout.inset);
  for (const double value : layout.values.ticks) {
    const std::string label = ValueLabel(chart, layout.values, value);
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
    tick.label = AxisLabel(axis, value);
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
  const double axisLeft = layout.left + layout.inset + 0.5;
  const double pixels = layout.right - layout.left - 2 * layout.inset;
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

// The lines of the note of `chart` (wrapped into the plot area within its
// pad, in at most three lines), the block of them centred in the plot area.
// Needs the plot area's place.
void PlaceNote(const ChartSpec& chart, ChartLayout& layout) {
  const double pad = layout.style.pad;
  const double width = std::max(1.0, layout.right - layout.left - 2 * pad);
  std::vector<PlacedText> lines = FittedText(chart.note, 0, 0, width, layout.style.textPixels, false, 3);
  if (lines.empty()) return;
  const double height = lines.back().box.bottom();
  const double top = (layout.top + layout.bottom + 1 - height) / 2;
  for (PlacedText& line : lines) {
    line.box.moveLeft((layout.left + layout.right + 1 - line.box.width()) / 2);
    line.box.translate(0, top);
  }
  layout.note = std::move(lines);
}

}  // namespace

ChartLayout LayOutChart(const ChartSpec& chart, int width, int height) {
  return LayOutChart(chart, width, height, StyleOfSize(width, height));
}

ChartLayout LayOutChart(const ChartSpec& chart, int width, int height, const ChartStyle& style) {
  ChartLayout layout;
  layout.width = width;
  layout.height = height;
  layout.style = style;
  layout.timeAxis = chart.timeAxis;
  layout.xFirst = chart.xFirst;
  layout.xLast = chart.xLast;
  // A surface fills the plot area.
  layout.inset = chart.surface.columns.empty() ? AxisInset(layout.style) : 0;
  bool beside = false;
  LayOutTop(chart, layout, beside, true);
  XAxisRows xRows = LayOutBottom(chart, layout);
  if (beside && !LayOutBesideLegend(chart, layout)) {
    LayOutTop(chart, layout, beside, false);
    xRows = LayOutBottom(chart, layout);
  }
  LayOutValueAxis(chart, layout);
  LayOutXAxis(chart, xRows.labelTop, layout);
  PlaceXTitle(xRows, layout);
  PlaceNote(chart, layout);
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

// The shades of `chart` across `area`, each at least a pixel wide: on a time
// axis from half a day before its first day to half a day after its last.
void PaintShades(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout, const QRectF& area) {
  const double half = chart.timeAxis ? 0.5 : 0.0;
  for (const ChartShade& shade : chart.shades) {
    const double left = std::max(area.left(), layout.ExactAt(shade.from - half, 0).x());
    const double right = std::min(area.right(), layout.ExactAt(shade.to + half, 0).x());
    if (right < area.left() || left > area.right()) continue;
    const double middle = (left + right) / 2;
    const double width = std::max(1.0, right - left);
    painter.fillRect(QRectF(middle - width / 2, area.top(), width, area.height()), QColor(shadeColour));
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

// The colour of `value` on the colour bar of `layout`.
QRgb ValueColour(const ChartSurface& surface, const ChartLayout& layout, double value) {
  const double share = (value - layout.barValues.lowest) / (layout.barValues.highest - layout.barValues.lowest);
  return surface.diverging ? DivergingColour(share) : SurfaceColour(share);
}

// The colour map of `surface`, lowest first.
std::span<const QRgb> StopsOf(const ChartSurface& surface) {
  if (surface.diverging) return divergingStops;
  return viridisStops;
}

// The surface of `chart` over the pixels inside the frame, as an
// image of one pixel a picture pixel: each pixel the colour of the cell at
// its centre, white for a cell without a value or beyond the columns.
void PaintSurface(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout) {
  const ChartSurface& surface = chart.surface;
  const std::size_t rows = surface.rowNames.size();
  if (surface.columns.empty() || rows == 0) return;
  const int left = layout.left + 1;
  const int top = layout.top + 1;
  QImage image(std::max(1, layout.right - left), std::max(1, layout.bottom - top), QImage::Format_RGB32);
  image.fill(Qt::white);
  // The x of the middles between the columns: column i spans from middle
  // i - 1 to middle i, the first and the last as far on their outer side.
  const std::vector<double>& xs = surface.columns;
  std::vector<double> middles;
  for (std::size_t i = 1; i < xs.size(); ++i) middles.push_back((xs[i - 1] + xs[i]) / 2);
  const double firstEdge = xs.size() > 1 ? xs.front() - (xs[1] - xs[0]) / 2 : xs.front() - 0.5;
  const double lastEdge = xs.size() > 1 ? xs.back() + (xs.back() - xs[xs.size() - 2]) / 2 : xs.back() + 0.5;
  const double span = layout.xLast - layout.xFirst;
  for (int column = 0; column < image.width(); ++column) {
    const double share = (left + column - layout.left) / static_cast<double>(layout.right - layout.left);
    const double x = span > 0 ? layout.xFirst + share * span : layout.xFirst;
    if (x < firstEdge || x > lastEdge) continue;
    const std::size_t cell =
        static_cast<std::size_t>(std::upper_bound(middles.begin(), middles.end(), x) - middles.begin());
    for (int row = 0; row < image.height(); ++row) {
      const double up = (layout.bottom - (top + row)) / static_cast<double>(layout.bottom - layout.top);
      const double value = layout.values.lowest + up * (layout.values.highest - layout.values.lowest);
      const double nearest = std::round(value);
      if (nearest < 0 || nearest >= static_cast<double>(rows)) continue;
      const double v = surface.values[cell * rows + static_cast<std::size_t>(nearest)];
      if (std::isfinite(v)) {
        image.setPixel(column, row, ValueColour(surface, layout, v));
      } else if (surface.diverging) {
        image.setPixel(column, row, divergingBlank);
      }
    }
  }
  painter.drawImage(QPointF(left, top), image);
}

// The colour bar of a surface: the map from its lowest value at the bottom
// to its highest at the top, framed, with its ticks.
void PaintBar(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout) {
  if (chart.surface.columns.empty()) return;
  const QRectF& bar = layout.bar;
  QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
  const std::span<const QRgb> stops = StopsOf(chart.surface);
  for (std::size_t i = 0; i < stops.size(); ++i)
    gradient.setColorAt(static_cast<double>(i) / static_cast<double>(stops.size() - 1), QColor(stops[i]));
  painter.fillRect(bar, gradient);
  const ChartStyle& style = layout.style;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, style.thinWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.drawRect(bar);
  for (const PlacedText& label : layout.barLabels) {
    const double row = label.box.center().y();
    painter.drawLine(QPointF(bar.right(), row), QPointF(bar.right() + style.tickLength, row));
  }
}

// The frame `area`, its ticks outside it, and every text of the layout but
// the legend's and the note's: the labels and the titles.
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
  for (const std::vector<PlacedText>* texts : {&layout.valueLabels, &layout.xLabels, &layout.xTitle, &layout.valueTitle,
                                               &layout.title, &layout.barLabels, &layout.barTitle})
    for (const PlacedText& text : *texts) DrawText(painter, text);
}

// The note's lines on white boxes, a pad wider than them on either side,
// so that no line of the data runs through their letters.
void PaintNote(QPainter& painter, const ChartLayout& layout) {
  const double pad = layout.style.pad;
  for (const PlacedText& line : layout.note) painter.fillRect(line.box.adjusted(-pad, 0, pad, 0), Qt::white);
  painter.setPen(Qt::black);
  for (const PlacedText& line : layout.note) DrawText(painter, line);
}

// The legend: for each entry a short line in its series' dash (when the
// series has a line, or no marker) and a marker, or the ring, then the name.
void PaintLegend(QPainter& painter, const ChartSpec& chart, const ChartLayout& layout) {
  const ChartStyle& style = layout.style;
  for (const LegendEntry& entry : layout.legend) {
    const QPointF at = entry.sample;
    if (entry.series < chart.series.size()) {
      PaintSeriesSample(painter, chart.series[entry.series], at, layout.legendSampleWidth,
                        std::max(2.0, style.lineWidth * 1.5), style.markerRadius);
    } else if (entry.series > chart.series.size()) {
      const double height = entry.text.box.height() * 0.7;
      painter.fillRect(
          QRectF(at.x() - layout.legendSampleWidth / 2, at.y() - height / 2, layout.legendSampleWidth, height),
          QColor(shadeColour));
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
  PaintShades(painter, chart, layout, area);
  PaintGrid(painter, chart, layout, area);
  PaintSurface(painter, chart, layout);
  PaintData(painter, chart, layout, area);
  PaintBar(painter, chart, layout);
  PaintFrame(painter, chart, layout, area);
  PaintNote(painter, layout);
  PaintLegend(painter, chart, layout);
}

QRgb PaletteColour(Palette entry) { return paletteColours[static_cast<std::size_t>(entry)]; }

QRgb SeriesColour(std::size_t i) { return paletteColours[i % paletteColours.size()]; }

Dash SeriesDash(std::size_t i) {
  static constexpr std::array<Dash, 4> dashes = {Dash::solid, Dash::dashed, Dash::dotted, Dash::dashDotted};
  return dashes[i / paletteColours.size() % dashes.size()];
}

namespace {

// The colour at `share` (0 to 1, clamped) of the map of `stops`, linear
// between them.
QRgb MapColour(std::span<const QRgb> stops, double share) {
  const double at = std::clamp(std::isfinite(share) ? share : 0.0, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
  const std::size_t below = std::min(static_cast<std::size_t>(at), stops.size() - 2);
  const double t = at - static_cast<double>(below);
  const QColor a(stops[below]);
  const QColor b(stops[below + 1]);
  const auto mix = [&](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return qRgb(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

}  // namespace

QRgb SurfaceColour(double share) { return MapColour(viridisStops, share); }

QRgb DivergingColour(double share) { return MapColour(divergingStops, share); }

Marker SeriesMarker(std::size_t i) {
  static constexpr std::array<Marker, 6> markers = {Marker::circle,  Marker::square,       Marker::triangle,
                                                    Marker::diamond, Marker::downTriangle, Marker::cross};
  return markers[i % markers.size()];
}

void PaintSeriesSample(QPainter& painter, const ChartSeries& series, QPointF centre, double width, double lineWidth,
                       double markerRadius) {
  if (series.line || series.legendLine || series.marker == Marker::none) {
    painter.setPen(LinePen(series.colour, lineWidth, series.dash));
    painter.drawLine(QPointF(centre.x() - width / 2, centre.y()), QPointF(centre.x() + width / 2, centre.y()));
  }
  DrawMarker(painter, series.marker, centre, markerRadius, series.colour);
}
