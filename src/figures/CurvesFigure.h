#pragma once
// The figure of `termfit curves` and of the window's comparison: the yield
// curves of several days on one term axis of 0 to 30 years, each day in a
// colour and a marker of its own (SeriesColour, SeriesMarker), its points
// joined by lines or under the smooth curve of a fitted model, as quoted
// (par) or as the zero-coupon yields, instantaneous forward rates or
// discount factors of its discount function, or as the change of each later
// day's yield curve from the first day's in basis points; a legend of the
// dates and a title naming the curve shown (the data file is named in the
// picture's texts, CurvesTexts).
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ChartPicture.h"
#include "curves/Curves.h"
#include "curves/Series.h"

// The most days one curves figure shows.
inline constexpr std::size_t mostCurveDays = 12;

// How a curves figure shows its days: with or without a fitted model (the
// fits of `model` under `constraints`), and which curve (par, zero, forward
// or discount; never forward1y), or, with `change`, how each later day's
// par curve (the points joined, or the model's fit) moved from the first
// day's, in basis points (`show` is par then).
struct CurvesView {
  std::optional<CurveModel> model;
  CurveConstraints constraints = CurveConstraints::Economic;  // of the fits of `model`
  CurveSeries show = CurveSeries::par;                        // par, zero, forward or discount
  bool change = false;                                        // the change from the first day
};

// The view's name in file names and on the command line: "change" with
// `change`, else NameOf(show) ("par", "zero", "forward", "discount").
const char* ViewName(const CurvesView& view);

// One day drawn under a view, its model fitted: the day's points at their
// terms (on the curve shown, for a view other than par), and either their
// joining lines or the smooth curve of the view sampled from the day's
// shortest term to its longest.
struct DayDrawing {
  std::vector<ChartPoint> points;  // term in years, value of the curve shown
  std::vector<ChartPoint> curve;   // the smooth curve; empty when the points are joined
  bool fitted = true;              // false: the view's model could not fit the day
  bool tooFew = false;             // and that for too few points, not for its constraints
  std::string note;                // then why: "3 valid points, fewer than the 5 that ..."
  // The curve drawn as a function of the term in years: the fitted model's
  // yield (a par view with a model), the view's curve of the day's discount
  // function (another view); empty for joined points.
  std::function<double(double years)> value;
};

// The drawing of the day of valid points `valid` (CurvePointsOf, in term
// order) under `view`: with a par view and a model, the model's fitted curve
// (the points then unjoined); with another view, the curve of its discount
// function (from the model's fit, or the observed yields when there is no
// model or it cannot fit the day) with the points moved onto it; with a par
// view without a model, the points joined. A day too short for the model
// keeps its lines (par) or takes its curve from the observed yields, with
// `fitted` false and the note.
DayDrawing DrawDay(const CurvesView& view, const std::vector<CurvePoint>& valid);

// The drawing of the change of the day of valid points `valid` from the day
// of valid points `first` (both CurvePointsOf, in term order) under the
// change view `view`, in basis points: at the terms both days have, joined
// by lines, without a model or when the model cannot fit either day
// (`fitted` false, the note saying so when it is this day's fault); with a
// model, the change of the two fits as the smooth curve over the terms both
// days span, the observed changes beside it. No shared term: no points, and
// the note.
DayDrawing DrawChange(const CurvesView& view, const std::vector<CurvePoint>& first,
                      const std::vector<CurvePoint>& valid);

// The curves figure, built day by day as its days are read.
class CurvesFigure {
 public:
  // The figure for `view` before any day: its title names the curve shown
  // (and "bootstrapped from the observed yields" for a curve other than par
  // without a model); the value axis's title; the term axis from 0 to 30
  // years.
  explicit CurvesFigure(const CurvesView& view);

  // Adds the series of the day `iso`, the `index`-th of the figure, from its
  // valid points `valid` (CurvePointsOf, in term order): its points; with a
  // par view and a model, the model's fitted curve as a smooth series in the
  // same colour and dash (the points then unjoined); with another view, the
  // curve of its discount function (from the model's fit, or the observed
  // yields) with the points moved onto it and unmarked (only observed
  // values carry a marker: the yields and their changes). A day the model
  // cannot fit gets a line "<lineStart><iso>: ..." on `err` and keeps its
  // lines, or its curve from the observed yields, and its legend "(points)".
  // With a change view, the first day added is the day the others are
  // measured from and gets no series of its own (a line on `err` when the
  // model cannot fit it); each later one is drawn as DrawChange gives it.
  // Gives the curve drawn, as a function of the term in years: the fitted
  // model's yield (a par view with a model), the view's curve of the day's
  // discount function (another view), the change of the fits (a change view
  // with a model); nothing for a par or change view without a model (the
  // points are joined) or with a model that cannot fit the day, nor for the
  // first day of a change view.
  std::function<double(double years)> AddDay(const std::string& iso, std::size_t index,
                                             const std::vector<CurvePoint>& valid, std::ostream& err,
                                             std::string_view lineStart);
  // Adds the day `iso` as AddDay does, from its drawing (DrawDay under the
  // figure's view), in the colour, dash and marker of `index`, or in `dash`
  // when given; its note, if any, as a line "<lineStart><iso>: <note>" on
  // `err`.
  void AddDrawing(const std::string& iso, std::size_t index, const DayDrawing& drawing, std::ostream& err,
                  std::string_view lineStart, std::optional<Dash> dash = std::nullopt);

  // True before the first day, and with a change view before the second.
  bool Empty() const { return days_ == 0 || (view_.change && days_ == 1); }

  // The chart of the days added: with a model, its title says what was
  // drawn (the model's fits, the points joined for the days it cannot fit,
  // or both), and the legend marks "(points)" only among days that differ.
  ChartSpec Chart() const;

 private:
  CurvesView view_;
  ChartSpec chart_;
  // The change view's first day: its date and its valid points.
  std::string firstIso_;
  std::vector<CurvePoint> firstValid_;
  std::size_t days_ = 0;      // the days added
  std::size_t unfitted_ = 0;  // those of them the model could not fit
  std::size_t tooFew_ = 0;    // those of them it could not fit for too few points
};

// The texts of the figure's picture (the PNG text chunks, the SVG
// description): Title `title`, Dates `drawn` (the dates drawn, separated by
// commas), the Model and the Curve (ViewName) when not par, the Data file `path`, and
// Software "termfit".
std::vector<std::pair<std::string, std::string>> CurvesTexts(const CurvesView& view, const std::string& title,
                                                             const std::string& drawn, const std::string& path);
