// The fits of the real yield data: the unconstrained search against brute
// force over much finer grids of the decay parameters, Svensson's nesting
// of Nelson-Siegel over every day, and the economic fits of every day within
// their constraints with betas of sound size. Skipped when the data file is
// absent.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "curves/Curves.h"
#include "curves/ParCurves.h"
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

// Fits `model` under `constraints` to every `stride`-th of `days` and
// expects its sse not above brute(day), the least sse over a far finer grid
// of fixed decay parameters (with 1e-9 of room for the rounding of the
// grid's ends, such as t2 = 45); gives the number of days fitted.
template <class Brute>
int ExpectNotAboveBruteForce(CurveModel model, CurveConstraints constraints,
                             const std::vector<std::vector<CurvePoint>>& days, std::size_t stride, Brute&& brute) {
  int checked = 0;
  for (std::size_t d = 0; d < days.size(); d += stride) {
    const std::optional<CurveFit> fit = FitCurve(model, days[d], {}, constraints);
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
      least = std::min(
          least,
          FitCurve(CurveModel::NelsonSiegel, day, {LogStep(0.1, 30, j, 10001), {}}, CurveConstraints::None)->sse);
    return least;
  };
  EXPECT_GT(ExpectNotAboveBruteForce(CurveModel::NelsonSiegel, CurveConstraints::None, DaysOf(path), 101, brute), 90);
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
        least = std::min(least, FitCurve(CurveModel::Svensson, day, {t1, t2}, CurveConstraints::None)->sse);
      }
    return least;
  };
  EXPECT_GT(ExpectNotAboveBruteForce(CurveModel::Svensson, CurveConstraints::None, DaysOf(path), 509, brute), 10);
}

TEST(RealDataTest, EconomicSvenssonIsNotAboveAFarFinerGrid) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  // With the constraints, on the days of seven points or more: 241 values
  // of t1 by as many steps of t2 / (1.5 t1) up to 45 years, six times finer
  // than the search's grid, the betas bounded at each pair, the pairs whose
  // forward rates leave the band (the fit then falling back) left out; or
  // the day's Nelson-Siegel fit.
  const auto brute = [](const std::vector<CurvePoint>& day) {
    double least = FitCurve(CurveModel::NelsonSiegel, day)->sse;
    const int count = 241;
    for (int i = 0; i < count; ++i)
      for (int k = 0; i + k < count; ++k) {
        const double t1 = LogStep(0.1, 30, i, count);
        const double t2 = decayRatio * LogStep(0.1, 30, i + k, count);
        const std::optional<CurveFit> fit = FitCurve(CurveModel::Svensson, day, {t1, t2});
        if (fit->t2 != 0.0) least = std::min(least, fit->sse);
      }
    return least;
  };
  std::vector<std::vector<CurvePoint>> days = DaysOf(path);
  std::erase_if(days, [](const std::vector<CurvePoint>& day) { return day.size() < 7; });
  EXPECT_GT(ExpectNotAboveBruteForce(CurveModel::Svensson, CurveConstraints::Economic, days, 409, brute), 10);
}

TEST(RealDataTest, SvenssonNeverFitsWorseThanNelsonSiegel) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  const std::vector<std::vector<CurvePoint>> days = DaysOf(path);
  for (const CurveConstraints constraints : {CurveConstraints::None, CurveConstraints::Economic}) {
    int compared = 0;
    for (const std::vector<CurvePoint>& day : days) {
      const std::optional<CurveFit> sv = FitCurve(CurveModel::Svensson, day, {}, constraints);
      if (!sv) continue;
      const std::optional<CurveFit> ns = FitCurve(CurveModel::NelsonSiegel, day, {}, constraints);
      ASSERT_TRUE(ns);
      EXPECT_LE(sv->sse, ns->sse) << day.size() << " points, first rate " << day[0].rate;
      ++compared;
    }
    EXPECT_GT(compared, 6000);
  }
}

TEST(RealDataTest, EconomicFitsKeepTheirParametersSound) {
  SKIP_WITHOUT_SHARED(path, "termdata-h15.txt");
  // Every day of four points or more: the level within 2 of the yield of
  // the longest term, the short rate within 1.5 of that of the shortest,
  // neither below 0, no other beta beyond 30, the forward rates within
  // their band, each constraint at equality only where at_bound says so.
  for (const CurveModel model : {CurveModel::NelsonSiegel, CurveModel::Svensson}) {
    int fitted = 0;
    for (const std::vector<CurvePoint>& day : DaysOf(path)) {
      const std::optional<CurveFit> fit = FitCurve(model, day);
      if (!fit) {
        EXPECT_LT(day.size(), 4u);
        continue;
      }
      const auto byTerm = [](const CurvePoint& a, const CurvePoint& b) { return a.years < b.years; };
      const double shortest = std::min_element(day.begin(), day.end(), byTerm)->rate;
      const double longest = std::max_element(day.begin(), day.end(), byTerm)->rate;
      const std::string where = std::to_string(day.size()) + " points, first rate " + std::to_string(day[0].rate);
      EXPECT_GE(fit->b0, 0.0) << where;
      EXPECT_LE(std::abs(fit->b0 - longest), 2 + 1e-9) << where;
      EXPECT_GE(fit->b0 + fit->b1, 0.0) << where;
      EXPECT_LE(std::abs(fit->b0 + fit->b1 - shortest), 1.5 + 1e-9) << where;
      for (const double beta : {fit->b1, fit->b2, fit->b3}) EXPECT_LE(std::abs(beta), 30.0) << where;
      // Every instantaneous forward rate to 30 years within 5 points of the
      // day's yields, and the humps in order.
      const auto [lowest, highest] = std::minmax_element(
          day.begin(), day.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.rate < b.rate; });
      const DiscountCurve curve(FittedParCurve(*fit));
      for (int k = 0; k <= 600; ++k) {
        const double forward = curve.Forward(k * 0.05);
        EXPECT_TRUE(forward >= lowest->rate - 5 && forward <= highest->rate + 5) << where << ", " << k * 0.05;
      }
      if (fit->b3 != 0.0) {
        EXPECT_LT(fit->t1, fit->t2) << where;
      }
      if (fit->levelAtBound || fit->shortRateAtBound || fit->betaAtCap || fit->decayHeld) {
        EXPECT_TRUE(fit->atBound) << where;
      }
      ++fitted;
    }
    EXPECT_GT(fitted, 6000);
  }
}

}  // namespace
