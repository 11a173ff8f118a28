// The curves figure: the days' series, fitted and derived curves, title and
// axes, as `termfit curves` and the window's comparison draw them.
#include "figures/CurvesFigure.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "curves/Bootstrap.h"
#include "curves/ParCurves.h"

namespace {

// `count` and the noun, singular for 1: "1 valid point", "3 valid points".
std::string CountOf(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The steps of a fitted curve from the day's shortest term to its longest.
constexpr int curveSteps = 600;

// The smooth curve of `value` curveSteps steps from the shortest term of
// `fitted` (in term order) to its longest (beyond them a fit says nothing).
std::vector<ChartPoint> SmoothCurve(const std::vector<CurvePoint>& fitted,
                                    const std::function<double(double years)>& value) {
  std::vector<ChartPoint> curve;
  const double shortest = fitted.front().years;
  const double longest = fitted.back().years;
  for (int step = 0; step <= curveSteps; ++step) {
    const double years = shortest + (longest - shortest) * step / curveSteps;
    curve.push_back({years, value(years)});
  }
  return curve;
}

// What the title says was drawn with the model `model`: its fits, or for
// the `unfitted` days of `days` (their legend marks them "(points)") the
// observed points joined, or with `bootstrapped` (a view other than par)
// the curve bootstrapped from the observed yields, `tooFew` of them for
// too few points and the others for the constraints, or both.
std::string DrawnText(CurveModel model, bool bootstrapped, std::size_t unfitted, std::size_t tooFew, std::size_t days) {
  const std::string fits = std::string(InfoOf(model).title) + " fits";
  const std::string instead = bootstrapped ? "bootstrapped from the observed yields" : "the points joined";
  if (unfitted == 0) return ", " + fits;
  if (unfitted == days && tooFew == days) return ", " + instead + ", too few for " + fits;
  if (unfitted == days) return ", " + instead + ", no " + fits + " within the economic constraints";
  return ", " + fits + ", " + instead + " for " + CountOf(unfitted, "day");
}

// True when `points` valid points are too few for the model of `view`.
bool TooFewPoints(std::size_t points, const CurvesView& view) {
  return points < static_cast<std::size_t>(FewestPoints(*view.model, {}, view.constraints));
}

// Why the model of `view` gives no fit of a day of `points` valid points,
// and after "; " `outcome`, how the day is drawn instead: "3 valid points,
// fewer than the 4 that nelson-siegel fits; <outcome>", or on a day of
// enough points the economic constraints' reason.
std::string NoFitNote(std::size_t points, const CurvesView& view, const std::string& outcome) {
  const std::string reason = TooFewPoints(points, view)
                                 ? CountOf(points, "valid point") + ", fewer than the " +
                                       std::to_string(FewestPoints(*view.model, {}, view.constraints)) + " that " +
                                       CurveModelName(*view.model) + " fits"
                                 : EconomicNoFitReason(*view.model);
  return reason + "; " + outcome;
}

// `drawing` marked as the day of `points` valid points that the model of
// `view` cannot fit, with the note of NoFitNote.
void MarkUnfitted(DayDrawing& drawing, std::size_t points, const CurvesView& view, const std::string& outcome) {
  drawing.fitted = false;
  drawing.tooFew = TooFewPoints(points, view);
  drawing.note = NoFitNote(points, view, outcome);
}

}  // namespace

const char* ViewName(const CurvesView& view) { return view.change ? "change" : NameOf(view.show); }

CurvesFigure::CurvesFigure(const CurvesView& view) : view_(view) {
  if (view_.change) view_.show = CurveSeries::par;
  const SeriesInfo& shown = InfoOf(view_.show);
  chart_.title = shown.title;
  if (!view_.model && view_.show != CurveSeries::par) chart_.title += ", bootstrapped from the observed yields";
  chart_.valueTitle = shown.valueTitle;
  // A change view names its first day in Chart(), once it has one.
  chart_.zeroLine = view_.change;
  chart_.xTitle = "Term in years";
  chart_.timeAxis = false;
  chart_.xFirst = 0;
  chart_.xLast = 30;
}

DayDrawing DrawDay(const CurvesView& view, const std::vector<CurvePoint>& valid) {
  DayDrawing drawing;
  for (const CurvePoint& point : valid) drawing.points.push_back({point.years, point.rate});
  if (valid.empty()) return drawing;
  if (view.show != CurveSeries::par) {
    // The curve of the day's discount function: of the model's fit, or of
    // the observed yields without a model or when it cannot fit the day.
    // The curve runs up to where no positive discount factor prices the
    // day's bonds.
    std::optional<CurveFit> fit;
    if (view.model) {
      fit = FitCurve(*view.model, valid, {}, view.constraints);
      if (!fit) MarkUnfitted(drawing, valid.size(), view, "its curve comes from its observed yields");
    }
    const auto curve = std::make_shared<const DiscountCurve>(fit ? DiscountCurve(FittedParCurve(*fit))
                                                                 : DiscountCurve(ObservedParCurve(valid)));
    drawing.value = [curve, show = view.show](double years) { return ValueOf(*curve, show, years); };
    for (ChartPoint& point : drawing.points) point.y = drawing.value(point.x);
    drawing.curve = SmoothCurve(valid, drawing.value);
  } else if (view.model) {
    const std::optional<CurveFit> fit = FitCurve(*view.model, valid, {}, view.constraints);
    if (!fit) {
      MarkUnfitted(drawing, valid.size(), view, "its points are joined by lines");
      return drawing;
    }
    drawing.value = [fit = *fit](double years) { return CurveRate(fit, years); };
    drawing.curve = SmoothCurve(valid, drawing.value);
  }
  return drawing;
}

DayDrawing DrawChange(const CurvesView& view, const std::vector<CurvePoint>& first,
                      const std::vector<CurvePoint>& valid) {
  DayDrawing drawing;
  std::optional<CurveFit> firstFit, fit;
  if (view.model) {
    firstFit = FitCurve(*view.model, first, {}, view.constraints);
    fit = FitCurve(*view.model, valid, {}, view.constraints);
    if (!fit) {
      MarkUnfitted(drawing, valid.size(), view, "its change is of the points joined");
    } else if (!firstFit) {
      drawing.fitted = false;
      drawing.tooFew = TooFewPoints(first.size(), view);
    }
  }
  const bool ofTheFits = view.model && drawing.fitted;
  if (ofTheFits)
    drawing.value = [firstFit = *firstFit, fit = *fit](double years) {
      return (CurveRate(fit, years) - CurveRate(firstFit, years)) * 100;
    };
  for (const CurvePoint& point : valid) {
    const auto before = std::find_if(first.begin(), first.end(),
                                     [&](const CurvePoint& earlier) { return earlier.years == point.years; });
    if (before != first.end()) drawing.points.push_back({point.years, (point.rate - before->rate) * 100});
  }
  if (drawing.points.empty()) {
    drawing.note = "no term in common with the first day, so no change from it";
    drawing.value = {};
    return drawing;
  }
  if (ofTheFits) {
    const std::vector<CurvePoint> span = {{std::max(valid.front().years, first.front().years), 0},
                                          {std::min(valid.back().years, first.back().years), 0}};
    drawing.curve = SmoothCurve(span, drawing.value);
  }
  return drawing;
}

std::function<double(double years)> CurvesFigure::AddDay(const std::string& iso, std::size_t index,
                                                         const std::vector<CurvePoint>& valid, std::ostream& err,
                                                         std::string_view lineStart) {
  if (view_.change && days_ == 0) {
    // The day the others are measured from.
    if (view_.model && !FitCurve(*view_.model, valid, {}, view_.constraints))
      err << lineStart << iso << ": " << NoFitNote(valid.size(), view_, "the changes from it are of the points joined")
          << '\n';
    firstIso_ = iso;
    firstValid_ = valid;
    ++days_;
    return {};
  }
  DayDrawing drawing = view_.change ? DrawChange(view_, firstValid_, valid) : DrawDay(view_, valid);
  AddDrawing(iso, index, drawing, err, lineStart);
  return std::move(drawing.value);
}

void CurvesFigure::AddDrawing(const std::string& iso, std::size_t index, const DayDrawing& drawing, std::ostream& err,
                              std::string_view lineStart, std::optional<Dash> dash) {
  if (!drawing.note.empty()) err << lineStart << iso << ": " << drawing.note << '\n';
  // The day's points, unjoined under a curve of its own in the same colour
  // and dash. Only observed values are marked: the quoted yields and their
  // changes, never the zero, forward or discount values at their terms.
  ChartSeries points;
  points.name = iso;
  if (view_.show != CurveSeries::par) points.name += std::string(" ") + NameOf(view_.show);
  if (!drawing.fitted) points.name += " (points)";
  points.colour = SeriesColour(index);
  points.dash = dash.value_or(SeriesDash(index));
  points.marker = view_.show == CurveSeries::par ? SeriesMarker(index) : Marker::none;
  points.points = drawing.points;
  points.line = drawing.curve.empty();
  points.legendLine = !points.line;
  chart_.series.push_back(points);
  if (!drawing.curve.empty()) {
    ChartSeries curve;
    curve.colour = points.colour;
    curve.dash = points.dash;
    curve.smooth = true;
    curve.points = drawing.curve;
    chart_.series.push_back(std::move(curve));
  }
  ++days_;
  if (!drawing.fitted) ++unfitted_;
  if (!drawing.fitted && drawing.tooFew) ++tooFew_;
}

ChartSpec CurvesFigure::Chart() const {
  ChartSpec chart = chart_;
  // The days drawn: with a change view, those measured from the first.
  const std::size_t drawn = view_.change && days_ > 0 ? days_ - 1 : days_;
  if (view_.change) {
    chart.title = "Yield curve changes from " + firstIso_;
    chart.valueTitle = "Change from " + firstIso_ + " in bp";
  }
  if (view_.model && drawn > 0) {
    chart.title += DrawnText(*view_.model, view_.show != CurveSeries::par, unfitted_, tooFew_, drawn);
    // (A legend marks the days drawn otherwise only among days that differ.)
    if (unfitted_ == drawn)
      for (ChartSeries& series : chart.series) series.name = series.name.substr(0, series.name.find(" (points)"));
  }
  return chart;
}

std::vector<std::pair<std::string, std::string>> CurvesTexts(const CurvesView& view, const std::string& title,
                                                             const std::string& drawn, const std::string& path) {
  std::vector<std::pair<std::string, std::string>> texts = {{"Title", title}, {"Dates", drawn}};
  if (view.model) texts.push_back({"Model", CurveModelName(*view.model)});
  if (view.change || view.show != CurveSeries::par) texts.push_back({"Curve", ViewName(view)});
  texts.push_back({"Data file", path});
  texts.push_back({"Software", "termfit"});
  return texts;
}
