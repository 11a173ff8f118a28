// `termfit chart`: the fitted MTBF over time, read from the CSV of `termfit
// fit` and drawn with Qt's painter.
#include "ChartCommand.h"

#include <unistd.h>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "CommandLine.h"
#include "Days.h"
#include "FileOutput.h"
#include "FitCommand.h"
#include "Kinds.h"
#include "OffscreenQt.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"
#include "platform/Window.h"
#include "state/AppState.h"
#include "termdata/TextFile.h"

const CommandSpec chartCommand = {
    "chart",
    "draw the fits of many days over time as an image",
    "Draws the MTBF percentages of termfit fit's CSV over time, one line per kind, a ring round each fit that ended "
    "at a bound. Reads FITS.csv, or standard input without it or for \"-\".",
    {
        Valued("--out", ValueKind::Path, "FILE",
               "the image to write; its suffix names the format (png, bmp, jpg ... as Qt writes them)")
            .Required(),
        Flag("--force", "replace FILE when it exists").Within("--out"),
        Valued("--size", ValueKind::Size, "WxH", "its size in pixels, each side 200 to 10000 (default 1200x600)")
            .Range(200, 10000)
            .Fallback("1200x600"),
        Valued("--kinds", ValueKind::Kinds, "KIND,...",
               "the kinds to draw (default all present): calibrate, single, uniform, linear, quartercircle, or all")
            .Fallback("all"),
        Valued("--from", ValueKind::Date, "YYYY-MM-DD", "leave out the fits before this day"),
        Valued("--to", ValueKind::Date, "YYYY-MM-DD", "leave out the fits after this day"),
    },
    Operands("FITS.csv", ValueKind::Path, "").Or("-"),
    "",
};

