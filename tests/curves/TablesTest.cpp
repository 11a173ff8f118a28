// The tables of the curve models and of the series: every entry found by
// its name and at its place, the texts built from them, and each model's
// curve against the loadings written out.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "curves/CurveModels.h"
#include "curves/Curves.h"
#include "curves/Series.h"

namespace {

// The sets drop duplicates, so a name, overlay colour or line colour shared by two models leaves
// its set smaller than the table and fails the size checks after the loop.
TEST(CurveModelsTest, EveryModelIsFoundByItsNameAndHasItsOwnColours) {
  std::set<std::string> names;
  std::set<std::tuple<int, int, int>> overlays;
  std::set<Palette> lines;
  for (const CurveModelInfo& info : curveModels) {
    SCOPED_TRACE(info.name);
    // Addresses are compared, not contents: InfoOf has to return the table's own row, so a copy or
    // a second row for the same model fails.
    EXPECT_EQ(&InfoOf(info.model), &info);
    EXPECT_EQ(CurveModelNamed(info.name), info.model);
    EXPECT_STREQ(CurveModelName(info.model), info.name);
    names.insert(info.name);
    overlays.insert({info.overlay.red, info.overlay.green, info.overlay.blue});
    lines.insert(info.line);
    // The betas first, then the decays, in the order of fit's CSV.
    for (std::size_t i = 1; i < info.parameters.size(); ++i) EXPECT_LT(info.parameters[i - 1], info.parameters[i]);
    EXPECT_EQ(info.Betas() + info.Decays(), ParameterCount(info.model));
  }
  EXPECT_EQ(names.size(), curveModels.size());
  EXPECT_EQ(overlays.size(), curveModels.size());
  EXPECT_EQ(lines.size(), curveModels.size());
  // "svensson" is a name in the table, so refusing "Svensson" shows that the lookup minds the
  // case.
  for (const char* other : {"lifetime", "none", "Svensson", ""}) EXPECT_FALSE(CurveModelNamed(other)) << other;
}

TEST(CurveModelsTest, ParametersAreFoundByTheirNamesAndSomeModelsLackSome) {
  for (const CurveParameter parameter : curveParameters) EXPECT_EQ(ParameterNamed(NameOf(parameter)), parameter);
  EXPECT_FALSE(ParameterNamed("tau"));
  EXPECT_TRUE(InEveryModel(CurveParameter::t1));
  EXPECT_FALSE(InEveryModel(CurveParameter::b3));
  EXPECT_FALSE(InEveryModel(CurveParameter::t2));
  EXPECT_TRUE(IsDecay(CurveParameter::t2));
  EXPECT_FALSE(IsDecay(CurveParameter::b3));
}

TEST(CurveModelsTest, TextsNameTheModelsOfTheTable) {
  // The names come in table order, so adding or moving a model changes these literals. The counts
  // 4 and 6 below are three betas and one decay, then four betas and two decays.
  EXPECT_EQ(CurveModelNames(" or "), "nelson-siegel or svensson");
  EXPECT_EQ(CurveModelNames(", ", [](const CurveModelInfo& info) { return info.Decays() == 2; }), "svensson");
  EXPECT_EQ(EachCurveModel("; ", [](const CurveModelInfo& info) { return std::to_string(info.Parameters()); }), "4; 6");
}

// Each model's curve, the table's `rate`, against its formula written out
// with the exponentials.
TEST(CurveModelsTest, EachModelsCurveIsItsFormula) {
  CurveFit fit;
  fit.b0 = 6;
  fit.b1 = -2;
  fit.b2 = 1.5;
  fit.b3 = -3;
  fit.t1 = 1.7;
  fit.t2 = 6;
  // At m = 0 this would be 0 / 0, so the maturities tested start at 0.5.
  const auto loading = [](double m, double t) { return (1 - std::exp(-m / t)) / (m / t); };
  for (const double m : {0.5, 2.0, 10.0, 30.0}) {
    const double nelsonSiegel =
        fit.b0 + fit.b1 * loading(m, fit.t1) + fit.b2 * (loading(m, fit.t1) - std::exp(-m / fit.t1));
    // At m = 30, m / t2 is 5: the loading 0.19865 less exp(-5) = 0.00674 leaves 0.19191, and b3 =
    // -3 takes about 0.576 off the Nelson-Siegel rate.
    const double svensson = nelsonSiegel + fit.b3 * (loading(m, fit.t2) - std::exp(-m / fit.t2));
    EXPECT_NEAR(InfoOf(CurveModel::NelsonSiegel).rate(fit, m), nelsonSiegel, 1e-12) << m;
    EXPECT_NEAR(InfoOf(CurveModel::Svensson).rate(fit, m), svensson, 1e-12) << m;
    // CurveRate takes its model from the fit, so the model must be set before the call; it is put
    // back afterwards so that the next maturity starts from the same fit.
    fit.model = CurveModel::Svensson;
    EXPECT_EQ(CurveRate(fit, m), InfoOf(CurveModel::Svensson).rate(fit, m));
    fit.model = CurveModel::NelsonSiegel;
  }
}

TEST(SeriesTest, EverySeriesIsFoundByItsNameAndTheFigureDrawsAllButTheOneYearForward) {
  for (const SeriesInfo& info : curveSeries) {
    SCOPED_TRACE(info.name);
    EXPECT_EQ(&InfoOf(info.series), &info);
    EXPECT_EQ(SeriesNamed(info.name), info.series);
    // A series counts as drawn exactly when both of its titles have text. The first character is
    // read directly, so a row that is not drawn needs an empty title, not a null one.
    EXPECT_EQ(info.Drawn(), *info.title != '\0');
    EXPECT_EQ(info.Drawn(), *info.valueTitle != '\0');
  }
  EXPECT_FALSE(SeriesNamed("spot"));
  EXPECT_EQ(SeriesNames(", "), "par, zero, forward, forward1y, discount");
  // With true, only the drawn series are named, which leaves out forward1y; the separator given
  // stands before the last name and commas join the others.
  EXPECT_EQ(SeriesNames(" or ", true), "par, zero, forward or discount");
}

}  // namespace
