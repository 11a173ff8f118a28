// The fits of the real yield data: the search against brute force over much
// finer grids of the decay parameters, and Svensson's nesting of
// Nelson-Siegel over every day. Skipped when the data file is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "curves/Curves.h"
#include "termdata/Begrepen.h"

namespace {

// The valid points of every day of the file, in years and percent.
std::vector<std::vector<CurvePoint>> DaysOf(const std::filesystem::path& path) {
  std::vector<std::vector<CurvePoint>> days;
  ForEachDataLine(path.string(), [&](std::string_view line) {
    const punten points = LineToPoints(line);
    std::vector<CurvePoint> day;
    for (std::size_t i = 1; i < points.size(); ++i)
      if (points[i].valid) day.push_back({points[i].x / 12, points[i].y});
    if (!day.empty()) days.push_back(day);
    return true;
  });
  return days;
}

// The value `count` steps of `count - 1` along from `lower` to `upper`, even in log.
double LogStep(double lower, double upper, int j, int count) {
  return lower * std::pow(upper / lower, static_cast<double>(j) / (count - 1));
}

TEST(RealDataTest, NelsonSiegelIsNotAboveAFarFinerGrid) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  const std::vector<std::vector<CurvePoint>> days = DaysOf(path);
  int checked = 0;
  for (std::size_t d = 0; d < days.size(); d += 101) {
    const std::optional<CurveFit> fit = FitCurve(CurveModel::NelsonSiegel, days[d]);
    if (!fit) continue;
    // 10,001 values of t1: 170 times finer than the search's grid.
    double brute = INFINITY;
    for (int j = 0; j < 10001; ++j)
      brute = std::min(brute, FitCurve(CurveModel::NelsonSiegel, days[d], {LogStep(0.1, 30, j, 10001), {}})->sse);
    EXPECT_LE(fit->sse, brute * (1 + 1e-9)) << "day " << d << ", t1 " << fit->t1;
    ++checked;
  }
  EXPECT_GT(checked, 90);
}

TEST(RealDataTest, SvenssonIsNotAboveAFarFinerGrid) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  const std::vector<std::vector<CurvePoint>> days = DaysOf(path);
  int checked = 0;
  for (std::size_t d = 0; d < days.size(); d += 509) {
    const std::optional<CurveFit> fit = FitCurve(CurveModel::Svensson, days[d]);
    if (!fit) continue;
    // 481 values of t1 by as many steps of t2 / (1.5 t1): eight and four
    // times finer than the search's grid.
    double brute = INFINITY;
    const int count = 481;
    for (int i = 0; i < count; ++i)
      for (int k = 0; i + k < count; ++k) {
        const double t1 = LogStep(0.1, 30, i, count);
        const double t2 = decayRatio * LogStep(0.1, 30, i + k, count);
        brute = std::min(brute, FitCurve(CurveModel::Svensson, days[d], {t1, t2})->sse);
      }
    // (1e-9 of room for the rounding of the grid's ends, such as t2 = 45.)
    EXPECT_LE(fit->sse, brute * (1 + 1e-9)) << "day " << d << ", t1 " << fit->t1 << ", t2 " << fit->t2;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST(RealDataTest, SvenssonNeverFitsWorseThanNelsonSiegel) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  int compared = 0;
  for (const std::vector<CurvePoint>& day : DaysOf(path)) {
    const std::optional<CurveFit> sv = FitCurve(CurveModel::Svensson, day);
    if (!sv) continue;
    const std::optional<CurveFit> ns = FitCurve(CurveModel::NelsonSiegel, day);
    ASSERT_TRUE(ns);
    EXPECT_LE(sv->sse, ns->sse) << day.size() << " points, first rate " << day[0].rate;
    ++compared;
  }
  EXPECT_GT(compared, 6000);
}

}  // namespace
