#pragma once
// The models termfit fits, by their names on the command line: the lifetime
// kinds of the window, the curve models and none; the readers of --model,
// --overlay, --tau and --constraints; the CSV row of a curve model's fit.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "curves/Curves.h"

// A model that fit's --model names: the lifetime kinds of the window, a
// curve model (CurveModels.h), or none, the bootstrap of the observed par
// yields without a model.
struct FitModel {
  enum class Kind { lifetime, curve, none };
  Kind kind = Kind::lifetime;
  CurveModel curve = CurveModel::NelsonSiegel;  // the curve model of Kind::curve

  // The curve model; nothing for lifetime and none.
  std::optional<CurveModel> Curve() const;
};

// The names of the models that are no curve model.
inline constexpr const char* lifetimeModelName = "lifetime";
inline constexpr const char* noModelName = "none";

// The model that `text` names: lifetime, a curve model or none. Refused:
// any other name ("unknown model \"cubic\"").
Checked<FitModel> ReadModel(std::string_view text);

// The curve model that `text` names (CurveModelNamed). Refused: any other
// name, lifetime and none among them ("unknown model \"cubic\"").
Checked<CurveModel> ReadCurveModel(std::string_view text);

// The decay parameters of --tau: "T" (t1) or "T1,T2", in years, each a
// plain decimal number; t1 from decayLowest to decayHighest, t2 from
// decayRatio * t1 to decayRatio * decayHighest.
Checked<std::vector<double>> ReadDecays(std::string_view text);

// The range of a decay parameter the fits take, "0.1 to 30 years", from
// decayLowest and decayHighest.
std::string DecayRangeText();

// The least angle, in whole degrees, that a loading of Nelson-Siegel keeps
// to the span of the others under the economic constraints: that of the
// variance inflation loadingInflationLimit (1 for 3000).
int LoadingAngleDegrees();

// The option --constraints of the commands that fit a curve model, which
// goes with the option `within` that names the model; its value is read
// by ConstraintsOf. Its help states the numbers of the constraints from
// their constants (Curves.h).
OptionDeclaration<std::string, OptionShape::Optional> ConstraintsOption(const OptionName& within);

// The constraints that the option `constraints` names in `parsed`:
// economic (the default, also when it is not given) or none. Throws
// UsageError for another name ("--constraints: unknown constraints
// \"loose\" (economic or none)").
CurveConstraints ConstraintsOf(const ParsedArgs& parsed, const OptionalOption<std::string>& constraints);

// Why a day with `points` valid points gives no fit of `model` under
// `constraints` (FewestPoints): without constraints "3 valid points, fewer
// than the 4 parameters of nelson-siegel"; with them "3 valid points,
// fewer than the 4 that nelson-siegel needs (one more than its 3 betas)",
// or for svensson "(one more than the 3 betas of nelson-siegel, to which
// it falls back)"; with points enough, that no fit keeps within the
// economic constraints.
std::string NoFitReason(std::size_t points, CurveModel model, CurveConstraints constraints);

// The days of a run over many days left out because they had fewer valid
// points (quotes) than the fit takes, counted by that fewest number, for one
// summary line each instead of a line a day.
class DaysLeftOut {
 public:
  // Counts a day with fewer than `fewest` valid points.
  void Add(int fewest);
  // One line per fewest number, from the smallest, each started by
  // `lineStart`: "1,870 days with fewer than 5 quotes left out; --verbose
  // names each", `outcome` in place of "left out" (without the hint when
  // `named`, the days named already); "" when no day was left out.
  std::string Summary(std::string_view lineStart, std::string_view outcome, bool named) const;

 private:
  std::map<int, std::size_t> days_;  // by the fewest points, the days
};

// The parameters of `fit` for the text chunk of a plot it is drawn over:
// "b0=..., b1=..., b2=..., t1=..., rmse_bp=..." (b3 and t2 too for
// Svensson), each with 17 significant digits.
std::string OverlayText(const CurveFit& fit);

// The header line of the CSV of a curve model's fits: date, model, every
// parameter of curveParameters, then rmse_bp,max_abs_bp,points,at_bound.
std::string CurveCsvHeader();

// What the CSV leaves empty for the curve models without some of the
// parameters: "b3 and t2 empty for nelson-siegel".
std::string EmptyParametersText();

// The CSV row of `fit` on the day `iso`, with its line end: every number
// with 17 significant digits, the parameters its model has not (b3 and t2
// for Nelson-Siegel) empty, rmse_bp
// and max_abs_bp = 100 * rmse and 100 * maxAbs, at_bound 1 for atBound (a
// decay at an end of its range, or a constraint holding), then `more`,
// further fields each with the comma before it.
std::string CurveRow(const std::string& iso, const CurveFit& fit, std::string_view more = {});

// The header line of the CSV of the bootstrap without a model, before the
// columns of its series.
inline constexpr std::string_view bootstrapCsvHeader = "date,model,points";

namespace ValueKind {
// A model by name: lifetime, a curve model or none (ReadModel): a FitModel;
// a curve model by name (ReadCurveModel): a CurveModel.
extern const KindOf<FitModel> Model;
extern const KindOf<CurveModel> Curve;
// Decay parameters in years, T or T1,T2 (ReadDecays): a std::vector<double>.
extern const KindOf<std::vector<double>> Decays;
}  // namespace ValueKind
