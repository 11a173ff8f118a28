// The residual columns of a curve model's fit: their names, their terms and
// the fields of one day.
#include "Residuals.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "RateSeries.h"
#include "platform/NumberText.h"

// Names the residual columns and fills them for one day; the header and the fields both walk
// residualMonths, so column and value stay matched. ResidualMonthsOf compares against the names
// ResidualColumnName makes, so the two cannot drift apart.
std::string ResidualColumnName(int months) { return "resid_" + TermName(months); }

std::optional<int> ResidualMonthsOf(std::string_view name) {
  for (const int months : residualMonths)
    if (name == ResidualColumnName(months)) return months;
  return std::nullopt;
}

std::string ResidualHeader() {
  std::string header;
  for (const int months : residualMonths) header += ',' + ResidualColumnName(months);
  return header;
}

std::string ResidualFields(const CurveFit& fit, std::span<const CurvePoint> points) {
  std::string fields;
  for (const int months : residualMonths) {
    // The comma comes before the search, so a term without a point still keeps its empty column.
    fields += ',';
    // Years times 12 may miss the whole month by a rounding error, hence the tolerance in place of
    // equality.
    const auto point = std::find_if(points.begin(), points.end(),
                                    [months](const CurvePoint& p) { return std::abs(p.years * 12 - months) < 1e-9; });
    if (point != points.end()) fields += SeventeenDigits(100 * (point->rate - CurveRate(fit, point->years)));
  }
  return fields;
}
