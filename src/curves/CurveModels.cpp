// The table of the curve models and what is read from it.
#include "curves/CurveModels.h"

#include <algorithm>
#include <vector>

#include "curves/Curves.h"
#include "curves/Tables.h"
#include "platform/ListText.h"

namespace {

// The names and meanings of the parameters, in the order of CurveParameter.
constexpr const char* parameterNames[] = {"b0", "b1", "b2", "b3", "t1", "t2"};
// Both text arrays are indexed by the value of CurveParameter, so a new parameter needs its string
// at the same position in each of them.
constexpr const char* parameterMeanings[] = {"the level in %",
                                             "the slope in percentage points",
                                             "the curvature in percentage points",
                                             "the second hump in percentage points",
                                             "a decay time in years",
                                             "a decay time in years"};

// The table entry holds only a span over this array, which therefore has to live as long as the
// program. Its length is what Parameters() returns: 4 here, of which 3 are betas, leaving 1 decay.
constexpr CurveParameter nelsonSiegelParameters[] = {CurveParameter::b0, CurveParameter::b1, CurveParameter::b2,
                                                     CurveParameter::t1};
constexpr CurveParameter svenssonParameters[] = {CurveParameter::b0, CurveParameter::b1, CurveParameter::b2,
                                                 CurveParameter::b3, CurveParameter::t1, CurveParameter::t2};

// The curves of the models, the rate in percent at `years` (m):
//   Nelson-Siegel  r(m) = b0 + b1 L(m/t1) + b2 (L(m/t1) - e^(-m/t1))
//   Svensson       the same + b3 (L(m/t2) - e^(-m/t2))
double NelsonSiegelRate(const CurveFit& fit, double years) {
  double slope = 0.0;
  double hump = 0.0;
  // Divides by t1, so a fit needs a nonzero t1. At 0 years the loadings are 1 and 0, and the rate
  // is b0 + b1.
  Loadings(years / fit.t1, slope, hump);
  return fit.b0 + fit.b1 * slope + fit.b2 * hump;
}

double SvenssonRate(const CurveFit& fit, double years) {
  // Without a second hump (b3 = 0, t2 = 0) the Nelson-Siegel curve.
  if (fit.b3 == 0.0) return NelsonSiegelRate(fit, years);
  // Reached only with a nonzero b3. The fallback of FitCurve has t2 = 0, and at 0 years this
  // quotient would then be 0 / 0, turning the rate into NaN.
  return NelsonSiegelRate(fit, years) + fit.b3 * HumpLoading(years / fit.t2);
}

// The overlays' colours are their own, none of the plot's: teal for
// Nelson-Siegel, purple for Svensson.
constexpr CurveModelInfo table[] = {
    {CurveModel::NelsonSiegel, "nelson-siegel", "Nelson-Siegel", "Nelson\u2013Siegel", Color{0, 150, 140},
     Palette::skyBlue, nelsonSiegelParameters, NelsonSiegelRate},
    {CurveModel::Svensson, "svensson", "Svensson", "Svensson", Color{170, 0, 170}, Palette::black, svenssonParameters,
     SvenssonRate},
};

// InfoOf takes the enum value as an index without comparing models, so an entry out of place would
// give a fit the curve and names of another model.
static_assert(InOrder(std::span<const CurveModelInfo>(table), &CurveModelInfo::model),
              "the table holds the curve models in the order of CurveModel");

}  // namespace

// Set at compile time, so initializers of static objects elsewhere can read it whatever order they
// run in.
constinit const std::span<const CurveModelInfo> curveModels = table;

const char* NameOf(CurveParameter parameter) { return parameterNames[static_cast<std::size_t>(parameter)]; }

const char* MeaningOf(CurveParameter parameter) { return parameterMeanings[static_cast<std::size_t>(parameter)]; }

// The match is exact, case included: "t2" is found, "T2" is not.
std::optional<CurveParameter> ParameterNamed(std::string_view name) {
  for (const CurveParameter parameter : curveParameters)
    if (name == NameOf(parameter)) return parameter;
  return std::nullopt;
}

bool InEveryModel(CurveParameter parameter) {
  return std::all_of(table, std::end(table), [&](const CurveModelInfo& info) { return info.Has(parameter); });
}

int CurveModelInfo::Betas() const {
  // Whatever IsDecay does not claim counts as a beta, and Decays() is the remainder: 6 - 4 = 2 for
  // Svensson.
  return static_cast<int>(std::count_if(parameters.begin(), parameters.end(),
                                        [](CurveParameter parameter) { return !IsDecay(parameter); }));
}

bool CurveModelInfo::Has(CurveParameter parameter) const {
  return std::find(parameters.begin(), parameters.end(), parameter) != parameters.end();
}

const CurveModelInfo& InfoOf(CurveModel model) { return table[static_cast<std::size_t>(model)]; }

const char* CurveModelName(CurveModel model) { return InfoOf(model).name; }

std::optional<CurveModel> CurveModelNamed(std::string_view name) {
  return KeyNamed<CurveModelInfo>(table, &CurveModelInfo::model, name);
}

std::string CurveModelNames(std::string_view last, bool (*which)(const CurveModelInfo&)) {
  std::vector<std::string_view> names;
  // The collected views point into the table's string literals, so they stay valid while the list
  // is joined.
  for (const CurveModelInfo& info : table)
    if (!which || which(info)) names.push_back(info.name);
  return ListText(names, last);
}

std::string EachCurveModel(std::string_view separator, std::string (*part)(const CurveModelInfo&)) {
  std::string text;
  for (const CurveModelInfo& info : table) {
    // Compares addresses to recognise the first entry, which works only because the loop takes
    // each entry by reference; a copy would put a separator in front of the text.
    if (&info != table) text += separator;
    text += part(info);
  }
  return text;
}
