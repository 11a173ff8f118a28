#pragma once
// The curve player: the days of a span of the data file, fitted once under a
// curves view on worker threads, and the frame of one of its days: that
// day's curve in the palette's first colour over the fading curves of the
// days before it (its trail), the date large in a corner, the value axis
// fixed over the span, the comparison's fixed days on top, and under the
// plot a strip of the 10-year less 3-month spread over the span with a
// marker at the day. The comparison window plays these frames and `termfit
// curves --from --to` writes them, both through PaintPlayerFrame.
#include <QImage>
#include <QPainter>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calendar/Date.h"
#include "figures/CurvesFigure.h"

// How far back the trail of a frame reaches: no trail, or the days of the
// week, the month or the year before the frame's day.
enum class Trail { none, week, month, year };
// Their names on the command line and in the settings, in that order.
inline constexpr const char* trailNames[] = {"none", "1w", "1m", "1y"};

// `date` moved by `months` calendar months (back for a negative number),
// its day kept but cut to the last of a shorter month: 2008-03-31 back one
// month is 2008-02-29.
Date MonthsFrom(const Date& date, int months);

// The earliest date a trail of `trail` from `day` reaches: 7 days, a
// calendar month or a calendar year before it; `day` itself for none. The
// trail holds the days after it and before `day`.
Date TrailStart(const Date& day, Trail trail);

// One day of the data file: its date, its valid points (CurvePointsOf of its
// line, the 1-month yield among them where the file has it) and its
// 10-year less 3-month spread in percent from its observed yields (NaN when
// it lacks either).
struct PlayerDay {
  Date date;
  std::vector<CurvePoint> valid;
  double spread = noValue;
};

// The days of the data file `path` with a valid point, in date order (the
// first line of a date where the file has two), from `first` to `last`
// (each end open when not given). Throws what reading the file throws
// (IoError, the reader's errors with the file and the line named).
std::vector<PlayerDay> ReadPlayerDays(const std::string& path, std::optional<Date> first, std::optional<Date> last);

// The index of the day of `days` (in date order, not empty) nearest after
// `date`, or the last one: the first on or after `date` with `onOrAfter`,
// else the last on or before it (or the first one).
std::size_t DayAtOrNear(const std::vector<PlayerDay>& days, const Date& date, bool onOrAfter);

// How far a frame of a span steps from the one before: a day with data, a
// week or a calendar month.
enum class Every { day, week, month };

// The days of the frames of `days` (in date order) from index `first` to
// `last` when each frame steps `every`: each day, or the first day on or
// after each whole number of weeks (7 days) or calendar months (MonthsFrom)
// from the first day, once each. Indexes into `days`.
std::vector<std::size_t> FrameDays(const std::vector<PlayerDay>& days, std::size_t first, std::size_t last,
                                   Every every);

// The span of a player: the days of the data file that it plays and those
// of the year before it that trails may reach, each drawn (DrawDay) under
// the view once, on worker threads started here. A day that is asked for
// before a worker came to it is drawn on the asking thread; a day being
// drawn is waited for. Thread-safe.
class PlayerSpan {
 public:
  // The span of `days` (in date order, each with a valid point) of the data
  // file `path`, playing those from index `firstPlayed` to the last (the
  // ones before are trails' only), drawn under `view` on `threads` worker
  // threads (at least one). Throws std::invalid_argument when firstPlayed
  // is no index of `days`.
  PlayerSpan(std::vector<PlayerDay> days, std::size_t firstPlayed, const CurvesView& view, std::string path,
             unsigned threads);
  // Stops the workers (the days not yet drawn stay undrawn) and waits for them.
  ~PlayerSpan();
  PlayerSpan(const PlayerSpan&) = delete;
  PlayerSpan& operator=(const PlayerSpan&) = delete;

  const CurvesView& View() const { return view_; }
  const std::string& Path() const { return path_; }
  // Every day of the span, lead-in included, in date order.
  const std::vector<PlayerDay>& Days() const { return days_; }
  // The index of the first day played; the last day played is the last day.
  std::size_t FirstPlayed() const { return firstPlayed_; }
  // The days drawn so far, of Days().size().
  std::size_t DaysDrawn() const { return drawnCount_.load(); }
  // Waits until every day is drawn.
  void Wait() const;

