// The fits of the real yield data: the search against brute force over much
// finer grids of the decay parameters, and Svensson's nesting of
// Nelson-Siegel over every day. Skipped when the data file is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "curves/Curves.h"
#include "termdata/TermData.h"

namespace {

// The valid points of every day of the file, in years and percent.
std::vector<std::vector<CurvePoint>> DaysOf(const std::filesystem::path& path) {
  std::vector<std::vector<CurvePoint>> days;
  ForEachDataLine(path.string(), [&](std::string_view line) {
    std::vector<CurvePoint> day = CurvePointsOf(LineToPoints(line));
    if (!day.empty()) days.push_back(std::move(day));
    return true;
  });
  return days;
}

// The value `count` steps of `count - 1` along from `lower` to `upper`, even in log.
double LogStep(double lower, double upper, int j, int count) {
  return lower * std::pow(upper / lower, static_cast<double>(j) / (count - 1));
}

// Fits `model` to every `stride`-th of `days` and expects its sse not above
// brute(day), the least sse over a far finer grid of fixed decay parameters
// (with 1e-9 of room for the rounding of the grid's ends, such as t2 = 45);
// gives the number of days fitted.
template <class Brute>
int ExpectNotAboveBruteForce(CurveModel model, const std::vector<std::vector<CurvePoint>>& days, std::size_t stride,
                             Brute&& brute) {
  int checked = 0;
  for (std::size_t d = 0; d < days.size(); d += stride) {
    const std::optional<CurveFit> fit = FitCurve(model, days[d]);
    if (!fit) continue;
    EXPECT_LE(fit->sse, brute(days[d]) * (1 + 1e-9)) << "day " << d << ", t1 " << fit->t1 << ", t2 " << fit->t2;
    ++checked;
  }
  return checked;
}

TEST(RealDataTest, NelsonSiegelIsNotAboveAFarFinerGrid) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  // 10,001 values of t1: 170 times finer than the search's grid.
  const auto brute = [](const std::vector<CurvePoint>& day) {
    double least = INFINITY;
    for (int j = 0; j < 10001; ++j)
      least = std::min(least, FitCurve(CurveModel::NelsonSiegel, day, {LogStep(0.1, 30, j, 10001), {}})->sse);
    return least;
  };
  EXPECT_GT(ExpectNotAboveBruteForce(CurveModel::NelsonSiegel, DaysOf(path), 101, brute), 90);
}

TEST(RealDataTest, SvenssonIsNotAboveAFarFinerGrid) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  // 481 values of t1 by as many steps of t2 / (1.5 t1): eight and four
  // times finer than the search's grid.
  const auto brute = [](const std::vector<CurvePoint>& day) {
    double least = INFINITY;
    const int count = 481;
    for (int i = 0; i < count; ++i)
      for (int k = 0; i + k < count; ++k) {
        const double t1 = LogStep(0.1, 30, i, count);
        const double t2 = decayRatio * LogStep(0.1, 30, i + k, count);
        least = std::min(least, FitCurve(CurveModel::Svensson, day, {t1, t2})->sse);
      }
    return least;
  };
  EXPECT_GT(ExpectNotAboveBruteForce(CurveModel::Svensson, DaysOf(path), 509, brute), 10);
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
