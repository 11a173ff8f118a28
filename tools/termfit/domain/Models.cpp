// The models of termfit by name, the readers of --model, --overlay, --tau
// and --constraints, and the CSV row of a curve model's fit.
#include "Models.h"
#include "curves/ParCurves.h"
#include "platform/ListText.h"
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

// Turns words of the command line into models, decays and constraints, and turns a fit back into
// text: a plot's parameters, a CSV row, or the reason there is no fit. FitModel::Curve goes by
// `kind`, because `curve` holds Nelson-Siegel by default even for lifetime and none. ReadModel
// tries its two fixed names and leaves the rest to ReadCurveModel, so both refuse a name in the
// same words. The CSV header, the row and the note on empty fields all walk curveParameters, which
// keeps their columns in step.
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
  // The count is checked before any piece is read, so "1,2,x" is refused for its shape and not for
  // the x.
  if (pieces.size() > 2) return {std::nullopt, Quoted(text) + " is not T or T1,T2"};
  std::vector<double> decays;
  for (const std::string_view piece : pieces) {
    // The fixed format keeps exponents out: a decay is written as a plain decimal number.
    const std::optional<double> value = FiniteNumberOf(piece, std::chars_format::fixed);
    if (!value) return {std::nullopt, Quoted(piece) + " is not a number of years"};
    decays.push_back(*value);
  }
  // t1 is checked first because both ranges of t2 are worked out from it.
  if (decays[0] < decayLowest || decays[0] > decayHighest)
    return {std::nullopt, "t1 " + Quoted(pieces[0]) + " is not from " + ShortestDigits(decayLowest) + " to " +
                              ShortestDigits(decayHighest) + " years"};
  // t2 as the fits search it: a hump apart from t1's, above it or below.
  const auto apart = [&](double t2) {
    // The upper range ends at decayRatio * decayHighest and not at decayHighest, so that the
    // highest t1 still has one t2 above it. The lower range is empty when t1 is under decayRatio *
    // decayLowest.
    return (t2 >= decayRatio * decays[0] && t2 <= decayRatio * decayHighest) ||
           (t2 >= decayLowest && t2 <= decays[0] / decayRatio);
  };
  if (decays.size() == 2 && !apart(decays[1]))
    return {std::nullopt, "t2 " + Quoted(pieces[1]) + " is neither from " + ShortestDigits(decayRatio) +
                              " times t1 to " + ShortestDigits(decayRatio * decayHighest) + " years nor from " +
                              ShortestDigits(decayLowest) + " years to t1 / " + ShortestDigits(decayRatio)};
  return {std::move(decays), ""};
}

std::string DecayRangeText() { return ShortestDigits(decayLowest) + " to " + ShortestDigits(decayHighest) + " years"; }

// Solving 1 / sin(a)^2 = limit for the angle gives asin(1 / sqrt(limit)). For a limit of 3000 the
// sine is about 0.01826 and the angle about 1.046 degrees, which rounds to 1.
int LoadingAngleDegrees() {
  // A loading at the angle a to the span of the others has its variance
  // inflated by 1 / sin(a)^2.
  return static_cast<int>(std::lround(std::asin(1 / std::sqrt(loadingInflationLimit)) * 180 / std::numbers::pi));
}

namespace {

// The help of --constraints, each number that of its constant (Curves.h,
// ParCurves.h) or of the models' parameters.
std::string ConstraintsHelp() {
  const std::string ratio = ShortestDigits(decayRatio);
  const std::string wideT2 = "t2 from " + ratio + " t1 to " + ShortestDigits(decayRatio * decayHighest);
  const int degrees = LoadingAngleDegrees();
  // The numbers follow their constants, but the rules around them are fixed text and have to be
  // kept in step with the fits by hand. The day sizes come from the parameter counts: 4 points for
  // Nelson-Siegel with t1 held, and 6 + 1 = 7 as the fewest for a Svensson fit of its own.
  return "economic (the default): the level b0 within " + ShortestDigits(levelBand) +
         " of the yield of the day's longest term and the short rate b0 + b1 within " + ShortestDigits(shortRateBand) +
         " of that of its shortest, neither below 0; b1, b2 and b3 within +-" + ShortestDigits(betaCap) +
         "; every instantaneous forward rate to " + ShortestDigits(longestSeriesTerm) + " years within " +
         ShortestDigits(forwardBand) +
         " of the day's lowest and highest yield; for nelson-siegel the hump peaking within the day's terms, no "
         "loading nearer than about " +
         std::to_string(degrees) + (degrees == 1 ? " degree" : " degrees") +
         " to the span of the others, and on a day of " + std::to_string(ParameterCount(CurveModel::NelsonSiegel)) +
         " points t1 held at " + ShortestDigits(heldDecay) + "; for svensson " + wideT2 +
         ", and the nelson-siegel fit (b3 0, t2 empty) on a day of fewer than " +
         std::to_string(ParameterCount(CurveModel::Svensson) + 1) +
         " points or where no second hump does better within the band; none: the plain least squares, t1 from " +
         DecayRangeText() + " and " + wideT2;
}

}  // namespace

OptionDeclaration<std::string, OptionShape::Optional> ConstraintsOption(const OptionName& within) {
  // The value is declared as a plain word, so a wrong name is refused only when the command calls
  // ConstraintsOf.
  return Valued("--constraints", ValueKind::Word, "WHICH", ConstraintsHelp()).Within(within);
}

