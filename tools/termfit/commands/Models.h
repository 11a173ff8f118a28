#pragma once
// The models termfit fits, by their names on the command line: the lifetime
// kinds of the window, Nelson-Siegel and Svensson; the readers of --model,
// --overlay and --tau; the CSV row of a curve model's fit.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "curves/Curves.h"

// The models by name, in this order: 0 lifetime, 1 nelson-siegel, 2 svensson.
inline constexpr const char* fitModelNames[] = {"lifetime", "nelson-siegel", "svensson"};
inline constexpr int lifetimeModel = 0;

// The curve model of the model number `model`; nothing for lifetime.
std::optional<CurveModel> CurveModelOf(int model);

// The name of `model` as the command line and the CSV write it.
const char* CurveModelName(CurveModel model);

// The model number that `text` names: any of fitModelNames, or only the curve
// models when not `withLifetime`. Refused: any other name ("unknown model
// \"cubic\"").
Checked<int> ReadModel(std::string_view text, bool withLifetime);

// The decay parameters of --tau: "T" (t1) or "T1,T2", in years, each a
// plain decimal number; t1 from decayLowest to decayHighest, t2 from
// decayRatio * t1 to decayRatio * decayHighest.
Checked<std::vector<double>> ReadDecays(std::string_view text);

// Why a day with `points` valid points gives no fit of `model`:
// "3 valid points, fewer than the 4 parameters of nelson-siegel".
std::string TooFewPoints(std::size_t points, CurveModel model);

// The parameters of `fit` for the text chunk of a plot it is drawn over:
// "b0=..., b1=..., b2=..., t1=..., rmse_bp=..." (b3 and t2 too for
// Svensson), each with 17 significant digits.
std::string OverlayText(const CurveFit& fit);

// The header line of the CSV of a curve model's fits.
inline constexpr std::string_view curveCsvHeader = "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound";

// The CSV row of `fit` on the day `iso`, with its line end: every number
// with 17 significant digits, b3 and t2 empty for Nelson-Siegel, rmse_bp
// and max_abs_bp = 100 * rmse and 100 * maxAbs.
std::string CurveRow(const std::string& iso, const CurveFit& fit);

namespace ValueKind {
// A model by name: lifetime, nelson-siegel or svensson; a curve model by
// name: nelson-siegel or svensson (ReadModel): the model's number, an int.
extern const KindOfValue Model;
extern const KindOfValue Curve;
// Decay parameters in years, T or T1,T2 (ReadDecays): a std::vector<double>.
extern const KindOfValue Decays;
}  // namespace ValueKind
