// The drawing core of termfit's charts: time ticks by span and size whose
// labels never overlap, round value ticks, calendar periods and their
// means, layouts that keep the title and legend in the picture, and SVG and
// PDF files that are well-formed and carry the title.
#include <gtest/gtest.h>

#include <QRectF>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AxisTicks.h"
#include "ChartOutput.h"
#include "ChartPicture.h"
#include "Periods.h"

namespace {

int Day(int year, int month, int day) { return DaysSinceEpoch({year, month, day}); }

// A chart of one line from `first` to `last` with a long title and five
// named series, as crowded as charts of fit's CSV get.
ChartSpec TimeChart(int first, int last) {
  ChartSpec chart;
  chart.title = "Fitted MTBF in % of 360 months, " + IsoText(DateOfDaysSinceEpoch(first)) + " to " +
                IsoText(DateOfDaysSinceEpoch(last)) + ", quarterly means (chosen for the span)";
  chart.valueTitle = "MTBF in % of 360 months";
  chart.xTitle = "Date";
  chart.xFirst = first;
  chart.xLast = last;
  chart.fixedValues = true;
  chart.lowest = 0;
  chart.highest = 100;
  for (const char* name : {"calibrate", "single", "uniform", "linear", "quartercircle"}) {
    ChartSeries series;
    series.name = name;
    series.points = {{static_cast<double>(first), 10, noValue, noValue, true},
                     {static_cast<double>(last), 90, noValue, noValue, false}};
    chart.series.push_back(series);
  }
  chart.ringLegend = "fit at a bound";
  return chart;
}

bool Inside(const QRectF& box, int width, int height) {
  return box.left() >= 0 && box.top() >= 0 && box.right() <= width && box.bottom() <= height;
}

TEST(ChartLayout, TimeTicksFitTheSpanAndNeverOverlapAtAnySize) {
  struct Span {
    const char* what;
    int first;
    int last;
    std::vector<TimeUnit> units;  // the units that read for the span
  };
  const Span spans[] = {
      {"a week", Day(2008, 3, 3), Day(2008, 3, 10), {TimeUnit::day, TimeUnit::week}},
      {"18 months", Day(2008, 1, 2), Day(2009, 6, 30), {TimeUnit::month, TimeUnit::quarter}},
      {"10 years", Day(1990, 1, 2), Day(1999, 12, 31), {TimeUnit::year}},
      {"56 years", Day(1962, 1, 2), Day(2018, 7, 25), {TimeUnit::year}},
      {"one day", Day(2001, 11, 9), Day(2001, 11, 9), {TimeUnit::day}},
  };
  const std::pair<int, int> sizes[] = {{300, 200}, {1200, 600}, {2400, 1200}, {200, 200}, {3000, 200}, {200, 1500}};
  for (const Span& span : spans) {
    for (const auto& [width, height] : sizes) {
      SCOPED_TRACE(std::string(span.what) + " at " + std::to_string(width) + "x" + std::to_string(height));
      const ChartLayout layout = LayOutChart(TimeChart(span.first, span.last), width, height);
      const std::vector<PlacedText>& labels = layout.xLabels;
      ASSERT_EQ(labels.size(), layout.xTicks.size());
      // (Two ISO dates need more than 200 pixels.)
      EXPECT_GE(labels.size(), span.first == span.last || width < 300 ? 1u : 2u);
      EXPECT_NE(std::find(span.units.begin(), span.units.end(), layout.timeTicks.unit), span.units.end())
          << static_cast<int>(layout.timeTicks.unit) << " every " << layout.timeTicks.step;
      for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(Inside(labels[i].box, width, height)) << labels[i].text;
        EXPECT_GE(layout.xTicks[i], layout.left) << labels[i].text;
        EXPECT_LE(layout.xTicks[i], layout.right + 1) << labels[i].text;
        if (i > 0) {
          EXPECT_LT(labels[i - 1].box.right(), labels[i].box.left()) << labels[i - 1].text << labels[i].text;
        }
      }
      // The texts above the plot stay in the picture and above the frame;
      // the value labels stand left of it, apart from each other.
      for (const PlacedText& line : layout.title) EXPECT_TRUE(Inside(line.box, width, height)) << line.text;
      for (const LegendEntry& entry : layout.legend) {
        EXPECT_TRUE(Inside(entry.text.box, width, height)) << entry.text.text;
        EXPECT_LE(entry.text.box.bottom(), layout.top) << entry.text.text;
      }
      for (std::size_t i = 0; i < layout.valueLabels.size(); ++i) {
        EXPECT_TRUE(Inside(layout.valueLabels[i].box, width, height));
        EXPECT_LT(layout.valueLabels[i].box.right(), layout.left);
        if (i > 0) {
          EXPECT_LT(layout.valueLabels[i].box.bottom(), layout.valueLabels[i - 1].box.top());
        }
      }
      ASSERT_FALSE(layout.title.empty());
      EXPECT_LE(layout.title.back().box.bottom(), layout.legend.front().text.box.top());
      EXPECT_LT(labels.back().box.bottom(), layout.xTitle.front().box.top());
      EXPECT_LE(layout.xTitle.back().box.bottom(), height);
      EXPECT_GT(layout.bottom - layout.top, 40);
    }
  }
}

