// The curve player's span, drawn on worker threads, and its frames.
#include "figures/CurvePlayer.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "ChartOutput.h"
#include "platform/Errors.h"
#include "platform/Window.h"
#include "termdata/TermData.h"

namespace {

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The spread of the 10-year over the 3-month yield among `valid`, NaN
// without either.
double SpreadOf(const std::vector<CurvePoint>& valid) {
  double threeMonths = noValue;
  double tenYears = noValue;
  for (const CurvePoint& point : valid) {
    if (point.years == 0.25) threeMonths = point.rate;
    if (point.years == 10) tenYears = point.rate;
  }
  return tenYears - threeMonths;
}

// `lowest` to `highest` widened to whole steps of a round size, some ten to
// twenty of them over the range; 0 to 1 for no finite range.
std::pair<double, double> RoundedOut(double lowest, double highest) {
  if (!std::isfinite(lowest) || !std::isfinite(highest)) return {0, 1};
  double span = highest - lowest;
  if (span <= 0) span = std::max(std::abs(highest), 1.0) / 10;
  const double step = std::pow(10.0, std::floor(std::log10(span))) / 2;
  double low = std::floor(lowest / step) * step;
  double high = std::ceil(highest / step) * step;
  if (high <= low) high = low + step;
  return {low, high};
}

// `colour` moved toward white by `share` (0 the colour, 1 white).
QRgb Faded(QRgb colour, double share) {
  const auto mix = [share](int c) { return static_cast<int>(std::lround(c + (255 - c) * share)); };
  return qRgb(mix(qRed(colour)), mix(qGreen(colour)), mix(qBlue(colour)));
}

// The height of a frame's spread strip.
int StripHeight(int height) { return std::max(80, static_cast<int>(std::lround(height * 0.24))); }

// A stream that keeps nothing, for the notes of the days a frame draws (the
// span's days were told when they were drawn).
std::ostream& NoNotes() {
  static std::ostringstream sink;
  sink.str("");
  return sink;
}

}  // namespace

Date MonthsFrom(const Date& date, int months) {
  const std::int64_t index = date.year * 12 + (date.month - 1) + months;
  const std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
  const int month = static_cast<int>(index - year * 12) + 1;
  return {year, month, std::min(date.day, DaysInMonth(year, month))};
}

Date TrailStart(const Date& day, Trail trail) {
  switch (trail) {
    case Trail::week:
      return DateOfDaysSinceEpoch(DaysSinceEpoch(day) - 7);
    case Trail::month:
      return MonthsFrom(day, -1);
    case Trail::year:
      return MonthsFrom(day, -12);
    case Trail::none:
      break;
  }
  return day;
}

std::vector<PlayerDay> ReadPlayerDays(const std::string& path, std::optional<Date> first, std::optional<Date> last) {
  std::vector<PlayerDay> days;
  ForEachDataLine(path, [&](std::string_view line) {
    const std::string_view key = line.substr(0, std::min<std::size_t>(9, line.size()));
    const std::optional<Date> date = DateOfKey(key);
    if (!date || !IsGregorianDay(*date) || (first && *date < *first) || (last && *date > *last)) return true;
    std::vector<CurvePoint> valid = CurvePointsOf(WithOneMonth(PointsOfDataLine(line, key, path), line));
    if (valid.empty()) return true;
    const double spread = SpreadOf(valid);
    days.push_back({*date, std::move(valid), spread});
    return true;
  });
  // In date order, the first line of a date kept.
  std::stable_sort(days.begin(), days.end(), [](const PlayerDay& a, const PlayerDay& b) { return a.date < b.date; });
  days.erase(
      std::unique(days.begin(), days.end(), [](const PlayerDay& a, const PlayerDay& b) { return a.date == b.date; }),
      days.end());
  return days;
}

std::size_t DayAtOrNear(const std::vector<PlayerDay>& days, const Date& date, bool onOrAfter) {
  const auto after = std::lower_bound(days.begin(), days.end(), date,
                                      [](const PlayerDay& day, const Date& d) { return day.date < d; });
  if (onOrAfter) return after == days.end() ? days.size() - 1 : static_cast<std::size_t>(after - days.begin());
  if (after != days.end() && after->date == date) return static_cast<std::size_t>(after - days.begin());
  return after == days.begin() ? 0 : static_cast<std::size_t>(after - days.begin()) - 1;
}