CurveConstraints ConstraintsOf(const ParsedArgs& parsed, const OptionalOption<std::string>& constraints) {
  const std::optional<std::string> given = parsed[constraints];
  if (!given) return CurveConstraints::Economic;
  const std::string& text = *given;
  if (text == "economic") return CurveConstraints::Economic;
  if (text == "none") return CurveConstraints::None;
  throw UsageError("--constraints: unknown constraints " + Quoted(text) + " (economic or none)");
}

namespace {

// `count` with its thousands set apart by commas: "1,870".
std::string GroupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  // Commas go in from the right, so the positions still to come do not shift: "1234567" becomes
  // "1234,567" and then "1,234,567". Stopping at 3 leaves no comma in front and keeps the unsigned
  // `at` from wrapping.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

// A number seen for the first time starts from a count of 0, so Summary has no entry with zero
// days.
void DaysLeftOut::Add(int fewest) { ++days_[fewest]; }

std::string DaysLeftOut::Summary(std::string_view lineStart, std::string_view outcome, bool named) const {
  std::string lines;
  // The map is sorted by its key, which puts the smallest number of quotes first. Each line brings
  // its own line end, so the caller adds none.
  for (const auto& [fewest, days] : days_)
    lines += std::string(lineStart) + GroupedCount(days) + (days == 1 ? " day" : " days") + " with fewer than " +
             std::to_string(fewest) + " quotes " + std::string(outcome) + (named ? "" : "; --verbose names each") +
             '\n';
  return lines;
}

std::string NoFitReason(std::size_t points, CurveModel model, CurveConstraints constraints) {
  const CurveModelInfo& info = InfoOf(model);
  const std::string counted = CountOf(points, "valid point") + ", fewer than the ";
  // Without constraints every parameter is free, so the parameter count itself is the number to
  // reach.
  if (constraints == CurveConstraints::None)
    return counted + std::to_string(info.Parameters()) + " parameters of " + info.name;
  // With points enough, the constraints are what left the day without a fit, and a message about
  // too few points would be false.
  if (points >= static_cast<std::size_t>(FewestPoints(model, {}, constraints))) return EconomicNoFitReason(model);
  // The economic fits hold Nelson-Siegel's decay where it cannot be
  // searched, and Svensson falls back to Nelson-Siegel.
  const CurveModelInfo& nelsonSiegel = InfoOf(CurveModel::NelsonSiegel);
  const std::string betas = std::to_string(nelsonSiegel.Betas()) + " betas";
  // The number comes from FewestPoints while "one more than" the betas is fixed wording: 3 betas
  // and one more make 4. A change to FewestPoints needs this text changed too.
  return counted + std::to_string(FewestPoints(model, {}, constraints)) + " that " + info.name + " needs (one more " +
         (model == CurveModel::NelsonSiegel
              ? "than its " + betas + ")"
              : "than the " + betas + " of " + nelsonSiegel.name + ", to which it falls back)");
}

std::string OverlayText(const CurveFit& fit) {
  std::string text;
  // Each parameter leaves a comma and a space behind it, which the closing rmse_bp needs before
  // it.
  for (const CurveParameter parameter : InfoOf(fit.model).parameters)
    text += std::string(NameOf(parameter)) + '=' + SeventeenDigits(ValueOf(fit, parameter)) + ", ";
  // Rates are in percent, so 100 times the error is in basis points: 0.05 becomes 5.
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
    // A model that has every parameter is passed over before the separator is added, so no stray
    // "; " appears.
    if (missing.empty()) continue;
    if (!text.empty()) text += "; ";
    text += ListText(missing, " and ") + " empty for " + info.name;
  }
  return text;
}

std::string CurveRow(const std::string& iso, const CurveFit& fit, std::string_view more) {
  const CurveModelInfo& info = InfoOf(fit.model);
  std::string row = iso + ',' + info.name;
  for (const CurveParameter parameter : curveParameters) {
    // A decay of 0 is one the fit has not: Svensson's t2 where it fell back to Nelson-Siegel.
    const bool empty = !info.Has(parameter) || (IsDecay(parameter) && ValueOf(fit, parameter) == 0.0);
    row += ',' + (empty ? std::string() : SeventeenDigits(ValueOf(fit, parameter)));
  }
  // These fields repeat the end of CurveCsvHeader in its order, so the two change together. A
  // caller that passes `more` has to add the matching names to the header itself.
  return row + ',' + SeventeenDigits(100 * fit.rmse) + ',' + SeventeenDigits(100 * fit.maxAbs) + ',' +
         std::to_string(fit.points) + ',' + (fit.atBound ? '1' : '0') + std::string(more) + '\n';
}

// constinit has these readers set up at compile time, so static objects of other source files can
// use them whatever the order of initialization.
constinit const KindOf<FitModel> ValueKind::Model{[](std::string_view text, int, int) { return ReadModel(text); }};
constinit const KindOf<CurveModel> ValueKind::Curve{
    [](std::string_view text, int, int) { return ReadCurveModel(text); }};
constinit const KindOf<std::vector<double>> ValueKind::Decays{
    [](std::string_view text, int, int) { return ReadDecays(text); }};
