#pragma once
// The curve models, one entry of a table each: its names on the command
// line, in a figure and in the window, its colours, its parameters and its
// curve. Everything that names, counts, colours or draws a model reads the
// table. A model is added as its value of CurveModel, its entry and its
// curve (CurveModels.cpp), and its fit (FitCurve, Curves.cpp). No Qt.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Palette.h"

// The curve models, in the order of the table (curveModels).
enum class CurveModel { NelsonSiegel, Svensson };

struct CurveFit;

// The parameters a curve model may have, in the order of fit's CSV: the
// betas, then the decay parameters.
enum class CurveParameter { b0, b1, b2, b3, t1, t2 };
inline constexpr CurveParameter curveParameters[] = {CurveParameter::b0, CurveParameter::b1, CurveParameter::b2,
                                                     CurveParameter::b3, CurveParameter::t1, CurveParameter::t2};

// The name of `parameter` as fit's CSV heads its column: "b0", "t2".
const char* NameOf(CurveParameter parameter);

// What `parameter` stands for, with its unit: "the level in %", "a decay
// time in years".
const char* MeaningOf(CurveParameter parameter);

// The parameter named `name` (NameOf); nothing for another.
std::optional<CurveParameter> ParameterNamed(std::string_view name);

// True when every curve model has `parameter` (b0, b1, b2, t1); the CSV of
// a model without it leaves its column empty.
bool InEveryModel(CurveParameter parameter);

// True for the decay parameters t1 and t2, false for the betas.
constexpr bool IsDecay(CurveParameter parameter) { return parameter >= CurveParameter::t1; }

// One curve model.
struct CurveModelInfo {
  CurveModel model;
  const char* name;                            // on the command line and in fit's CSV: "nelson-siegel"
  const char* title;                           // in a figure's title: "Nelson-Siegel"
  const char* words;                           // in the window's texts, UTF-8: "Nelson\u2013Siegel"
  Color overlay;                               // its curve drawn over a day's plot (render --overlay)
  Palette line;                                // its line in a chart of fit's CSV over time
  std::span<const CurveParameter> parameters;  // in the order of curveParameters
  // The model rate in percent at `years` of a fit of this model.
  double (*rate)(const CurveFit& fit, double years);

  // The number of its parameters, of its betas, of its decay parameters.
  int Parameters() const { return static_cast<int>(parameters.size()); }
  int Betas() const;
  int Decays() const { return Parameters() - Betas(); }
  // True when `parameter` is one of its parameters.
  bool Has(CurveParameter parameter) const;
};

// Every curve model, in the order of CurveModel.
extern const std::span<const CurveModelInfo> curveModels;

// The entry of `model`.
const CurveModelInfo& InfoOf(CurveModel model);

// The name of `model` as the command line and the CSV write it:
// "nelson-siegel" or "svensson".
const char* CurveModelName(CurveModel model);

// The curve model named `name` (CurveModelInfo::name); nothing for another.
std::optional<CurveModel> CurveModelNamed(std::string_view name);

// The names of the curve models for a text: "nelson-siegel, svensson" with
// `last` ", "; "nelson-siegel or svensson" with " or " (a comma between the
// others). Only the models for which `which` holds, when it is given.
std::string CurveModelNames(std::string_view last, bool (*which)(const CurveModelInfo&) = nullptr);

// `part(model)` of each curve model joined by `separator`: "nelson-siegel
// 5, svensson 7".
std::string EachCurveModel(std::string_view separator, std::string (*part)(const CurveModelInfo&));
