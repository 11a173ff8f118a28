// The curve player's frames: the days of its trails and of its steps by
// week and month, its value axis fixed over a span, and `termfit curves
// --from --to` writing each frame as the player draws it alone.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ChartImages.h"
#include "CurvesCommand.h"
#include "TestSupport.h"
#include "calendar/Date.h"
#include "figures/CurvePlayer.h"

namespace {

// The weekdays from `first` to `last`, each a data line of twelve columns
// (the 1-month yield first, the unused slot ND) whose level and slope move
// with the day, and `holidays` left without data; the 3-month yield only from
// `threeMonthsFrom`.
std::string Weekdays(const Date& first, const Date& last, const std::vector<Date>& holidays = {},
                     const Date& threeMonthsFrom = {1962, 1, 1}) {
  std::vector<std::string> lines;
  const double terms[] = {1 / 12.0, 0.25, 0.5, 1, 2, 3, 5, 7, 10, 0, 20, 30};
  for (int d = DaysSinceEpoch(first); d <= DaysSinceEpoch(last); ++d) {
    const int weekday = (d + 4) % 7;  // 1970-01-01 was a Thursday: 0 is Sunday
    if (weekday == 0 || weekday == 6) continue;
    const Date date = DateOfDaysSinceEpoch(d);
    std::string line = KeyText(date) + "  ";
    const bool holiday = std::find(holidays.begin(), holidays.end(), date) != holidays.end();
    for (const double term : terms) {
      const double level = 4 + std::sin(d / 50.0);
      const double slope = 1.5 * std::cos(d / 35.0);
      const double rate = level + slope * (1 - std::exp(-term / 2));
      const bool unquoted = term == 0 || holiday || (term == 0.25 && date < threeMonthsFrom);
      line += unquoted ? " ND" : " " + QString::number(rate, 'f', 2).toStdString();
    }
    lines.push_back(line);
  }
  return TermFile(lines);
}

Date D(const char* iso) { return *ParseIsoDate(iso); }

// The dates of `indexes` of `days`.
std::vector<std::string> DatesOf(const std::vector<PlayerDay>& days, const std::vector<std::size_t>& indexes) {
  std::vector<std::string> dates;
  for (const std::size_t i : indexes) dates.push_back(IsoText(days[i].date));
  return dates;
}

class PlayerFramesTest : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("termdata.txt", Weekdays(D("2001-01-01"), D("2002-12-31"), {D("2002-03-04")})); }
  TempWorkDir dir_;
};