  // The drawing of day `i` under the view, as DrawDay gives it but for its
  // curve's values, kept as floats; drawn here if no worker has done it.
  DayDrawing Drawing(std::size_t i) const;
  // The lowest and highest value of day i's drawing (points and curve).
  std::pair<double, double> RangeOf(std::size_t i) const;

 private:
  struct Slot;
  // Draws day i unless it has been (once for each day).
  const Slot& Drawn(std::size_t i) const;
  void Work();

  std::vector<PlayerDay> days_;
  std::size_t firstPlayed_;
  CurvesView view_;
  std::string path_;
  std::unique_ptr<Slot[]> slots_;
  mutable std::atomic<std::size_t> next_{0};  // the next day a worker takes
  mutable std::atomic<std::size_t> drawnCount_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> workers_;
};

// The days of the trail of day `at` of `span`: those after TrailStart and
// before it, indexes into span.Days(), oldest first.
std::vector<std::size_t> TrailDays(const PlayerSpan& span, std::size_t at, Trail trail);

// The value axis of the span's frames with `trail`: from the lowest to the
// highest value of the days played and their trails' days, and of `fixed`,
// rounded out to a step of the axis.
std::pair<double, double> FixedRange(const PlayerSpan& span, Trail trail, const std::vector<DayDrawing>& fixed);

// A fixed day of the comparison on the player's frames: its date and its
// drawing under the span's view, in the colour and marker of its place
// `index` in the comparison's list.
struct FixedDay {
  std::string iso;
  std::size_t index = 0;
  DayDrawing drawing;
};

// What a frame shows besides its day: the trail's length, the comparison's
// fixed days, and the value axis (FixedRange of them).
struct FrameScene {
  Trail trail = Trail::none;
  std::vector<FixedDay> fixed;
  std::pair<double, double> values{0, 1};
};

// The scene of `trail` and `fixed` on `span`, its value axis FixedRange's.
FrameScene SceneOf(const PlayerSpan& span, Trail trail, std::vector<FixedDay> fixed);

// The strip under the frame of day `at` of `span`: the 10-year less 3-month
// spread of the days played over time (from the first played to the last,
// a span of one day in the middle), a gap where a day lacks either yield, a
// zero line, and the day's marker (a line across the strip and a dot at its
// spread). The value axis runs over the spreads and 0, rounded
// out; when no day played has a spread, the axis is bare (no made-up
// values) and the note "no 10y − 3m spread on these days" stands in the
// strip, with the day's marker still showing where the day lies.
ChartSpec SpreadStripChart(const PlayerSpan& span, std::size_t at);

// Paints the frame of day `at` of `span` (an index into its days) in
// `scene`, `width` x `height` pixels of layout, background included: the
// curves figure of the day (CurvesFigure, in SeriesColour(0)) over the
// trail's days, each a line in the day's colour faded toward white with its
// age, the fixed days on top with dashed lines, the value axis fixed, the
// date large in a corner of the plot area (smaller in a small one); under
// it the strip of the spread of the days played with the day's marker
// (SpreadStripChart), in the plot's text sizes and line widths.
void PaintPlayerFrame(QPainter& painter, const PlayerSpan& span, std::size_t at, const FrameScene& scene, int width,
                      int height);

// The texts of the frame's picture (CurvesTexts): its title, and the day
// and the fixed days as the dates drawn.
std::vector<std::pair<std::string, std::string>> FrameTexts(const PlayerSpan& span, std::size_t at,
                                                            const FrameScene& scene);

// The frame as an image of `width` x `height` pixels of layout drawn at
// `ratio` device pixels to each (its pixels the layout's times the ratio,
// rounded; its device pixel ratio `ratio`).
QImage PlayerFrameImage(const PlayerSpan& span, std::size_t at, const FrameScene& scene, int width, int height,
                        double ratio = 1);
