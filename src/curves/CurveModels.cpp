// The table of the curve models and what is read from it.
#include "curves/CurveModels.h"

#include <algorithm>
#include <vector>

#include "curves/Curves.h"
#include "curves/Tables.h"
#include "platform/ListText.h"

namespace {

constexpr const char* parameterNames[] = {"b0", "b1", "b2", "b3", "t1", "t2"};

constexpr CurveParameter nelsonSiegelParameters[] = {CurveParameter::b0, CurveParameter::b1, CurveParameter::b2,
                                                     CurveParameter::t1};
constexpr CurveParameter svenssonParameters[] = {CurveParameter::b0, CurveParameter::b1, CurveParameter::b2,
                                                 CurveParameter::b3, CurveParameter::t1, CurveParameter::t2};

// The overlays' colours are their own, none of the plot's: teal for
// Nelson-Siegel, purple for Svensson.
constexpr CurveModelInfo table[] = {
    {CurveModel::NelsonSiegel, "nelson-siegel", "Nelson-Siegel", "Nelson\u2013Siegel", Color{0, 150, 140},
     Palette::skyBlue, nelsonSiegelParameters, NelsonSiegelRate},
    {CurveModel::Svensson, "svensson", "Svensson", "Svensson", Color{170, 0, 170}, Palette::black, svenssonParameters,
     SvenssonRate},
};

static_assert(InOrder(std::span<const CurveModelInfo>(table), &CurveModelInfo::model),
              "the table holds the curve models in the order of CurveModel");

}  // namespace

constinit const std::span<const CurveModelInfo> curveModels = table;

const char* NameOf(CurveParameter parameter) { return parameterNames[static_cast<std::size_t>(parameter)]; }

int CurveModelInfo::Betas() const {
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
  for (const CurveModelInfo& info : table)
    if (!which || which(info)) names.push_back(info.name);
  return ListText(names, last);
}

std::string EachCurveModel(std::string_view separator, std::string (*part)(const CurveModelInfo&)) {
  std::string text;
  for (const CurveModelInfo& info : table) {
    if (&info != table) text += separator;
    text += part(info);
  }
  return text;
}