TEST_F(PlayerFramesTest, TrailsHoldTheDaysOfTheirLengthBeforeTheDay) {
  const std::vector<PlayerDay> days = ReadPlayerDays("termdata.txt", std::nullopt, std::nullopt);
  const PlayerSpan span(days, 0, CurvesView{}, "termdata.txt", 2);
  const std::size_t at = DayAtOrNear(span.Days(), D("2002-03-15"), true);
  ASSERT_EQ(IsoText(span.Days()[at].date), "2002-03-15");
  // The weekdays after the trail's start and before 15 March 2002, counted
  // here day by day; 4 March 2002 has no data.
  const auto weekdaysAfter = [](const char* start) {
    std::size_t count = 0;
    for (int d = DaysSinceEpoch(D(start)) + 1; d < DaysSinceEpoch(D("2002-03-15")); ++d)
      count += (d + 4) % 7 != 0 && (d + 4) % 7 != 6 && d != DaysSinceEpoch(D("2002-03-04")) ? 1 : 0;
    return count;
  };
  struct Case {
    Trail trail;
    std::size_t days;
    const char* oldest;
  };
  const Case cases[] = {
      {Trail::none, 0, ""},
      {Trail::week, 4, "2002-03-11"},
      {Trail::month, 18, "2002-02-18"},
      {Trail::year, weekdaysAfter("2001-03-15"), "2001-03-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(trailNames[static_cast<int>(c.trail)]);
    const std::vector<std::size_t> trail = TrailDays(span, at, c.trail);
    ASSERT_EQ(trail.size(), c.days);
    if (c.days == 0) continue;
    EXPECT_EQ(IsoText(span.Days()[trail.front()].date), c.oldest);
    EXPECT_EQ(IsoText(span.Days()[trail.back()].date), "2002-03-14");
  }
  EXPECT_EQ(weekdaysAfter("2002-02-15"), 18u);
}

TEST_F(PlayerFramesTest, WeeksAndMonthsStepFromTheFirstDayWithoutDrifting) {
  const std::vector<PlayerDay> days = ReadPlayerDays("termdata.txt", D("2002-01-31"), D("2002-06-30"));
  ASSERT_EQ(IsoText(days.front().date), "2002-01-31");
  // A month on from 31 January: the last of February, 31 March a Sunday so
  // 1 April, then 30 April and 31 May, not a day later each time; 30 June
  // is a Sunday past the last day.
  EXPECT_EQ(DatesOf(days, FrameDays(days, 0, days.size() - 1, Every::month)),
            (std::vector<std::string>{"2002-01-31", "2002-02-28", "2002-04-01", "2002-04-30", "2002-05-31"}));
  // A week on from Thursday 28 February: each Thursday; the days step over
  // the holiday of 4 March.
  const std::size_t from = DayAtOrNear(days, D("2002-02-28"), true);
  const std::size_t to = DayAtOrNear(days, D("2002-03-21"), true);
  EXPECT_EQ(DatesOf(days, FrameDays(days, from, to, Every::week)),
            (std::vector<std::string>{"2002-02-28", "2002-03-07", "2002-03-14", "2002-03-21"}));
  const std::vector<std::string> daily = DatesOf(days, FrameDays(days, from, from + 3, Every::day));
  EXPECT_EQ(daily, (std::vector<std::string>{"2002-02-28", "2002-03-01", "2002-03-05", "2002-03-06"}));
}

TEST_F(PlayerFramesTest, TheValueAxisHoldsEveryDayOfTheSpanAndStaysPut) {
  const CurvesView view{CurveModel::NelsonSiegel, CurveConstraints::Economic, CurveSeries::forward};
  const PlayerSpan span(ReadPlayerDays("termdata.txt", D("2002-01-01"), D("2002-06-30")), 0, view, "termdata.txt", 3);
  const FrameScene scene = SceneOf(span, Trail::none, {});
  // The lowest and highest forward rate of the days, found from their own
  // fits, lie within the axis, which a step of 0.05 or more rounds out.
  double lowest = INFINITY;
  double highest = -INFINITY;
  for (const PlayerDay& day : span.Days()) {
    const DayDrawing drawing = DrawDay(view, day.valid);
    for (const ChartPoint& point : drawing.curve) {
      lowest = std::min(lowest, point.y);
      highest = std::max(highest, point.y);
    }
  }
  EXPECT_LE(scene.values.first, lowest);
  EXPECT_GE(scene.values.second, highest - 1e-5);
  EXPECT_LT(scene.values.first, lowest + 0.5);
  EXPECT_GT(scene.values.second, highest - 0.5);
  // The frames of two days far apart in rates: the same axis labels, pixel
  // for pixel, left of the plot, though their curves differ.
  const QImage early = PlayerFrameImage(span, 0, scene, 600, 400);
  const QImage late = PlayerFrameImage(span, span.Days().size() - 1, scene, 600, 400);
  EXPECT_EQ(early.copy(0, 30, 24, 240), late.copy(0, 30, 24, 240));
  EXPECT_NE(early.copy(60, 40, 500, 250), late.copy(60, 40, 500, 250));
}

TEST_F(PlayerFramesTest, TermfitWritesEachFrameAsThePlayerDrawsItAlone) {
  const CommandOutcome curves = RunCommand(
      curvesCommand, {"--from", "2002-02-27", "--to", "2002-03-06", "--trail", "1m", "--model", "svensson", "--show",
                      "zero", "--size", "480x320", "--date", "2002-06-03", "--out", "frames/%Y-%m-%d.png"});
  ASSERT_EQ(curves.status, 0) << curves.err;
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator("frames"))
    written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"2002-02-27.png", "2002-02-28.png", "2002-03-01.png", "2002-03-05.png",
                                               "2002-03-06.png"}));
  // Each frame alone, from a span of the player's own (with a year before
  // it, as the window takes it) and the fixed day drawn as the window does.
  const CurvesView view{CurveModel::Svensson, CurveConstraints::Economic, CurveSeries::zero};
  const std::vector<PlayerDay> days = ReadPlayerDays("termdata.txt", D("2001-02-27"), D("2002-03-06"));
  const PlayerSpan span(days, DayAtOrNear(days, D("2002-02-27"), true), view, "termdata.txt", 1);
  const std::vector<PlayerDay> fixed = ReadPlayerDays("termdata.txt", D("2002-06-03"), D("2002-06-03"));
  const FrameScene scene = SceneOf(span, Trail::month, {{"2002-06-03", 0, DrawDay(view, fixed.front().valid)}});
  for (const std::string& name : written) {
    SCOPED_TRACE(name);
    const std::size_t at = DayAtOrNear(span.Days(), D(name.substr(0, 10).c_str()), true);
    const QImage frame = ReadRgb(dir_.Path() / "frames" / name);
    EXPECT_EQ(frame, PlayerFrameImage(span, at, scene, 480, 320));
    EXPECT_EQ(frame.text("Dates").toStdString(), name.substr(0, 10) + ",2002-06-03");
  }
  // A frame a week: the same pictures as those days' daily frames.
  const CommandOutcome weekly =
      RunCommand(curvesCommand, {"--from", "2002-02-27", "--to", "2002-03-06", "--every", "week", "--trail", "1m",
                                 "--model", "svensson", "--show", "zero", "--size", "480x320", "--date", "2002-06-03",
                                 "--out", "weeks/%Y-%m-%d.png"});
  ASSERT_EQ(weekly.status, 0) << weekly.err;
  EXPECT_EQ(ReadFile("weeks/2002-03-06.png"), ReadFile("frames/2002-03-06.png"));
  EXPECT_FALSE(std::filesystem::exists("weeks/2002-02-28.png"));
}