namespace {

// The chart's margins around the plot area, in pixels.
constexpr int marginLeft = 64;
constexpr int marginRight = 24;
constexpr int marginTop = 64;
constexpr int marginBottom = 40;

// One colour a kind, in the order of the " LifeTimes " group: a palette that
// stays apart for colour-blind eyes too.
constexpr std::array<QRgb, lifeTimeKindCount> kindColours = {0xE69F00, 0x0072B2, 0x009E73, 0xCC79A7, 0xD55E00};

// One row of the CSV, as far as the chart needs it.
struct Fit {
  int day = 0;  // days since 1970-01-01
  int kind = 0;
  int percent = 0;
  bool atBound = false;
};

// The input refused: the message names the source and the line.
class ChartInputError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

int DayNumberOf(const CalendarDate& date) {
  const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                        std::chrono::month{static_cast<unsigned>(date.month)},
                                        std::chrono::day{static_cast<unsigned>(date.day)}};
  return static_cast<int>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

// The calendar day of `day`, days since 1970-01-01: DayNumberOf backwards.
CalendarDate DateOfDayNumber(int day) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::string IsoOfDayNumber(int day) { return IsoText(DateOfDayNumber(day)); }

// True when `text` is a finite number as %.17g writes one.
bool IsNumber(std::string_view text) {
  double value = 0;
  const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

// The header of termfit fit's CSV before it had rmse_bp and max_abs_bp,
// which files written then still have.
constexpr std::string_view sevenColumnHeader = "date,kind,mtbf_percent,tau,objective,points,at_bound";

// The problem of one row of the CSV of `columns` fields, or "" when it is
// sound; `fit` gets its values.
std::string RowProblem(std::string_view line, std::size_t columns, Fit& fit) {
  const std::vector<std::string_view> f = SplitAt(line, ',');
  if (f.size() != columns)
    return std::to_string(f.size()) + " fields where termfit fit writes " + std::to_string(columns);
  const Checked<Day> day = ParseDay(f[0]);
  if (!day.value) return "date: " + day.problem;
  fit.day = DayNumberOf(day.value->date);
  fit.kind = KindOfName(f[1]);
  if (fit.kind < 0) return "kind " + Quoted(f[1]) + " is no lifetime kind";
  const std::optional<int> percent = ReadWhole(f[2], 0, 100).value;
  if (!percent) return "mtbf_percent " + Quoted(f[2]) + " is no whole percentage from 0 to 100";
  fit.percent = *percent;
  if (!IsNumber(f[3])) return "tau " + Quoted(f[3]) + " is no number";
  if (!IsNumber(f[4])) return "objective " + Quoted(f[4]) + " is no number";
  if (!ReadWhole(f[5], 1, 11).value) return "points " + Quoted(f[5]) + " is no count of points from 1 to 11";
  if (f[6] != "0" && f[6] != "1") return "at_bound " + Quoted(f[6]) + " is neither 0 nor 1";
  fit.atBound = f[6] == "1";
  if (columns > 7 && !IsNumber(f[7])) return "rmse_bp " + Quoted(f[7]) + " is no number";
  if (columns > 8 && !IsNumber(f[8])) return "max_abs_bp " + Quoted(f[8]) + " is no number";
  return "";
}

// The fits of the CSV that `reader` reads, `source` naming it: its header
// is checked first, then each row as it comes. Throws ChartInputError
// naming the source and the line of the first problem, and the reader's
// errors.
std::vector<Fit> ReadFits(LineReader& reader, const std::string& source) {
  std::vector<Fit> fits;
  std::size_t number = 0;
  std::size_t columns = 9;
  std::string_view line;
  while (reader.NextRaw(line)) {
    ++number;
    const auto refused = [&](const std::string& problem) {
      return ChartInputError(source + ", line " + std::to_string(number) + ": " + problem);
    };
    if (number == 1) {
      if (line == sevenColumnHeader) columns = 7;
      if (line != fitCsvHeader && line != sevenColumnHeader)
        throw refused("not the header of termfit fit's CSV, " + std::string(fitCsvHeader));
      continue;
    }
    Fit fit;
    const std::string problem = RowProblem(line, columns, fit);
    if (!problem.empty()) throw refused(problem);
    fits.push_back(fit);
  }
  if (number == 0) throw ChartInputError(source + " is empty, not the CSV of termfit fit");
  return fits;
}

// The fits of the chart's input: standard input (`in`) for "" or "-", else
// the file `operand`; `source` names it.
std::vector<Fit> ReadInput(const std::string& operand, int in, const std::string& source) {
  if (operand.empty() || operand == "-") {
    LineReader reader(StandardInput{in});
    return ReadFits(reader, source);
  }
  LineReader reader(operand, false, Takes::regularFilesAndPipes);
  return ReadFits(reader, source);
}

// The chart's geometry and the span of days it shows.
struct Layout {
  int width;
  int height;
  int first;  // the span's first and last day, days since 1970-01-01
  int last;
  int Left() const { return marginLeft; }
  int Right() const { return width - marginRight; }
  int Top() const { return marginTop; }
  int Bottom() const { return height - marginBottom; }
  // The centre of the pixel of a fit of `day` with `percent`.
  QPointF At(int day, double percent) const {
    const double share = last == first ? 0.5 : static_cast<double>(day - first) / (last - first);
    const int x = Left() + RoundHalfEven(share * (Right() - Left()));
    const int y = Bottom() - RoundHalfEven(percent / 100.0 * (Bottom() - Top()));
    return {x + 0.5, y + 0.5};
  }
};

// The years whose 1 January lies within the span, every `step` years, with
// the step chosen so that the labels keep some 70 pixels apart.
std::vector<int> YearTicks(const Layout& layout) {
  const int firstYear = DateOfDayNumber(layout.first).year;
  const int lastYear = DateOfDayNumber(layout.last).year;
  const int room = std::max(1, (layout.Right() - layout.Left()) / 70);
  int step = 1;
  for (int candidate : {1, 2, 5, 10, 20, 50, 100}) {
    step = candidate;
    if ((lastYear - firstYear) / candidate + 1 <= room) break;
  }
  std::vector<int> years;
  for (int year = firstYear; year <= lastYear; ++year) {
    if (year % step != 0) continue;
    const int day = DayNumberOf({year, 1, 1});
    if (day >= layout.first && day <= layout.last) years.push_back(year);
  }
  return years;
}

void DrawAxes(QPainter& painter, const Layout& layout) {
  const QFont font(PlotFontFamily(), 10);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QRectF area(layout.Left() + 0.5, layout.Top() + 0.5, layout.Right() - layout.Left(),
                    layout.Bottom() - layout.Top());
  // The value axis: grid lines and labels every 10 %.
  for (int percent = 0; percent <= 100; percent += 10) {
    const double y = layout.At(layout.first, percent).y();
    painter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(Qt::black);
    const QString label = QString::number(percent) + " %";
    painter.drawText(QPointF(area.left() - 8 - metrics.horizontalAdvance(label), y + metrics.ascent() / 2.0 - 1),
                     label);
  }
  // The time axis: a tick and the year at each 1 January shown; a span
  // that holds fewer than two of them shows its two ends by date instead.
  const std::vector<int> years = YearTicks(layout);
  const double labelBaseline = area.bottom() + 8 + metrics.ascent();
  if (years.size() >= 2) {
    for (const int year : years) {
      const double x = layout.At(DayNumberOf({year, 1, 1}), 0).x();
      painter.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
      painter.setPen(Qt::black);
      painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 5));
      const QString label = QString::number(year);
      painter.drawText(QPointF(x - metrics.horizontalAdvance(label) / 2.0, labelBaseline), label);
    }
  } else {
    painter.setPen(Qt::black);
    const QString first = QString::fromStdString(IsoOfDayNumber(layout.first));
    const QString last = QString::fromStdString(IsoOfDayNumber(layout.last));
    painter.drawText(QPointF(area.left(), labelBaseline), first);
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(last), labelBaseline), last);
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);
}