std::vector<std::size_t> FrameDays(const std::vector<PlayerDay>& days, std::size_t first, std::size_t last,
                                   Every every) {
  std::vector<std::size_t> frames;
  if (first > last || last >= days.size()) return frames;
  if (every == Every::day) {
    for (std::size_t i = first; i <= last; ++i) frames.push_back(i);
    return frames;
  }
  // Each frame at the first day on or after a whole number of steps from the
  // first, so that days without data put off no later frame.
  const Date start = days[first].date;
  for (int step = 0;; ++step) {
    const Date due =
        every == Every::week ? DateOfDaysSinceEpoch(DaysSinceEpoch(start) + 7 * step) : MonthsFrom(start, step);
    const std::size_t i = DayAtOrNear(days, due, true);
    if (i > last || days[i].date < due) break;
    if (frames.empty() || frames.back() != i) frames.push_back(i);
  }
  return frames;
}

// A day's drawing as the span keeps it: the curve's values as floats, its
// x from its first and last term, and the range of its values.
struct PlayerSpan::Slot {
  std::once_flag once;
  std::vector<ChartPoint> points;
  std::vector<float> curve;
  double shortest = 0;
  double longest = 0;
  bool fitted = true;
  bool tooFew = false;
  std::string note;
  ValueBounds values;
  std::string problem;  // the message of an error that ended the drawing
};

PlayerSpan::PlayerSpan(std::vector<PlayerDay> days, std::size_t firstPlayed, const CurvesView& view, std::string path,
                       unsigned threads)
    : days_(std::move(days)),
      firstPlayed_(firstPlayed),
      view_(view),
      path_(std::move(path)),
      slots_(std::make_unique<Slot[]>(days_.size())) {
  if (firstPlayed_ >= days_.size()) throw std::invalid_argument("a player's span needs a day to play");
  for (unsigned t = 0; t < std::max(1u, threads); ++t) workers_.emplace_back([this] { Work(); });
}

PlayerSpan::~PlayerSpan() {
  stop_ = true;
  for (std::thread& worker : workers_) worker.join();
}

void PlayerSpan::Work() {
  for (std::size_t i = next_++; i < days_.size() && !stop_; i = next_++) Drawn(i);
}

const PlayerSpan::Slot& PlayerSpan::Drawn(std::size_t i) const {
  Slot& slot = slots_[i];
  std::call_once(slot.once, [&] {
    try {
      DayDrawing drawing = DrawDay(view_, days_[i].valid);
      for (const ChartPoint& point : drawing.points) slot.values.Take(point.y);
      for (const ChartPoint& point : drawing.curve) {
        slot.values.Take(point.y);
        slot.curve.push_back(static_cast<float>(point.y));
      }
      if (!drawing.curve.empty()) {
        slot.shortest = drawing.curve.front().x;
        slot.longest = drawing.curve.back().x;
      }
      slot.points = std::move(drawing.points);
      slot.fitted = drawing.fitted;
      slot.tooFew = drawing.tooFew;
      slot.note = std::move(drawing.note);
    } catch (const std::exception& error) {
      slot.problem = IsoText(days_[i].date) + ": " + MessageOf(error);
    }
    ++drawnCount_;
  });
  return slot;
}

void PlayerSpan::Wait() const {
  for (std::size_t i = 0; i < days_.size(); ++i) Drawn(i);
}

DayDrawing PlayerSpan::Drawing(std::size_t i) const {
  const Slot& slot = Drawn(i);
  if (!slot.problem.empty()) throw PlatformError(slot.problem);
  DayDrawing drawing;
  drawing.points = slot.points;
  drawing.fitted = slot.fitted;
  drawing.tooFew = slot.tooFew;
  drawing.note = slot.note;
  const int steps = static_cast<int>(slot.curve.size()) - 1;
  for (int step = 0; step <= steps; ++step) {
    const double years = steps == 0 ? slot.shortest : slot.shortest + (slot.longest - slot.shortest) * step / steps;
    drawing.curve.push_back({years, static_cast<double>(slot.curve[static_cast<std::size_t>(step)])});
  }
  return drawing;
}