// The spread strip of spans without a 3-month yield on any day, on some
// and on all: a bare axis and a note saying so, a gap over the days without
// one, and the spreads; the day's marker across the strip in each.
TEST_F(PlayerFramesTest, TheSpreadStripSaysWhenNoDayHasASpread) {
  dir_.Write("termdata.txt", Weekdays(D("2002-01-01"), D("2002-01-31"), {}, D("2002-01-09")));
  struct Case {
    const char* first;
    const char* last;
    std::size_t gaps;  // days played without a spread
    std::string note;
  };
  const Case cases[] = {
      {"2002-01-02", "2002-01-08", 5, "no 10y \u2212 3m spread on these days"},
      {"2002-01-07", "2002-01-11", 2, ""},
      {"2002-01-09", "2002-01-15", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const PlayerSpan span(ReadPlayerDays("termdata.txt", D(c.first), D(c.last)), 0, CurvesView{}, "termdata.txt", 1);
    const std::size_t at = 1;
    const ChartSpec strip = SpreadStripChart(span, at);
    EXPECT_EQ(strip.note, c.note);
    const bool bare = !c.note.empty();
    EXPECT_EQ(strip.valueTicks, !bare);
    EXPECT_EQ(strip.zeroLine, !bare);
    ASSERT_EQ(strip.series.size(), 3u);
    const std::vector<ChartPoint>& spreads = strip.series[0].points;
    ASSERT_EQ(spreads.size(), span.Days().size());
    std::size_t gaps = 0;
    for (std::size_t i = 0; i < spreads.size(); ++i) {
      gaps += std::isnan(spreads[i].y) ? 1 : 0;
      // 10y less 3m of the file's own rates, where the day has both.
      const PlayerDay& day = span.Days()[i];
      const auto rate = [&](double years) {
        for (const CurvePoint& point : day.valid)
          if (point.years == years) return point.rate;
        return noValue;
      };
      if (!std::isnan(spreads[i].y)) {
        EXPECT_DOUBLE_EQ(spreads[i].y, rate(10) - rate(0.25));
      }
    }
    EXPECT_EQ(gaps, c.gaps);
    if (!bare) {
      EXPECT_LE(strip.lowest, 0);
      EXPECT_GE(strip.highest, 0);
    }
    // The day's marker: a line from the axis's bottom to its top at the day.
    const double day = DaysSinceEpoch(span.Days()[at].date);
    EXPECT_EQ(strip.series[1].points.size(), 2u);
    EXPECT_EQ(strip.series[1].points.front().x, day);
    EXPECT_EQ(strip.series[1].points.front().y, strip.lowest);
    EXPECT_EQ(strip.series[1].points.back().y, strip.highest);
    // The frame draws the strip laid out so, in the plot's style above it:
    // the note's letters in its lower part.
    const int width = 1200;
    const int height = 600;
    const QImage frame = PlayerFrameImage(span, at, SceneOf(span, Trail::none, {}), width, height);
    const int stripTop = height - std::max(80, static_cast<int>(std::lround(height * 0.24)));
    const ChartLayout layout = LayOutChart(strip, width, height - stripTop, StyleOfSize(width, stripTop));
    ASSERT_EQ(layout.note.size(), bare ? 1u : 0u);
    if (bare) {
      // Its dark letters span the note's box, at the plot's text size (11
      // pixels here, where the strip's own size would give 9).
      ASSERT_EQ(layout.note.front().pixels, 11);
      const QRect box = layout.note.front().box.toAlignedRect().translated(0, stripTop);
      QRect letters;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left() - 4; x <= box.right() + 4; ++x)
          if (qGray(frame.pixel(x, y)) < 100) letters |= QRect(x, y, 1, 1);
      EXPECT_NEAR(letters.width(), box.width(), 3);
      EXPECT_NEAR(letters.center().x(), box.center().x(), 2);
    }
  }
  // A span of one day: its strip's time axis is that day alone, its one
  // label under the marker in the middle, no day beyond the span named.
  const PlayerSpan one(ReadPlayerDays("termdata.txt", D("2002-01-09"), D("2002-01-09")), 0, CurvesView{},
                       "termdata.txt", 1);
  const ChartSpec strip = SpreadStripChart(one, 0);
  EXPECT_EQ(strip.xFirst, DaysSinceEpoch(D("2002-01-09")));
  EXPECT_EQ(strip.xLast, strip.xFirst);
  const ChartLayout layout = LayOutChart(strip, 600, 96, StyleOfSize(600, 304));
  ASSERT_EQ(layout.xLabels.size(), 1u);
  EXPECT_EQ(layout.xLabels.front().text, "2002-01-09");
  EXPECT_DOUBLE_EQ(layout.xLabels.front().box.center().x(), layout.At(strip.xFirst, 0).x());
}

