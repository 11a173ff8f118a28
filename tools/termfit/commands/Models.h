#pragma once
// The models termfit fits, by their names on the command line: the lifetime
// kinds of the window, Nelson-Siegel and Svensson; the readers of --model,
// --overlay, --tau and --constraints; the CSV row of a curve model's fit.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "curves/Curves.h"
#include "figures/CurveNames.h"

// The models by name, in this order: 0 lifetime, 1 nelson-siegel, 2
// svensson, 3 none (the bootstrap of the observed par yields, no model).
inline constexpr const char* fitModelNames[] = {"lifetime", "nelson-siegel", "svensson", "none"};
inline constexpr int lifetimeModel = 0;
inline constexpr int bootstrapModel = 3;

// The curve model of the model number `model`; nothing for lifetime and none.
std::optional<CurveModel> CurveModelOf(int model);

// The model number that `text` names: any of fitModelNames, or only the curve
// models when not `withLifetime` (nor none, which goes with lifetime in
// fit's --model). Refused: any other name ("unknown model
// \"cubic\"").
Checked<int> ReadModel(std::string_view text, bool withLifetime);

// The decay parameters of --tau: "T" (t1) or "T1,T2", in years, each a
// plain decimal number; t1 from decayLowest to decayHighest, t2 from
// decayRatio * t1 to decayRatio * decayHighest.
Checked<std::vector<double>> ReadDecays(std::string_view text);

// The option --constraints of the commands that fit a curve model, which
// goes with the option `within` that names the model; its value is read
// by ConstraintsOf. Unlisted: the usage lines stay as they were; --help
// and the man page show it.
OptionSpec ConstraintsOption(std::string_view within);

// The constraints that --constraints names in `parsed`: economic (the
// default, also when it is not given) or none. Throws UsageError for
// another name ("--constraints: unknown constraints \"loose\" (economic
// or none)").
CurveConstraints ConstraintsOf(const ParsedArgs& parsed);

// Why a day with `points` valid points gives no fit of `model` under
// `constraints` (FewestPoints), `fixed` the decay parameters given: without
// constraints "3 valid points, fewer than the 4 parameters of
// nelson-siegel"; with them, such as "4 valid points, fewer than the 5
// that nelson-siegel needs with its decay searched (one more than its 4
// parameters)". `namingTau` (for fit): a fixed decay is said to be fixed
// "by --tau", and a searched one ends with what --tau would need: "; --tau
// T fixes t1 and needs 4".
std::string TooFewPoints(std::size_t points, CurveModel model, CurveConstraints constraints, const FixedDecays& fixed,
                         bool namingTau);

// The parameters of `fit` for the text chunk of a plot it is drawn over:
// "b0=..., b1=..., b2=..., t1=..., rmse_bp=..." (b3 and t2 too for
// Svensson), each with 17 significant digits.
std::string OverlayText(const CurveFit& fit);

// The header line of the CSV of a curve model's fits.
inline constexpr std::string_view curveCsvHeader = "date,model,b0,b1,b2,b3,t1,t2,rmse_bp,max_abs_bp,points,at_bound";

// The CSV row of `fit` on the day `iso`, with its line end: every number
// with 17 significant digits, b3 and t2 empty for Nelson-Siegel, rmse_bp
// and max_abs_bp = 100 * rmse and 100 * maxAbs, at_bound 1 for atBound (a
// decay at an end of its range, or a constraint holding), then `more`,
// further fields each with the comma before it.
std::string CurveRow(const std::string& iso, const CurveFit& fit, std::string_view more = {});

// The header line of the CSV of the bootstrap without a model, before the
// columns of its series.
inline constexpr std::string_view bootstrapCsvHeader = "date,model,points";

namespace ValueKind {
// A model by name: lifetime, nelson-siegel, svensson or none; a curve model by
// name: nelson-siegel or svensson (ReadModel): the model's number, an int.
extern const KindOfValue Model;
extern const KindOfValue Curve;
// Decay parameters in years, T or T1,T2 (ReadDecays): a std::vector<double>.
extern const KindOfValue Decays;
}  // namespace ValueKind
