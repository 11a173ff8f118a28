// The curves figure: the days' series, fitted and derived curves, title and
// axes, as `termfit curves` and the window's comparison draw them.
#include "figures/CurvesFigure.h"

#include <filesystem>
#include <functional>

#include "curves/Bootstrap.h"
#include "curves/ParCurves.h"

namespace {

// "1 valid point", "3 valid points".
std::string ValidPoints(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " valid point" : " valid points");
}

// The series of one day of `points`, its valid points (CurvePointsOf).
ChartSeries CurveOf(const std::string& iso, const std::vector<CurvePoint>& points, std::size_t index) {
  ChartSeries series;
  series.name = iso;
  series.colour = SeriesColour(index);
  series.marker = SeriesMarker(index);
  for (const CurvePoint& point : points) series.points.push_back({point.years, point.rate});
  return series;
}

const char* ModelTitle(CurveModel model) { return model == CurveModel::NelsonSiegel ? "Nelson-Siegel" : "Svensson"; }

// The steps of a fitted curve from the day's shortest term to its longest.
constexpr int curveSteps = 600;

// A smooth series of `value` in `colour`, curveSteps steps from the
// shortest term of `fitted` (in term order) to its longest.
ChartSeries SmoothCurve(QRgb colour, const std::vector<CurvePoint>& fitted,
                        const std::function<double(double years)>& value) {
  ChartSeries curve;
  curve.colour = colour;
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
// `err`.
void AddFittedCurve(ChartSpec& chart, const std::string& iso, const std::vector<CurvePoint>& fitted, CurveModel model,
                    CurveConstraints constraints, std::ostream& err) {
  ChartSeries& points = chart.series.back();
  const std::optional<CurveFit> fit = FitCurve(model, fitted, {}, constraints);
  if (!fit) {
    err << "termfit curves: " << iso << ": " << ValidPoints(fitted.size()) << ", fewer than the "
        << FewestPoints(model, {}, constraints) << " that " << CurveModelName(model)
        << " fits; its points are joined by lines\n";
    return;
  }
  points.line = false;
  points.legendLine = true;
  chart.series.push_back(SmoothCurve(points.colour, fitted, [&](double years) { return CurveRate(*fit, years); }));
}

// The day's curve of `view.show` from the discount function of its points
// `fitted` (in term order): of the fitted curve of the view's model, or of
// the observed yields without it or when the model cannot fit the day
// (after a line on `err`). The day's last series of `chart` gets its markers
// at the observed terms, on the curve; the curve, a smooth series of its own
// in the same colour, runs from the day's shortest term to its longest, up
// to where no positive discount factor prices its bonds.
void AddDerivedCurve(ChartSpec& chart, const std::string& iso, const std::vector<CurvePoint>& fitted,
                     const CurvesView& view, std::ostream& err) {
  std::optional<CurveFit> fit;
  if (view.model) {
    fit = FitCurve(*view.model, fitted, {}, view.constraints);
    if (!fit)
      err << "termfit curves: " << iso << ": " << ValidPoints(fitted.size()) << ", fewer than the "
          << ParameterCount(*view.model) << " that " << CurveModelName(*view.model)
          << " fits; its curve comes from its observed yields\n";
  }
  const DiscountCurve curve = fit ? DiscountCurve::OfFit(*fit, fitted) : DiscountCurve(ObservedParCurve(fitted));
  ChartSeries& points = chart.series.back();
  points.name += std::string(" ") + NameOf(view.show);
  points.line = false;
  points.legendLine = true;
  for (ChartPoint& point : points.points) point.y = ValueOf(curve, view.show, point.x);
  chart.series.push_back(
      SmoothCurve(points.colour, fitted, [&](double years) { return ValueOf(curve, view.show, years); }));
}

// The words of the picture for the curve it shows: the title's beginning
// and the value axis.
struct ShownCurve {
  const char* title;
  const char* valueTitle;
};

ShownCurve ShownCurveOf(CurveSeries show) {
  switch (show) {
    case CurveSeries::zero:
      return {"Zero-coupon yield curves", "Zero-coupon yield in %, continuously compounded"};
    case CurveSeries::forward:
      return {"Instantaneous forward rate curves", "Forward rate in %, continuously compounded"};
    case CurveSeries::discount:
      return {"Discount functions", "Discount factor"};
    default:
      return {"Yield curves", "Yield in %"};
  }
}

}  // namespace

ChartSpec CurvesChart(const CurvesView& view, const std::string& path) {
  ChartSpec chart;
  const ShownCurve shown = ShownCurveOf(view.show);
  chart.title = shown.title + (", " + std::filesystem::path(path).filename().string());
  if (view.model) chart.title += ", " + std::string(ModelTitle(*view.model)) + " fits";
  if (!view.model && view.show != CurveSeries::par) chart.title += ", bootstrapped from the observed yields";
  chart.valueTitle = shown.valueTitle;
  chart.xTitle = "Term in years";
  chart.timeAxis = false;
  chart.xFirst = 0;
  chart.xLast = 30;
  return chart;
}

void AddDayCurves(ChartSpec& chart, const std::string& iso, std::size_t index, const std::vector<CurvePoint>& valid,
                  const CurvesView& view, std::ostream& err) {
  chart.series.push_back(CurveOf(iso, valid, index));
  if (view.show != CurveSeries::par) {
    AddDerivedCurve(chart, iso, valid, view, err);
  } else if (view.model) {
    AddFittedCurve(chart, iso, valid, *view.model, view.constraints, err);
  }
}

std::function<double(double years)> DayCurveOf(const std::vector<CurvePoint>& valid, const CurvesView& view) {
  std::optional<CurveFit> fit;
  if (view.model) fit = FitCurve(*view.model, valid, {}, view.constraints);
  if (view.show == CurveSeries::par) {
    if (!fit) return {};
    return [fitted = *fit](double years) { return CurveRate(fitted, years); };
  }
  const DiscountCurve curve = fit ? DiscountCurve::OfFit(*fit, valid) : DiscountCurve(ObservedParCurve(valid));
  return [curve, show = view.show](double years) { return ValueOf(curve, show, years); };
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