std::pair<double, double> PlayerSpan::RangeOf(std::size_t i) const {
  const Slot& slot = Drawn(i);
  return {slot.values.lowest, slot.values.highest};
}

std::vector<std::size_t> TrailDays(const PlayerSpan& span, std::size_t at, Trail trail) {
  const std::vector<PlayerDay>& days = span.Days();
  const Date start = TrailStart(days[at].date, trail);
  std::size_t first = at;
  while (first > 0 && days[first - 1].date > start) --first;
  std::vector<std::size_t> trailDays;
  for (std::size_t i = first; i < at; ++i) trailDays.push_back(i);
  return trailDays;
}

std::pair<double, double> FixedRange(const PlayerSpan& span, Trail trail, const std::vector<DayDrawing>& fixed) {
  ValueBounds bounds;
  const std::vector<std::size_t> lead = TrailDays(span, span.FirstPlayed(), trail);
  for (std::size_t i = lead.empty() ? span.FirstPlayed() : lead.front(); i < span.Days().size(); ++i) {
    const auto [low, high] = span.RangeOf(i);
    bounds.Take(low);
    bounds.Take(high);
  }
  for (const DayDrawing& drawing : fixed) {
    for (const ChartPoint& point : drawing.points) bounds.Take(point.y);
    for (const ChartPoint& point : drawing.curve) bounds.Take(point.y);
  }
  return RoundedOut(bounds.lowest, bounds.highest);
}

FrameScene SceneOf(const PlayerSpan& span, Trail trail, std::vector<FixedDay> fixed) {
  std::vector<DayDrawing> drawings;
  for (const FixedDay& day : fixed) drawings.push_back(day.drawing);
  FrameScene scene;
  scene.trail = trail;
  scene.values = FixedRange(span, trail, drawings);
  scene.fixed = std::move(fixed);
  return scene;
}

namespace {

// The chart of the frame of day `at`: the curves figure of the day and the
// fixed days (unnamed, the day; the fixed days dashed), the trail's days
// before them, the value axis fixed.
ChartSpec FrameChart(const PlayerSpan& span, std::size_t at, const FrameScene& scene) {
  CurvesFigure figure(span.View());
  const std::vector<PlayerDay>& days = span.Days();
  figure.AddDrawing(IsoText(days[at].date), 0, span.Drawing(at), NoNotes(), "");
  for (const FixedDay& day : scene.fixed)
    figure.AddDrawing(day.iso, day.index, day.drawing, NoNotes(), "", Dash::dashed);
  ChartSpec chart = figure.Chart();
  chart.series.front().name.clear();
  // The trail, oldest first, each day a line faded with its age.
  std::vector<ChartSeries> trail;
  const int now = DaysSinceEpoch(days[at].date);
  const double reach = now - DaysSinceEpoch(TrailStart(days[at].date, scene.trail));
  for (const std::size_t i : TrailDays(span, at, scene.trail)) {
    const DayDrawing drawing = span.Drawing(i);
    ChartSeries line;
    line.colour = Faded(SeriesColour(0), 0.35 + 0.6 * (now - DaysSinceEpoch(days[i].date)) / reach);
    line.smooth = !drawing.curve.empty();
    line.points = drawing.curve.empty() ? drawing.points : drawing.curve;
    trail.push_back(std::move(line));
  }
  chart.series.insert(chart.series.begin(), trail.begin(), trail.end());
  chart.fixedValues = true;
  std::tie(chart.lowest, chart.highest) = scene.values;
  return chart;
}

}  // namespace

