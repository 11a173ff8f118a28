// The models of termfit by name, the readers of --model, --overlay, --tau
// and --constraints, and the CSV row of a curve model's fit.
#include "Models.h"
#include "platform/ListText.h"
#include "platform/NumberText.h"

#include <charconv>
#include <string>

std::optional<CurveModel> FitModel::Curve() const {
  if (kind != Kind::curve) return std::nullopt;
  return curve;
}

Checked<FitModel> ReadModel(std::string_view text) {
  if (text == lifetimeModelName) return {FitModel{FitModel::Kind::lifetime}, ""};
  if (text == noModelName) return {FitModel{FitModel::Kind::none}, ""};
  const Checked<CurveModel> curve = ReadCurveModel(text);
  if (!curve.value) return {std::nullopt, curve.problem};
  return {FitModel{FitModel::Kind::curve, *curve.value}, ""};
}

Checked<CurveModel> ReadCurveModel(std::string_view text) {
  if (const std::optional<CurveModel> model = CurveModelNamed(text)) return {*model, ""};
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

OptionDeclaration<std::string, OptionShape::Optional> ConstraintsOption(const OptionName& within) {
  return Valued("--constraints", ValueKind::Word, "WHICH",
                "economic (the default): the level b0 and the short rate b0 + b1 from 0 to 25 % (or the day's "
                "highest rate), b2 and b3 within +-50; for nelson-siegel the hump peaking within the day's terms "
                "and no loading nearer than about 1 degree to the span of the others; for svensson t2 also below "
                "t1, at most t1 / 1.5; and one valid point more than the parameters fitted; none: the plain least "
                "squares, t1 from 0.1 to 30 years and t2 from 1.5 t1 to 45")
      .Within(within)
      .Unlisted();
}

CurveConstraints ConstraintsOf(const ParsedArgs& parsed, const OptionalOption<std::string>& constraints) {
  const std::optional<std::string> given = parsed[constraints];
  if (!given) return CurveConstraints::Economic;
  const std::string& text = *given;
  if (text == "economic") return CurveConstraints::Economic;
  if (text == "none") return CurveConstraints::None;
  throw UsageError("--constraints: unknown constraints " + Quoted(text) + " (economic or none)");
}

std::string TooFewPoints(std::size_t points, CurveModel model, CurveConstraints constraints, const FixedDecays& fixed,
                         bool namingTau) {
  const CurveModelInfo& info = InfoOf(model);
  const std::string counted = CountOf(points, "valid point") + ", fewer than the ";
  if (constraints == CurveConstraints::None)
    return counted + std::to_string(info.Parameters()) + " parameters of " + info.name;
  const bool twoDecays = info.Decays() == 2;
  const std::string byTau = namingTau ? " by --tau" : "";
  const std::string betas = std::to_string(info.Betas()) + " betas";
  std::string how;
  if (!fixed.t1) {
    how = std::string(twoDecays ? "its decays" : "its decay") + " searched (one more than its " +
          std::to_string(info.Parameters()) + " parameters)";
  } else if (twoDecays && !fixed.t2) {
    how = "t1 fixed" + byTau + " and t2 searched (one more than its " + betas + " and t2)";
  } else {
    how = std::string(twoDecays ? "both decays" : "t1") + " fixed" + byTau + " (one more than its " + betas + ")";
  }
  std::string reason =
      counted + std::to_string(FewestPoints(model, fixed, constraints)) + " that " + info.name + " needs with " + how;
  if (namingTau && !fixed.t1) {
    const FixedDecays both{1.0, twoDecays ? std::optional<double>(decayRatio) : std::nullopt};
    reason += std::string("; --tau ") + (twoDecays ? "T1,T2 fixes both" : "T fixes t1") + " and needs " +
              std::to_string(FewestPoints(model, both, constraints));
  }
  return reason;
}

std::string OverlayText(const CurveFit& fit) {
  std::string text;
  for (const CurveParameter parameter : InfoOf(fit.model).parameters)
    text += std::string(NameOf(parameter)) + '=' + SeventeenDigits(ValueOf(fit, parameter)) + ", ";
  return text + "rmse_bp=" + SeventeenDigits(100 * fit.rmse);
}

std::string CurveCsvHeader() {
  std::string header = "date,model";
  for (const CurveParameter parameter : curveParameters) header += std::string(",") + NameOf(parameter);
  return header + ",rmse_bp,max_abs_bp,points,at_bound";
}

std::string EmptyParametersText() {
  std::string text;
  for (const CurveModelInfo& info : curveModels) {
    std::vector<std::string_view> missing;
    for (const CurveParameter parameter : curveParameters)
      if (!info.Has(parameter)) missing.push_back(NameOf(parameter));
    if (missing.empty()) continue;
    if (!text.empty()) text += "; ";
    text += ListText(missing, " and ") + " empty for " + info.name;
  }
  return text;
}

std::string CurveRow(const std::string& iso, const CurveFit& fit, std::string_view more) {
  const CurveModelInfo& info = InfoOf(fit.model);
  std::string row = iso + ',' + info.name;
  for (const CurveParameter parameter : curveParameters)
    row += ',' + (info.Has(parameter) ? SeventeenDigits(ValueOf(fit, parameter)) : std::string());
  return row + ',' + SeventeenDigits(100 * fit.rmse) + ',' + SeventeenDigits(100 * fit.maxAbs) + ',' +
         std::to_string(fit.points) + ',' + (fit.atBound ? '1' : '0') + std::string(more) + '\n';
}

constinit const KindOf<FitModel> ValueKind::Model{[](std::string_view text, int, int) { return ReadModel(text); }};
constinit const KindOf<CurveModel> ValueKind::Curve{
    [](std::string_view text, int, int) { return ReadCurveModel(text); }};
constinit const KindOf<std::vector<double>> ValueKind::Decays{
    [](std::string_view text, int, int) { return ReadDecays(text); }};
