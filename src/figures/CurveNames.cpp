// The names of the curves and the curve models, and a curve's value.
#include "figures/CurveNames.h"

#include <cstddef>

const char* NameOf(CurveSeries series) { return curveSeriesNames[static_cast<std::size_t>(series)]; }

double ValueOf(const DiscountCurve& curve, CurveSeries series, double years) {
  switch (series) {
    case CurveSeries::par:
      return curve.Par(years);
    case CurveSeries::zero:
      return curve.Zero(years);
    case CurveSeries::forward:
      return curve.Forward(years);
    case CurveSeries::forward1y:
      return curve.Forward1y(years);
    case CurveSeries::discount:
      return curve.Discount(years);
  }
  return curve.Par(years);
}

const char* CurveModelName(CurveModel model) {
  return model == CurveModel::NelsonSiegel ? "nelson-siegel" : "svensson";
}