ChartSpec SpreadStripChart(const PlayerSpan& span, std::size_t at) {
  const std::vector<PlayerDay>& days = span.Days();
  ChartSpec strip;
  strip.valueTitle = "Spread 10y \u2212 3m in percentage points";
  strip.timeAxis = true;
  strip.xFirst = DaysSinceEpoch(days[span.FirstPlayed()].date);
  strip.xLast = DaysSinceEpoch(days.back().date);
  ChartSeries spread;
  spread.colour = 0x555555;
  ValueBounds bounds;
  for (std::size_t i = span.FirstPlayed(); i < days.size(); ++i) {
    spread.points.push_back({static_cast<double>(DaysSinceEpoch(days[i].date)), days[i].spread});
    bounds.Take(days[i].spread);
  }
  const bool anySpread = bounds.lowest <= bounds.highest;
  strip.zeroLine = anySpread;
  strip.valueTicks = anySpread;
  if (!anySpread) strip.note = "no 10y \u2212 3m spread on these days";
  strip.fixedValues = true;
  std::tie(strip.lowest, strip.highest) =
      anySpread ? RoundedOut(std::min(0.0, bounds.lowest), std::max(0.0, bounds.highest)) : std::pair{0.0, 1.0};
  const double now = DaysSinceEpoch(days[at].date);
  ChartSeries marker;
  marker.colour = SeriesColour(0);
  marker.points = {{now, strip.lowest}, {now, strip.highest}};
  ChartSeries dot;
  dot.colour = SeriesColour(0);
  dot.line = false;
  dot.marker = Marker::circle;
  dot.points = {{now, days[at].spread}};
  strip.series = {std::move(spread), std::move(marker), std::move(dot)};
  return strip;
}

namespace {

// The date `iso` large in the plot area of `layout`: in its bottom right
// corner, or its top right one for discount factors (which fall to the
// right), in `colour`; at 2.2 times the title's size, smaller in a small
// plot area (down to the labels' size) so that it takes at most 40 % of
// its width and 30 % of its height.
void PaintDate(QPainter& painter, const ChartLayout& layout, const std::string& iso, bool discount, QRgb colour) {
  QFont font(PlotFontFamily());
  font.setBold(true);
  static QImage device(1, 1, QImage::Format_RGB32);  // metrics the same for every paint device
  const QString text = QString::fromStdString(iso);
  const auto fits = [&](int pixels) {
    font.setPixelSize(pixels);
    const QFontMetricsF sized(font, &device);
    return sized.horizontalAdvance(text) <= 0.4 * (layout.right - layout.left) &&
           sized.height() <= 0.3 * (layout.bottom - layout.top);
  };
  int pixels = static_cast<int>(std::lround(2.2 * layout.style.titlePixels));
  while (pixels > layout.style.textPixels && !fits(pixels)) --pixels;
  font.setPixelSize(pixels);
  const QFontMetricsF metrics(font, &device);
  const double margin = layout.inset + layout.style.pad;
  const double x = layout.right - margin - metrics.horizontalAdvance(text);
  const double y = discount ? layout.top + margin + metrics.ascent() : layout.bottom - margin - metrics.descent();
  painter.setFont(font);
  painter.setPen(QColor(colour));
  painter.drawText(QPointF(x, y), text);
}

}  // namespace

void PaintPlayerFrame(QPainter& painter, const PlayerSpan& span, std::size_t at, const FrameScene& scene, int width,
                      int height) {
  const int stripHeight = StripHeight(height);
  const ChartSpec chart = FrameChart(span, at, scene);
  const ChartLayout layout = LayOutChart(chart, width, height - stripHeight);
  PaintChart(painter, chart, layout);
  PaintDate(painter, layout, IsoText(span.Days()[at].date), span.View().show == CurveSeries::discount, SeriesColour(0));
  const ChartSpec strip = SpreadStripChart(span, at);
  painter.save();
  painter.translate(0, height - stripHeight);
  PaintChart(painter, strip, LayOutChart(strip, width, stripHeight, layout.style));
  painter.restore();
}

QImage PlayerFrameImage(const PlayerSpan& span, std::size_t at, const FrameScene& scene, int width, int height,
                        double ratio) {
  QImage image = ChartCanvas(width, height, ratio);
  QPainter painter(&image);
  PaintPlayerFrame(painter, span, at, scene, width, height);
  painter.end();
  return image;
}

std::vector<std::pair<std::string, std::string>> FrameTexts(const PlayerSpan& span, std::size_t at,
                                                            const FrameScene& scene) {
  std::string drawn = IsoText(span.Days()[at].date);
  for (const FixedDay& day : scene.fixed) drawn += "," + day.iso;
  return CurvesTexts(span.View(), FrameChart(span, at, scene).title, drawn, span.Path());
}