// A fit whose search ended at a bound: a ring round its point.
void DrawBoundMark(QPainter& painter, const QPointF& at) { painter.drawEllipse(at, 3.0, 3.0); }

void DrawKind(QPainter& painter, const Layout& layout, const std::vector<Fit>& fits, int kind) {
  const QColor colour(kindColours[static_cast<std::size_t>(kind)]);
  QPolygonF line;
  for (const Fit& fit : fits)
    if (fit.kind == kind) line << layout.At(fit.day, fit.percent);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  if (line.size() == 1) {
    painter.setBrush(colour);
    painter.drawEllipse(line.front(), 2.0, 2.0);
    painter.setBrush(Qt::NoBrush);
  } else {
    // Segment by segment: one long polyline of a zigzag of thousands of days
    // makes the stroker build a path that takes seconds to fill.
    QVector<QLineF> segments;
    segments.reserve(line.size() - 1);
    for (qsizetype i = 1; i < line.size(); ++i) segments.push_back(QLineF(line[i - 1], line[i]));
    painter.drawLines(segments);
  }
  painter.setPen(QPen(colour, 1.2));
  for (const Fit& fit : fits)
    if (fit.kind == kind && fit.atBound) DrawBoundMark(painter, layout.At(fit.day, fit.percent));
}

// The chart's title, naming its span.
std::string Title(const Layout& layout) {
  return "Fitted MTBF in % of 360 months, " + IsoOfDayNumber(layout.first) + " to " + IsoOfDayNumber(layout.last);
}

// The title over the plot area and the legend below it: a short line and
// the name of each kind drawn, then the ring of a fit at a bound.
void DrawTitleAndLegend(QPainter& painter, const Layout& layout, const std::vector<int>& kinds, bool anyAtBound) {
  const QFont titleFont(PlotFontFamily(), 13, QFont::Bold);
  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(layout.Left(), 26), QString::fromStdString(Title(layout)));

  const QFont font(PlotFontFamily(), 10);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  double x = layout.Left();
  const double y = 48;
  for (const int kind : kinds) {
    const QColor colour(kindColours[static_cast<std::size_t>(kind)]);
    painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x, y - 4), QPointF(x + 18, y - 4));
    painter.setPen(Qt::black);
    const QString name = kindNames[kind];
    painter.drawText(QPointF(x + 24, y), name);
    x += 24 + metrics.horizontalAdvance(name) + 18;
  }
  if (anyAtBound) {
    painter.setPen(QPen(Qt::black, 1.2));
    DrawBoundMark(painter, QPointF(x + 9, y - 4));
    painter.drawText(QPointF(x + 24, y), "fit at a bound");
  }
}

