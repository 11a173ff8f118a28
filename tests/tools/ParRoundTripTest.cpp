// The round trip par -> discount -> par on every day of the FRED table as
// termfit imports it: the day's points with its 1-month yield, fitted by
// each curve model or taken as observed, bootstrapped, and the par yields
// recomputed from the discount factors at every half-year. Skipped when the
// real data are absent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Days.h"
#include "ImportCommand.h"
#include "TestSupport.h"
#include "curves/Bootstrap.h"
#include "curves/Curves.h"
#include "curves/ParCurves.h"
#include "termdata/TermData.h"

namespace {

// The largest |par(k/2) - ParOfDiscount(k)| of `curve` over the half-years
// to 30 years.
double LargestRoundTripError(const DiscountCurve& curve) {
  double largest = 0.0;
  for (int k = 1; k <= 60; ++k) largest = std::max(largest, std::abs(curve.ParOfDiscount(k) - curve.Par(k / 2.0)));
  return largest;
}

TEST(ParRoundTripTest, ParThroughTheDiscountFactorsAndBackOnEveryDayOfTheImport) {
  SKIP_WITHOUT_SHARED(table, "fred-treasury-daily.tsv");
  const TempWorkDir dir;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(importCommand.Run({"--out", "fred.txt", table.string()}, {STDIN_FILENO, out, err}), 0) << err.str();
  int days = 0;
  int withOneMonth = 0;
  ForEachDataLine((dir.Path() / "fred.txt").string(), [&](std::string_view line) {
    const std::vector<CurvePoint> points = CurvePointsOf(WithOneMonth(LineToPoints(line), line));
    if (points.empty()) return true;
    ++days;
    if (points.front().years == 1.0 / 12) ++withOneMonth;
    const std::string key(KeyOfLine(line));
    EXPECT_LE(LargestRoundTripError(DiscountCurve(ObservedParCurve(points))), 1e-10) << key << " observed";
    for (const CurveModel model : {CurveModel::NelsonSiegel, CurveModel::Svensson}) {
      const std::optional<CurveFit> fit = FitCurve(model, points);
      if (fit) {
        EXPECT_LE(LargestRoundTripError(DiscountCurve(FittedParCurve(*fit))), 1e-10) << key;
      }
    }
    return true;
  });
  EXPECT_GT(days, 14000);
  // The 1-month column from 31 July 2001 on.
  EXPECT_GT(withOneMonth, 4000);
}

}  // namespace
