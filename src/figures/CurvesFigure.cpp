// The curves figure: the days' series, fitted and derived curves, title and
// axes, as `termfit curves` and the window's comparison draw them.
#include "figures/CurvesFigure.h"

#include <filesystem>
#include <functional>

#include "curves/Bootstrap.h"
#include "curves/ParCurves.h"

namespace {

// `count` and the noun, singular for 1: "1 valid point", "3 valid points".
std::string CountOf(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The series of one day of `points`, its valid points (CurvePointsOf).
ChartSeries CurveOf(const std::string& iso, const std::vector<CurvePoint>& points, std::size_t index) {
  ChartSeries series;
  series.name = iso;
  series.colour = SeriesColour(index);
  series.dash = SeriesDash(index);
  series.marker = SeriesMarker(index);
  for (const CurvePoint& point : points) series.points.push_back({point.years, point.rate});
  return series;
}

// The steps of a fitted curve from the day's shortest term to its longest.
constexpr int curveSteps = 600;

// A smooth series of `value` in the colour and dash of the day's series
// `day`, curveSteps steps from the shortest term of `fitted` (in term order)
// to its longest.
ChartSeries SmoothCurve(const ChartSeries& day, const std::vector<CurvePoint>& fitted,
                        const std::function<double(double years)>& value) {
  ChartSeries curve;
  curve.colour = day.colour;
  curve.dash = day.dash;
  curve.smooth = true;
  const double shortest = fitted.front().years;
  const double longest = fitted.back().years;
  for (int step = 0; step <= curveSteps; ++step) {
    const double years = shortest + (longest - shortest) * step / curveSteps;
    curve.points.push_back({years, value(years)});
  }
  return curve;
}

// The fitted curve of `model` through `fitted`, the valid points of the
// day `iso` (in term order) that the last series of `chart` shows, as a
// smooth series of its own in the same colour from the day's shortest term
// to its longest (beyond them a fit says nothing), the day's points then
// drawn without their joining lines; a day with fewer points than the fit
// under `constraints` takes (FewestPoints) keeps its lines after a line on
// `err` that begins with `lineStart`. The fit, when the day was fitted.
std::optional<CurveFit> AddFittedCurve(ChartSpec& chart, const std::string& iso, const std::vector<CurvePoint>& fitted,
                                       CurveModel model, CurveConstraints constraints, std::ostream& err,
                                       std::string_view lineStart) {
  ChartSeries& points = chart.series.back();
  const std::optional<CurveFit> fit = FitCurve(model, fitted, {}, constraints);
  if (!fit) {
    err << lineStart << iso << ": " << CountOf(fitted.size(), "valid point") << ", fewer than the "
        << FewestPoints(model, {}, constraints) << " that " << CurveModelName(model)
        << " fits; its points are joined by lines\n";
    return std::nullopt;
  }
  points.line = false;
  points.legendLine = true;
  chart.series.push_back(SmoothCurve(points, fitted, [&](double years) { return CurveRate(*fit, years); }));
  return fit;
}

// The day's curve of `view.show` from the discount function of its points
// `fitted` (in term order): of the fitted curve of the view's model, or of
// the observed yields without it or when the model cannot fit the day
// (after a line on `err` that begins with `lineStart`). The day's last
// series of `chart` gets its markers at the observed terms, on the curve;
// the curve, a smooth series of its own in the same colour, runs from the
// day's shortest term to its longest, up to where no positive discount
// factor prices its bonds. Gives the discount function, and whether it is
// of the fit.
struct DerivedCurve {
  DiscountCurve curve;
  bool ofTheFit;
};
DerivedCurve AddDerivedCurve(ChartSpec& chart, const std::string& iso, const std::vector<CurvePoint>& fitted,
                             const CurvesView& view, std::ostream& err, std::string_view lineStart) {
  std::optional<CurveFit> fit;
  if (view.model) {
    fit = FitCurve(*view.model, fitted, {}, view.constraints);
    if (!fit)
      err << lineStart << iso << ": " << CountOf(fitted.size(), "valid point") << ", fewer than the "
          << ParameterCount(*view.model) << " that " << CurveModelName(*view.model)
          << " fits; its curve comes from its observed yields\n";
  }
  DiscountCurve curve = fit ? DiscountCurve::OfFit(*fit, fitted) : DiscountCurve(ObservedParCurve(fitted));
  ChartSeries& points = chart.series.back();
  points.name += std::string(" ") + NameOf(view.show);
  points.line = false;
  points.legendLine = true;
  for (ChartPoint& point : points.points) point.y = ValueOf(curve, view.show, point.x);
  chart.series.push_back(SmoothCurve(points, fitted, [&](double years) { return ValueOf(curve, view.show, years); }));
  return {std::move(curve), fit.has_value()};
}

// What the title says was drawn with the model `model`: its fits, or the
// observed points for the `unfitted` days of `days` (their legend marks
// them "(points)"), or both.
std::string DrawnText(CurveModel model, std::size_t unfitted, std::size_t days) {
  const std::string fits = std::string(InfoOf(model).title) + " fits";
  if (unfitted == 0) return ", " + fits;
  if (unfitted == days) return ", the points joined, too few for " + fits;
  return ", " + fits + ", the points joined for " + CountOf(unfitted, "day");
}

}  // namespace

CurvesFigure::CurvesFigure(const CurvesView& view, const std::string& path) : view_(view) {
  const SeriesInfo& shown = InfoOf(view.show);
  chart_.title = shown.title + (", " + std::filesystem::path(path).filename().string());
  if (!view.model && view.show != CurveSeries::par) chart_.title += ", bootstrapped from the observed yields";
  chart_.valueTitle = shown.valueTitle;
  chart_.xTitle = "Term in years";
  chart_.timeAxis = false;
  chart_.xFirst = 0;
  chart_.xLast = 30;
}

std::function<double(double years)> CurvesFigure::AddDay(const std::string& iso, std::size_t index,
                                                         const std::vector<CurvePoint>& valid, std::ostream& err,
                                                         std::string_view lineStart) {
  const std::size_t first = chart_.series.size();
  chart_.series.push_back(CurveOf(iso, valid, index));
  std::function<double(double years)> dayCurve;
  bool fitted = true;
  if (view_.show != CurveSeries::par) {
    DerivedCurve derived = AddDerivedCurve(chart_, iso, valid, view_, err, lineStart);
    fitted = derived.ofTheFit || !view_.model;
    dayCurve = [curve = std::move(derived.curve), show = view_.show](double years) {
      return ValueOf(curve, show, years);
    };
  } else if (view_.model) {
    const std::optional<CurveFit> fit =
        AddFittedCurve(chart_, iso, valid, *view_.model, view_.constraints, err, lineStart);
    fitted = fit.has_value();
    if (fit) dayCurve = [fit = *fit](double years) { return CurveRate(fit, years); };
  }
  ++days_;
  if (!fitted) {
    ++unfitted_;
    chart_.series[first].name += " (points)";
  }
  return dayCurve;
}

ChartSpec CurvesFigure::Chart() const {
  ChartSpec chart = chart_;
  if (view_.model) {
    chart.title += DrawnText(*view_.model, unfitted_, days_);
    // (A legend marks the days drawn otherwise only among days that differ.)
    if (unfitted_ == days_)
      for (ChartSeries& series : chart.series) series.name = series.name.substr(0, series.name.find(" (points)"));
  }
  return chart;
}

std::vector<std::pair<std::string, std::string>> CurvesTexts(const CurvesView& view, const std::string& title,
                                                             const std::string& drawn, const std::string& path) {
  std::vector<std::pair<std::string, std::string>> texts = {{"Title", title}, {"Dates", drawn}};
  if (view.model) texts.push_back({"Model", CurveModelName(*view.model)});
  if (view.show != CurveSeries::par) texts.push_back({"Curve", NameOf(view.show)});
  texts.push_back({"Data file", path});
  texts.push_back({"Software", "termfit"});
  return texts;
}
