// The models of termfit by name, the readers of --model, --overlay, --tau
// and --constraints, and the CSV row of a curve model's fit.
#include "Models.h"
#include "platform/NumberText.h"

#include <charconv>
#include <string>

std::optional<CurveModel> CurveModelOf(int model) {
  if (model == 1) return CurveModel::NelsonSiegel;
  if (model == 2) return CurveModel::Svensson;
  return std::nullopt;
}

Checked<int> ReadModel(std::string_view text, bool withLifetime) {
  for (int model = withLifetime ? 0 : 1; model < (withLifetime ? 4 : 3); ++model)
    if (text == fitModelNames[model]) return {model, ""};
  return {std::nullopt, "unknown model " + Quoted(text)};
}

Checked<std::vector<double>> ReadDecays(std::string_view text) {
  const std::vector<std::string_view> pieces = SplitAt(text, ',');
  if (pieces.size() > 2) return {std::nullopt, Quoted(text) + " is not T or T1,T2"};
  std::vector<double> decays;
  for (const std::string_view piece : pieces) {
    const std::optional<double> value = FiniteNumberOf(piece, std::chars_format::fixed);
    if (!value) return {std::nullopt, Quoted(piece) + " is not a number of years"};
    decays.push_back(*value);
  }
  if (decays[0] < decayLowest || decays[0] > decayHighest)
    return {std::nullopt, "t1 " + Quoted(pieces[0]) + " is not from " + ShortestDigits(decayLowest) + " to " +
                              ShortestDigits(decayHighest) + " years"};
  // t2 as the fits search it: a hump apart from t1's, above it or below.
  const auto apart = [&](double t2) {
    return (t2 >= decayRatio * decays[0] && t2 <= decayRatio * decayHighest) ||
           (t2 >= decayLowest && t2 <= decays[0] / decayRatio);
  };
  if (decays.size() == 2 && !apart(decays[1]))
    return {std::nullopt, "t2 " + Quoted(pieces[1]) + " is neither from " + ShortestDigits(decayRatio) +
                              " times t1 to " + ShortestDigits(decayRatio * decayHighest) + " years nor from " +
                              ShortestDigits(decayLowest) + " years to t1 / " + ShortestDigits(decayRatio)};
  return {std::move(decays), ""};
}

OptionSpec ConstraintsOption(std::string_view within) {
  return Valued("--constraints", ValueKind::Word, "WHICH",
                "economic (the default): the level b0 and the short rate b0 + b1 from 0 to 25 % (or the day's "
                "highest rate), b2 and b3 within +-50; for nelson-siegel the hump peaking within the day's terms "
                "and no loading nearer than about 1 degree to the span of the others; for svensson t2 also below "
                "t1, at most t1 / 1.5; and one valid point more than the parameters fitted; none: the plain least "
                "squares, t1 from 0.1 to 30 years and t2 from 1.5 t1 to 45")
      .Within(within)
      .Unlisted();
}

CurveConstraints ConstraintsOf(const ParsedArgs& parsed) {
  if (!parsed.Has("--constraints")) return CurveConstraints::Economic;
  const std::string text = parsed.Text("--constraints");
  if (text == "economic") return CurveConstraints::Economic;
  if (text == "none") return CurveConstraints::None;
  throw UsageError("--constraints: unknown constraints " + Quoted(text) + " (economic or none)");
}

std::string TooFewPoints(std::size_t points, CurveModel model, CurveConstraints constraints, const FixedDecays& fixed,
                         bool namingTau) {
  const std::string counted = CountOf(points, "valid point") + ", fewer than the ";
  if (constraints == CurveConstraints::None)
    return counted + std::to_string(ParameterCount(model)) + " parameters of " + CurveModelName(model);
  const bool svensson = model == CurveModel::Svensson;
  const std::string byTau = namingTau ? " by --tau" : "";
  std::string how;
  if (!fixed.t1) {
    how = std::string(svensson ? "its decays" : "its decay") + " searched (one more than its " +
          std::to_string(ParameterCount(model)) + " parameters)";
  } else if (svensson && !fixed.t2) {
    how = "t1 fixed" + byTau + " and t2 searched (one more than its 4 betas and t2)";
  } else {
    how = std::string(svensson ? "both decays" : "t1") + " fixed" + byTau + " (one more than its " +
          (svensson ? "4" : "3") + " betas)";
  }
  std::string reason = counted + std::to_string(FewestPoints(model, fixed, constraints)) + " that " +
                       CurveModelName(model) + " needs with " + how;
  if (namingTau && !fixed.t1) {
    const FixedDecays both{1.0, svensson ? std::optional<double>(decayRatio) : std::nullopt};
    reason += std::string("; --tau ") + (svensson ? "T1,T2 fixes both" : "T fixes t1") + " and needs " +
              std::to_string(FewestPoints(model, both, constraints));
  }
  return reason;
}

std::string OverlayText(const CurveFit& fit) {
  const bool svensson = fit.model == CurveModel::Svensson;
  std::string text =
      "b0=" + SeventeenDigits(fit.b0) + ", b1=" + SeventeenDigits(fit.b1) + ", b2=" + SeventeenDigits(fit.b2);
  if (svensson) text += ", b3=" + SeventeenDigits(fit.b3);
  text += ", t1=" + SeventeenDigits(fit.t1);
  if (svensson) text += ", t2=" + SeventeenDigits(fit.t2);
  return text + ", rmse_bp=" + SeventeenDigits(100 * fit.rmse);
}

std::string CurveRow(const std::string& iso, const CurveFit& fit, std::string_view more) {
  const bool svensson = fit.model == CurveModel::Svensson;
  return iso + ',' + CurveModelName(fit.model) + ',' + SeventeenDigits(fit.b0) + ',' + SeventeenDigits(fit.b1) + ',' +
         SeventeenDigits(fit.b2) + ',' + (svensson ? SeventeenDigits(fit.b3) : "") + ',' + SeventeenDigits(fit.t1) +
         ',' + (svensson ? SeventeenDigits(fit.t2) : "") + ',' + SeventeenDigits(100 * fit.rmse) + ',' +
         SeventeenDigits(100 * fit.maxAbs) + ',' + std::to_string(fit.points) + ',' + (fit.atBound ? '1' : '0') +
         std::string(more) + '\n';
}

constinit const KindOfValue ValueKind::Model{
    [](std::string_view text, int, int) { return AsArgument(ReadModel(text, true)); }};
constinit const KindOfValue ValueKind::Curve{
    [](std::string_view text, int, int) { return AsArgument(ReadModel(text, false)); }};
constinit const KindOfValue ValueKind::Decays{
    [](std::string_view text, int, int) { return AsArgument(ReadDecays(text)); }};