QImage DrawChart(const std::vector<Fit>& fits, const Layout& layout, const std::vector<int>& kinds) {
  QImage image(layout.width, layout.height, QImage::Format_RGB32);
  if (image.isNull()) throw PlatformError("cannot make a chart image: not enough memory");
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawAxes(painter, layout);
  bool anyAtBound = false;
  for (const int kind : kinds) DrawKind(painter, layout, fits, kind);
  for (const Fit& fit : fits) anyAtBound = anyAtBound || fit.atBound;
  DrawTitleAndLegend(painter, layout, kinds, anyAtBound);
  painter.end();
  return image;
}

// What `termfit chart` is asked to do.
struct ChartRequest {
  std::string source;  // the CSV file; standardOutputName ("-") for standard input
  std::string target;
  bool force = false;
  ImageSize size;
  std::vector<int> kinds;
  DateSpan span;
};

ChartRequest ChartRequestOf(const ParsedArgs& parsed) {
  const std::vector<std::string> sources = parsed.Operands<std::string>();
  return {sources.empty() ? std::string(standardOutputName) : sources.front(),
          *parsed.Get<std::string>("--out"),
          parsed.Has("--force"),
          *parsed.Get<ImageSize>("--size"),
          *parsed.Get<std::vector<int>>("--kinds"),
          SpanOf(parsed)};
}

// The fits of the CSV `request` names (standard input the descriptor `in`), of its span and kinds, in date
// order (stable: a day named twice keeps its order); `source` gets the
// name of the input for messages. Throws ChartInputError when none is left.
std::vector<Fit> ChosenFits(const ChartRequest& request, int in, std::string& source) {
  const bool fromInput = request.source == standardOutputName;
  source = fromInput ? "standard input" : QuotedName(request.source);
  std::vector<Fit> fits = ReadInput(request.source, in, source);
  const int firstDay = request.span.from ? DayNumberOf(*request.span.from) : std::numeric_limits<int>::min();
  const int lastDay = request.span.to ? DayNumberOf(*request.span.to) : std::numeric_limits<int>::max();
  std::erase_if(fits, [&](const Fit& fit) {
    return fit.day < firstDay || fit.day > lastDay ||
           std::find(request.kinds.begin(), request.kinds.end(), fit.kind) == request.kinds.end();
  });
  if (fits.empty()) throw ChartInputError(source + " holds no fit of the kinds and days chosen");
  std::stable_sort(fits.begin(), fits.end(), [](const Fit& a, const Fit& b) { return a.day < b.day; });
  return fits;
}

int Chart(const ChartRequest& request, int in, std::ostream& out) {
  const std::unique_ptr<QApplication> qt = StartOffscreenQt();
  const std::string format = CheckedImageOutput(request.target, request.force);
  std::string source;
  const std::vector<Fit> fits = ChosenFits(request, in, source);
  std::vector<int> kinds;
  for (const int kind : request.kinds)
    if (std::any_of(fits.begin(), fits.end(), [kind](const Fit& fit) { return fit.kind == kind; }))
      kinds.push_back(kind);
  const Layout layout{request.size.width, request.size.height,
                      request.span.from ? DayNumberOf(*request.span.from) : fits.front().day,
                      request.span.to ? DayNumberOf(*request.span.to) : fits.back().day};
  WriteOutput(request.target,
              EncodeImage(DrawChart(fits, layout, kinds), format,
                          {{"Title", Title(layout)}, {"Source", source}, {"Software", "termfit"}}),
              out, request.force);
  return exitOk;
}

int ChartBody(const ParsedArgs& parsed, const CommandStreams& streams) {
  return Chart(ChartRequestOf(parsed), streams.in, streams.out);
}

}  // namespace

int RunChart(const std::vector<std::string>& args, int in, std::ostream& out, std::ostream& err) {
  return RunDeclared(chartCommand, ChartBody, args, {in, out, err});
}

int RunChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunChart(args, STDIN_FILENO, out, err);
}