TEST(ChartLayout, TicksOfKnownSpans) {
  const auto width = [](const std::string& label) { return 6.0 * static_cast<double>(label.size()); };
  const LabelRoom room{1000, -40, 1020, 10, 60};
  struct Case {
    const char* what;
    int first;
    int last;
    TimeUnit unit;
    int step;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"18 months in months",
       Day(2008, 1, 2),
       Day(2009, 6, 30),
       TimeUnit::month,
       2,
       {"Mar 2008", "May 2008", "Jul 2008", "Sep 2008", "Nov 2008", "Jan 2009", "Mar 2009", "May 2009"}},
      {"a week by days",
       Day(2008, 3, 3),
       Day(2008, 3, 9),
       TimeUnit::day,
       1,
       {"2008-03-03", "2008-03-04", "2008-03-05", "2008-03-06", "2008-03-07", "2008-03-08", "2008-03-09"}},
      {"56 years by five years",
       Day(1962, 1, 2),
       Day(2018, 7, 25),
       TimeUnit::year,
       5,
       {"1965", "1970", "1975", "1980", "1985", "1990", "1995", "2000", "2005", "2010", "2015"}},
      {"three quarters",
       Day(2001, 2, 1),
       Day(2001, 10, 31),
       TimeUnit::month,
       1,
       {"Feb 2001", "Mar 2001", "Apr 2001", "May 2001", "Jun 2001", "Jul 2001", "Aug 2001", "Sep 2001", "Oct 2001"}},
      {"a span before 1970 by weeks",
       Day(1965, 3, 1),
       Day(1965, 4, 30),
       TimeUnit::week,
       1,
       {"1965-03-01", "1965-03-08", "1965-03-15", "1965-03-22", "1965-03-29", "1965-04-05", "1965-04-12", "1965-04-19",
        "1965-04-26"}},
  };
  // The last day of the week stands at 1000, where its label would end at
  // 1030, beyond the room: it is the span's last day, so its label moves in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeTicks ticks = ChooseTimeTicks(c.first, c.last, room, width);
    EXPECT_EQ(ticks.unit, c.unit);
    EXPECT_EQ(ticks.step, c.step);
    std::vector<std::string> labels;
    for (const Tick& tick : ticks.ticks) labels.push_back(tick.label);
    EXPECT_EQ(labels, c.labels);
  }
  // Quarters and the half-year labels of a narrow axis.
  const LabelRoom narrow{300, -25, 310, 10, 60};
  const TimeTicks quarters = ChooseTimeTicks(Day(2008, 1, 1), Day(2008, 12, 31), narrow, width);
  EXPECT_EQ(quarters.unit, TimeUnit::quarter);
  ASSERT_EQ(quarters.ticks.size(), 4u);
  EXPECT_EQ(quarters.ticks[1].label, "Q2 2008");
  EXPECT_EQ(quarters.ticks[1].at, Day(2008, 4, 1));
  // Labels centred on their ticks: the tick of 1 April 2008 stands at 91 of 365 days.
  EXPECT_DOUBLE_EQ(quarters.ticks[1].left, 91.0 / 365 * 300 - 21);
}