// The date of a frame stands large in the plot's corner, within 40 % of
// its width and 30 % of its height: smaller in a small frame. (The value
// axis is set above the day's yields, so that the plot holds the date alone.)
TEST_F(PlayerFramesTest, TheDateKeepsToItsCornerOfThePlot) {
  const PlayerSpan span(ReadPlayerDays("termdata.txt", D("2002-01-02"), D("2002-01-31")), 0, CurvesView{},
                        "termdata.txt", 2);
  FrameScene scene = SceneOf(span, Trail::none, {});
  scene.values = {50, 100};
  struct Case {
    int width;
    int height;
    bool full;  // at its full size, 2.2 times the title's
  };
  for (const Case& c : {Case{200, 200, false}, Case{480, 320, true}, Case{1200, 600, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const QImage frame = PlayerFrameImage(span, 3, scene, c.width, c.height);
    // The plot's black frame above the strip: its top and bottom rows the
    // first and the last there with a black run over half the width, its
    // sides that run's ends.
    const int above = c.height - std::max(80, static_cast<int>(std::lround(c.height * 0.24)));
    int top = -1;
    int bottom = -1;
    int left = 0;
    int right = 0;
    for (int y = 0; y < above; ++y) {
      int run = 0;
      for (int x = 0; x < c.width; ++x) {
        run = (frame.pixel(x, y) & 0xFFFFFF) == 0 ? run + 1 : 0;
        if (run < c.width / 2) continue;
        if (top < 0) top = y;
        bottom = y;
        right = x;
        left = x - run + 1;
      }
    }
    ASSERT_GT(bottom, top + 10);
    // The date: the pixels of the day's colour inside the frame.
    QRect date;
    for (int y = top + 1; y < bottom; ++y)
      for (int x = left + 1; x < right; ++x)
        if (Near(frame.pixel(x, y), SeriesColour(0))) date |= QRect(x, y, 1, 1);
    ASSERT_FALSE(date.isEmpty());
    EXPECT_GT(date.left(), (left + right) / 2);
    EXPECT_LE(date.width(), 0.4 * (right - left));
    EXPECT_LE(date.height(), 0.3 * (bottom - top));
    // Digits stand some 0.73 of the size high.
    const int title = StyleOfSize(c.width, above).titlePixels;
    EXPECT_EQ(date.height() >= 0.65 * 2.2 * title, c.full) << date.height() << " for a title of " << title;
  }
}

TEST_F(PlayerFramesTest, SpansAreRefusedWithTheirReason) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--from", "2002-01-02", "--out", "frames.png"},
       2,
       "termfit curves: --out \"frames.png\" names one file, \"frames.png\", for 2002-01-02 and 2002-01-03: give a "
       "pattern that names a file for each day, such as plots/%Y-%m-%d.png\n"},
      {{"--from", "2002-01-02", "--trail", "2y", "--out", "f/%Y-%m-%d.png"},
       2,
       "termfit curves: --trail takes none, 1w, 1m or 1y, not \"2y\"\n"},
      {{"--date", "2002-01-02", "--trail", "1y", "--out", "f.png"},
       2,
       "termfit curves: --trail plays a span: give --from or --to with it\n"},
      {{"--from", "2003-01-02", "--out", "f/%Y-%m-%d.png"},
       1,
       "termfit curves: no day with data from 2003-01-02 in \"termdata.txt\"\n"},
      {{"--from", "2002-01-02", "--out", "f/%Y-%m-%d.txt"},
       2,
       "termfit curves: --out \"f/2002-01-02.txt\" has the suffix \"txt\", no image format Qt writes"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = RunCommand(curvesCommand, c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[0];
    EXPECT_THAT(outcome.err, testing::StartsWith(c.err));
    // A refused span leaves no folder of its pattern behind.
    EXPECT_FALSE(std::filesystem::exists("f")) << c.args[0];
  }
}

}  // namespace