TEST(ChartLayout, ShortSpansNameTheirEnds) {
  // Labels of 6 pixels a character: an ISO date 60 wide, on an axis of 300
  // whose room reaches 10 beyond either end, so that a label centred on an
  // end leaves it by 20 and moves in to -10 or 250.
  const auto width = [](const std::string& label) { return 6.0 * static_cast<double>(label.size()); };
  const LabelRoom room{300, -10, 310, 10, 60};
  const LabelRoom narrow{100, -10, 110, 10, 60};
  struct Case {
    const char* what;
    int first;
    int last;
    LabelRoom room;
    std::vector<std::string> labels;
    std::vector<double> lefts;
  };
  const Case cases[] = {
      {"one day, centred", Day(2008, 3, 3), Day(2008, 3, 3), room, {"2008-03-03"}, {120}},
      {"two days", Day(2008, 3, 3), Day(2008, 3, 4), room, {"2008-03-03", "2008-03-04"}, {-10, 250}},
      {"three days",
       Day(2008, 3, 3),
       Day(2008, 3, 5),
       room,
       {"2008-03-03", "2008-03-04", "2008-03-05"},
       {-10, 120, 250}},
      // Seven days are too many ticks for 300 pixels: every second day,
      // from the even day number 13942 (2008-03-04).
      {"a week", Day(2008, 3, 3), Day(2008, 3, 9), room, {"2008-03-04", "2008-03-06", "2008-03-08"}, {20, 120, 220}},
      {"three weeks from a Monday",
       Day(2008, 3, 3),
       Day(2008, 3, 24),
       room,
       {"2008-03-03", "2008-03-10", "2008-03-17", "2008-03-24"},
       {-10, 70, 170, 250}},
      // The last day's label, moved in, would crowd the first's: left out.
      {"two days on a narrow axis", Day(2008, 3, 3), Day(2008, 3, 4), narrow, {"2008-03-03"}, {-10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeTicks ticks = ChooseTimeTicks(c.first, c.last, c.room, width);
    std::vector<std::string> labels;
    std::vector<double> lefts;
    for (const Tick& tick : ticks.ticks) {
      labels.push_back(tick.label);
      lefts.push_back(tick.left);
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(lefts, c.lefts);
  }

  // A surface of two days (no inset: the days at the frame's very ends) in
  // small pictures names both days, inside the picture and apart.
  ChartSpec surface;
  surface.xFirst = Day(2002, 11, 21);
  surface.xLast = Day(2002, 11, 22);
  surface.surface.columns = {surface.xFirst, surface.xLast};
  surface.surface.rowNames = {"1y", "10y"};
  surface.surface.values = {1, 2, 3, 4};
  surface.surface.barTitle = "Yield in %";
  for (const auto& [pictureWidth, pictureHeight] : {std::pair{400, 300}, std::pair{200, 200}, std::pair{1200, 600}}) {
    SCOPED_TRACE(std::to_string(pictureWidth) + "x" + std::to_string(pictureHeight));
    const ChartLayout layout = LayOutChart(surface, pictureWidth, pictureHeight);
    ASSERT_EQ(layout.xLabels.size(), 2u);
    EXPECT_EQ(layout.xLabels[0].text, "2002-11-21");
    EXPECT_EQ(layout.xLabels[1].text, "2002-11-22");
    EXPECT_TRUE(Inside(layout.xLabels[0].box, pictureWidth, pictureHeight));
    EXPECT_TRUE(Inside(layout.xLabels[1].box, pictureWidth, pictureHeight));
    EXPECT_LT(layout.xLabels[0].box.right(), layout.xLabels[1].box.left());
    EXPECT_EQ(layout.xTicks, (std::vector<double>{layout.left + 0.5, layout.right + 0.5}));
  }
}

TEST(ChartLayout, ValueAxesTakeRoundSteps) {
  struct Case {
    double lowest;
    double highest;
    double pixels;
    bool fixed;
    double axisLowest;
    double axisHighest;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, 100, 500, true, 0, 100, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
      {0, 100, 120, true, 0, 100, {"0", "50", "100"}},
      {1.83, 16.7, 400, false, 0, 18, {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18"}},
      {-0.4, 2.6, 300, false, -0.5, 3, {"-0.5", "0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}},
      {0.12, 0.37, 120, false, 0.1, 0.4, {"0.1", "0.2", "0.3", "0.4"}},
      {4.0, 4.0, 200, false, 3, 5, {"3.0", "3.5", "4.0", "4.5", "5.0"}},
      {NAN, 2, 200, false, 0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      // Labels beyond twelve digits take the exponent form, all of an axis
      // alike; up to twelve they stay as they are.
      {-1e300, 1e300, 200, false, -1e300, 1e300, {"-1e+300", "-5e+299", "0", "5e+299", "1e+300"}},
      {0, 1e-300, 200, false, 0, 1e-300, {"0", "2e-301", "4e-301", "6e-301", "8e-301", "1e-300"}},
      {0, 5e12, 200, false, 0, 5e12, {"0", "1e+12", "2e+12", "3e+12", "4e+12", "5e+12"}},
      {0, 9e11, 160, false, 0, 1e12, {"0", "2.5e+11", "5e+11", "7.5e+11", "1e+12"}},
      {0, 8e11, 120, true, 0, 8e11, {"0", "500000000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lowest) + " to " + std::to_string(c.highest));
    const ValueAxis axis = ChooseValueAxis(c.lowest, c.highest, c.pixels, 40, c.fixed);
    EXPECT_DOUBLE_EQ(axis.lowest, c.axisLowest);
    EXPECT_DOUBLE_EQ(axis.highest, c.axisHighest);
    std::vector<std::string> labels;
    for (const double tick : axis.ticks) labels.push_back(AxisLabel(axis, tick));
    EXPECT_EQ(labels, c.labels);
  }
  EXPECT_EQ(TickLabel(-0.0001, 1), "0.0");
  const ValueAxis years = ChooseValueAxis(0, 30, 400, 60, true, true);
  EXPECT_EQ(years.ticks, (std::vector<double>{0, 5, 10, 15, 20, 25, 30}));
}

// Ranges at the ends of what a double holds, or finer than its digits, give
// a finite axis with a few finite ticks within it, found at once.
TEST(ChartLayout, EveryValueAxisIsFinite) {
  constexpr double most = std::numeric_limits<double>::max();
  constexpr double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double lowest;
    double highest;
    double pixels;
    bool fixed;
  };
  const Case cases[] = {
      {0, 1e308, 400, false},
      {-1e308, 1e308, 400, false},
      {1e308, 1e308, 400, false},
      {most, most, 400, true},
      {-most, most, 400, true},
      {1, std::nextafter(1.0, 2.0), 400, false},
      {1, std::nextafter(1.0, 2.0), 400, true},
      {1e15, std::nextafter(1e15, 2e15), 400, false},
      {0, tiny, 400, false},
      {tiny, tiny, 400, true},
      {-1, 1, 40, false},
      {-1e300, 1e-300, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lowest) + " to " + std::to_string(c.highest) + (c.fixed ? ", fixed" : ""));
    const ValueAxis axis = ChooseValueAxis(c.lowest, c.highest, c.pixels, 40, c.fixed);
    ASSERT_TRUE(std::isfinite(axis.lowest) && std::isfinite(axis.highest));
    EXPECT_LT(axis.lowest, axis.highest);
    EXPECT_LE(axis.ticks.size(), static_cast<std::size_t>(c.pixels / 40) + 2);
    for (const double tick : axis.ticks) {
      EXPECT_TRUE(std::isfinite(tick));
      EXPECT_GE(tick, axis.lowest - (axis.highest - axis.lowest) * 1e-9);
      EXPECT_LE(tick, axis.highest + (axis.highest - axis.lowest) * 1e-9);
      const std::string label = AxisLabel(axis, tick);
      double read = 0;
      const std::from_chars_result result = std::from_chars(label.data(), label.data() + label.size(), read);
      EXPECT_EQ(result.ptr, label.data() + label.size()) << label;
    }
  }
}

TEST(ChartPeriods, MeansAndRangesOfEachPeriod) {
  // 2001-01-01 was a Monday.
  EXPECT_EQ(PeriodStart(Period::week, Day(2001, 1, 7)), Day(2001, 1, 1));
  EXPECT_EQ(PeriodStart(Period::week, Day(1965, 3, 3)), Day(1965, 3, 1));
  EXPECT_EQ(PeriodStart(Period::quarter, Day(2001, 8, 15)), Day(2001, 7, 1));
  EXPECT_EQ(NextPeriodStart(Period::quarter, Day(2001, 8, 15)), Day(2001, 10, 1));
  EXPECT_EQ(NextPeriodStart(Period::month, Day(2000, 2, 29)), Day(2000, 3, 1));
  EXPECT_EQ(NextPeriodStart(Period::year, Day(2000, 2, 29)), Day(2001, 1, 1));

  // January: 1, 3 and a gap; February nothing; March 5 alone.
  const std::vector<DayValue> values = {
      {Day(2001, 1, 2), 1}, {Day(2001, 1, 20), 3}, {Day(2001, 1, 22), noValue}, {Day(2001, 3, 1), 5}};
  const std::vector<PeriodValue> months = PeriodValues(values, Period::month, Day(2001, 1, 2), Day(2001, 3, 10));
  ASSERT_EQ(months.size(), 3u);
  EXPECT_DOUBLE_EQ(months[0].mean, 2);
  EXPECT_DOUBLE_EQ(months[0].lowest, 1);
  EXPECT_DOUBLE_EQ(months[0].highest, 3);
  EXPECT_DOUBLE_EQ(months[0].day, (Day(2001, 1, 2) + Day(2001, 1, 31)) / 2.0) << "the middle of its part of the span";
  EXPECT_TRUE(std::isnan(months[1].mean)) << "a month without a value is a gap";
  EXPECT_DOUBLE_EQ(months[1].day, (Day(2001, 2, 1) + Day(2001, 2, 28)) / 2.0);
  EXPECT_DOUBLE_EQ(months[2].mean, 5);
  EXPECT_DOUBLE_EQ(months[2].day, (Day(2001, 3, 1) + Day(2001, 3, 10)) / 2.0);
  const std::vector<PeriodValue> year = PeriodValues(values, Period::year, Day(2001, 1, 2), Day(2001, 3, 10));
  ASSERT_EQ(year.size(), 1u);
  EXPECT_DOUBLE_EQ(year[0].mean, 3);

  EXPECT_EQ(AutomaticPeriod(Day(1995, 1, 1), Day(2000, 1, 1), 1000), Period::none);
  EXPECT_EQ(AutomaticPeriod(Day(1962, 1, 2), Day(2018, 7, 25), 1100), Period::quarter);
  EXPECT_EQ(AutomaticPeriod(Day(1962, 1, 2), Day(2018, 7, 25), 2400), Period::month);
  EXPECT_EQ(AutomaticPeriod(Day(1962, 1, 2), Day(2018, 7, 25), 200), Period::year);
}

// Series that share a colour past the palette differ in their lines: at one
// place the pixels of a solid line and of a dashed, dotted or dash-dotted
// one differ, in the plot and in the legend; and no line nor marker at an
// axis's end touches the frame.
TEST(ChartPicture, SeriesOfOneColourDifferInTheirLines) {
  ASSERT_EQ(SeriesColour(0), SeriesColour(7));
  ASSERT_EQ(SeriesDash(0), Dash::solid);
  const auto drawn = [](std::size_t i, QImage& image) {
    ChartSpec chart = TimeChart(Day(2001, 1, 2), Day(2001, 12, 31));
    chart.series.resize(1);
    chart.series[0].colour = SeriesColour(i);
    chart.series[0].dash = SeriesDash(i);
    chart.series[0].marker = SeriesMarker(i);
    chart.series[0].points = {{static_cast<double>(Day(2001, 1, 2)), 100},
                              {static_cast<double>(Day(2001, 12, 31)), 100}};
    const ChartLayout layout = LayOutChart(chart, 600, 400);
    image = QImage(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintChart(painter, chart, layout);
    return layout;
  };
  // The pixels of the line at 100 % along its row, and of the legend's sample.
  const auto pattern = [](const QImage& image, int row, double from, double to) {
    std::string pixels;
    for (int x = static_cast<int>(from); x <= static_cast<int>(to); ++x)
      pixels += (image.pixel(x, row) & 0xFFFFFF) == (SeriesColour(0) & 0xFFFFFF) ? '#' : '.';
    return pixels;
  };
  QImage solid;
  const ChartLayout layout = drawn(0, solid);
  const int row = static_cast<int>(layout.At(layout.xFirst, 100).y());
  ASSERT_LT(row, layout.bottom);
  EXPECT_GT(row, layout.top) << "the highest value stands inside the frame";
  const double sampleLeft = layout.legend.front().sample.x() - layout.legendSampleWidth / 2;
  const double sampleRight = layout.legend.front().sample.x() + layout.legendSampleWidth / 2;
  const int sampleRow = static_cast<int>(layout.legend.front().sample.y());
  const std::string solidLine = pattern(solid, row, layout.left + 30, layout.right - 30);
  const std::string solidSample = pattern(solid, sampleRow, sampleLeft + 2, sampleRight - 2);
  EXPECT_EQ(solidLine.find('.'), std::string::npos) << solidLine;
  for (const std::size_t i : {7, 14, 21}) {
    SCOPED_TRACE(i);
    QImage other;
    drawn(i, other);
    EXPECT_NE(pattern(other, row, layout.left + 30, layout.right - 30), solidLine);
    EXPECT_NE(pattern(other, sampleRow, sampleLeft + 2, sampleRight - 2), solidSample);
    EXPECT_NE(SeriesMarker(i), SeriesMarker(0));
  }
  // The frame's top row holds no pixel of the line's colour.
  EXPECT_EQ(pattern(solid, layout.top, layout.left, layout.right).find('#'), std::string::npos);
}

// A chart whose values would be made up: a bare value axis (no tick, label
// nor grid row) and its note centred in the plot area on white, so that a
// line through the middle stops short of the letters, at every size.
TEST(ChartPicture, ANoteStandsCentredOverABareValueAxis) {
  ChartSpec chart = TimeChart(Day(2001, 1, 2), Day(2001, 1, 9));
  chart.title.clear();
  chart.series.resize(1);
  chart.series[0].name.clear();
  chart.series[0].colour = SeriesColour(0);
  chart.series[0].points = {{static_cast<double>(Day(2001, 1, 2)), 50}, {static_cast<double>(Day(2001, 1, 9)), 50}};
  chart.valueTicks = false;
  chart.note = "no 10y \u2212 3m spread on these days";
  for (const auto& [width, height] : {std::pair{1200, 150}, std::pair{200, 80}, std::pair{4000, 700}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const ChartLayout layout = LayOutChart(chart, width, height);
    EXPECT_TRUE(layout.values.ticks.empty());
    EXPECT_TRUE(layout.valueLabels.empty());
    ASSERT_EQ(layout.note.size(), 1u);
    const QRectF box = layout.note.front().box;
    EXPECT_EQ(layout.note.front().text, chart.note);
    EXPECT_EQ(layout.note.front().pixels, layout.style.textPixels);
    EXPECT_DOUBLE_EQ(box.center().x(), (layout.left + layout.right + 1) / 2.0);
    EXPECT_DOUBLE_EQ(box.center().y(), (layout.top + layout.bottom + 1) / 2.0);
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintChart(painter, chart, layout);
    painter.end();
    // The line's row: its colour left and right of the note's white box,
    // none within it; the box holds the note's dark letters.
    const int row = static_cast<int>(layout.At(layout.xFirst, 50).y());
    const auto lineAt = [&](double x) {
      return (image.pixel(static_cast<int>(x), row) & 0xFFFFFF) == (SeriesColour(0) & 0xFFFFFF);
    };
    const double pad = layout.style.pad;
    EXPECT_TRUE(lineAt(box.left() - pad - 2));
    EXPECT_TRUE(lineAt(box.right() + pad + 2));
    int line = 0;
    int dark = 0;
    for (int y = static_cast<int>(box.top()); y < static_cast<int>(box.bottom()); ++y)
      for (int x = static_cast<int>(box.left() - pad + 1); x < static_cast<int>(box.right() + pad - 1); ++x) {
        line += (image.pixel(x, y) & 0xFFFFFF) == (SeriesColour(0) & 0xFFFFFF) ? 1 : 0;
        dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
      }
    EXPECT_EQ(line, 0);
    EXPECT_GT(dark, 20);
    // No value label nor tick left of the frame, beneath the value title.
    int marks = 0;
    for (int y = layout.top + 2; y < layout.bottom - 2; ++y)
      for (int x = 0; x < layout.left - 1; ++x) marks += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(marks, 0);
  }
}

// However many series, the legend stays in the picture and off the plot;
// for as many as a command draws (12 days of curves, 11 terms) it takes
// at most a fifth of the height above the plot, or stands beside it.
TEST(ChartLayout, TheLegendKeepsToItsShare) {
  for (const std::size_t count : {1, 5, 12, 24}) {
    for (const auto& [width, height] : {std::pair{300, 200}, std::pair{1200, 600}, std::pair{2400, 1200}}) {
      SCOPED_TRACE(std::to_string(count) + " series at " + std::to_string(width) + "x" + std::to_string(height));
      ChartSpec chart = TimeChart(Day(2001, 1, 2), Day(2001, 12, 31));
      chart.series.resize(1);
      for (std::size_t i = 1; i < count; ++i) chart.series.push_back(chart.series.front());
      for (std::size_t i = 0; i < count; ++i) chart.series[i].name = "2001-11-" + std::to_string(10 + i);
      const ChartLayout layout = LayOutChart(chart, width, height);
      ASSERT_EQ(layout.legend.size(), count + 1);  // and the ring's entry
      for (const LegendEntry& entry : layout.legend) {
        EXPECT_TRUE(Inside(entry.text.box, width, height)) << entry.text.text;
        if (layout.legendBeside > 0) {
          EXPECT_GT(entry.sample.x() - layout.legendSampleWidth / 2, layout.right) << entry.text.text;
        } else {
          EXPECT_LE(entry.text.box.bottom(), layout.top) << entry.text.text;
          if (count <= 12) {
            EXPECT_LE(entry.text.box.bottom() - layout.legend.front().text.box.top(), 0.2 * height) << entry.text.text;
          }
        }
      }
      // The long title takes at most two lines, a pixel or more apart.
      EXPECT_LE(layout.title.size(), 2u);
      for (std::size_t i = 1; i < layout.title.size(); ++i)
        EXPECT_GE(layout.title[i].box.top(), layout.title[i - 1].box.bottom() + 1);
    }
  }
}

// A small chart in `format`, as bytes.
std::string Encoded(const std::string& format) {
  const ChartSpec chart = TimeChart(Day(2001, 1, 2), Day(2001, 12, 31));
  const ChartLayout layout = LayOutChart(chart, 400, 300);
  return EncodeChart(400, 300, format, [&](QPainter& painter) { PaintChart(painter, chart, layout); },
                     {{"Title", chart.title}, {"Source", "\"fits.csv\""}, {"Software", "termfit"}});
}

TEST(ChartOutput, SvgIsWellFormedAndHoldsTheTitle) {
  const std::string svg = Encoded("svg");
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  QString title;
  QString texts;
  QString viewBox;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"svg") viewBox = xml.attributes().value("viewBox").toString();
    if (xml.name() == u"title") title = xml.readElementText();
    if (xml.name() == u"text") texts += xml.readElementText() + "|";
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(viewBox.toStdString(), "0 0 400 300");
  EXPECT_EQ(title.toStdString(), TimeChart(Day(2001, 1, 2), Day(2001, 12, 31)).title);
  EXPECT_NE(texts.indexOf("Fitted MTBF in % of 360"), -1) << texts.toStdString();
  EXPECT_NE(texts.indexOf("fit at a bound"), -1) << texts.toStdString();
}

// The bytes `from` .. the next `to` after it in `text`.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = text.find(to, start + from.size());
  return end == std::string::npos ? "" : text.substr(start + from.size(), end - start - from.size());
}

TEST(ChartOutput, PdfIsWellFormedAndHoldsTheTitle) {
  const std::string pdf = Encoded("pdf");
  ASSERT_TRUE(pdf.starts_with("%PDF-1."));
  ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
  // startxref names the offset of the cross-reference table, and each of its
  // entries in use the offset of its object.
  const std::size_t xref = std::stoul(Between(pdf, "startxref\n", "\n"));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  const std::string table = pdf.substr(xref);
  const std::size_t count = std::stoul(Between(table, "xref\n0 ", "\n"));
  ASSERT_GT(count, 5u);
  std::size_t entry = table.find('\n', table.find("xref\n0 ") + 7) + 1;
  for (std::size_t object = 0; object < count; ++object, entry += 20) {
    const std::string line = table.substr(entry, 18);
    if (line.ends_with(" f")) continue;
    const std::size_t offset = std::stoul(line.substr(0, 10));
    EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0)
        << "object " << object;
  }
  // The title in the document's information, in UTF-16 with its byte order
  // mark, its brackets escaped.
  std::string utf16 = "\xFE\xFF";
  for (const char c : TimeChart(Day(2001, 1, 2), Day(2001, 12, 31)).title)
    utf16 += std::string(1, '\0') + (c == '(' || c == ')' ? "\\" : "") + c;
  EXPECT_EQ(Between(pdf, "/Title (", ")\n"), utf16);
  // A page of 400 x 300 points.
  EXPECT_NE(pdf.find("/MediaBox [0 0 400.000000 300.000000]"), std::string::npos);
}

}  // namespace
