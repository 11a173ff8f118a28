// fit's CSV read by its header: one column, day by day, per kind or model.
#include "FitsTable.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "AxisTicks.h"
#include "CommandLine.h"
#include "CurveSeries.h"
#include "Days.h"
#include "Kinds.h"
#include "Models.h"
#include "Residuals.h"
#include "platform/NumberText.h"

namespace {

// True for the columns whose values are sizes, times or errors: tau, the
// decay parameters (t1, t2), rmse_bp and max_abs_bp.
bool CannotBeNegative(std::string_view name) {
  // IsDecay covers t1 and t2, while the other names are compared as text.
  const std::optional<CurveParameter> parameter = ParameterNamed(name);
  return name == "tau" || (parameter && IsDecay(*parameter)) || name == "rmse_bp" || name == "max_abs_bp";
}

// The column `name` of the header as a message names it: as it stands
// when it is a word of lower-case letters, digits and "_", as the columns of
// fit's CSV are, otherwise Quoted.
std::string ColumnText(std::string_view name) {
  // An empty name is no word either and is quoted, so that it stays visible in the message.
  const bool word =
      !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string_view::npos;
  return word ? std::string(name) : Quoted(name);
}

// A model of fit's CSV: a curve model or none.
bool IsModel(std::string_view name) {
  // ReadModel also reads names that stand for the lifetime fit. They are excluded here because
  // their rows belong under the header with a kind column.
  const std::optional<FitModel> model = ReadModel(name).value;
  return model && model->kind != FitModel::Kind::lifetime;
}

// The value of the field `text` of the column `name`, or the problem.
std::string FieldProblem(std::string_view name, std::string_view text, std::optional<double>& value) {
  // Cleared first, so the caller can tell three outcomes apart: a value with "", no value with ""
  // for a field that may be empty, and a problem.
  value = std::nullopt;
  if (name == "mtbf_percent") {
    if (const std::optional<int> percent = ReadWhole(text, 0, 100).value) value = *percent;
    return value ? "" : "mtbf_percent " + Quoted(text) + " is no whole percentage from 0 to 100";
  }
  if (name == "points") {
    if (const std::optional<int> points = ReadWhole(text, 1, 11).value) value = *points;
    return value ? "" : "points " + Quoted(text) + " is no count of points from 1 to 11";
  }
  if (name == "at_bound") {
    if (text == "0" || text == "1") value = text == "1" ? 1 : 0;
    return value ? "" : "at_bound " + Quoted(text) + " is neither 0 nor 1";
  }
  // Only columns that some rows rightly leave blank may be empty: parameters that not every model
  // has, series and residuals. Columns with no known meaning go on to the number checks like the
  // rest.
  const std::optional<CurveParameter> parameter = ParameterNamed(name);
  if (((parameter && !InEveryModel(*parameter)) || IsSeriesColumn(name) || ResidualMonthsOf(name)) && text.empty())
    return "";
  value = FiniteNumberOf(text);
  const std::string field = ColumnText(name) + " " + Quoted(text);
  if (!value) return field + " is no number";
  // Compared by magnitude, so -x is refused wherever x is. The sign is tested afterwards, and only
  // for columns that cannot be negative.
  if (std::fabs(*value) > largestAxisValue) return field + " " + std::string(beyondAxisText);
  if (*value < 0 && CannotBeNegative(name)) return field + " cannot be negative";
  return "";
}

}  // namespace

ColumnMeaning MeaningOfColumn(std::string_view name) {
  // The one column with percentOf100 set; series in % leave it false.
  if (name == "mtbf_percent") return {"MTBF in % of 360 months", true};
  if (name == "tau") return {"tau, a share of 360 months", false};
  if (name == "objective") return {"objective, 1 - mean closeness score", false};
  if (name == "points") return {"points, the count of valid rates", false};
  if (name == "at_bound") return {"at_bound, 1 when the search ended at a bound", false};
  if (name == "rmse_bp") return {"rmse_bp, root mean square error in basis points", false};
  if (name == "max_abs_bp") return {"max_abs_bp, largest absolute error in basis points", false};
  if (const std::optional<CurveParameter> parameter = ParameterNamed(name))
    return {std::string(name) + ", " + MeaningOf(*parameter), false};
  if (ResidualMonthsOf(name))
    return {std::string(name) + ", the observed less the fitted par yield in basis points", false};
  if (const std::optional<SeriesColumn> column = SeriesColumnOf(name)) {
    // The term is compared as text: "1" gives "at 1 year", "10" gives "at 10 years".
    const std::string at = " at " + std::string(column->term) + (column->term == "1" ? " year" : " years");
    const SeriesInfo& series = InfoOf(column->series);
    return {std::string(name) + ", " + series.meaning + at + (series.percent ? " in %" : ""), false};
  }
  return {std::string(name), false};
}

std::string FitsTableReader::Header(std::string_view line) {
  names_.clear();
  for (const std::string_view name : SplitAt(line, ',')) names_.emplace_back(name);
  // The size is tested first, since a header of one field has no names_[1].
  models_ = names_.size() >= 2 && names_[0] == "date" && names_[1] == "model";
  // The comma after the fixed columns matters: without it a last column such as "at_bounds" would
  // pass as at_bound with something added.
  const bool lifetime = line == lifetimeCsvColumns || line.starts_with(std::string(lifetimeCsvColumns) + ",");
  if (!models_ && !lifetime)
    return "not the header of termfit fit's CSV, " + std::string(lifetimeCsvColumns) + "... or date,model,...";
  const auto at = std::find(names_.begin(), names_.end(), column_);
  // date, kind and model stand in the header but hold no numbers. Refusing them also keeps
  // columnIndex_ at 2 or more, where the loop in Row begins; otherwise the chosen column would
  // never be met.
  if (at == names_.end() || column_ == "date" || column_ == "kind" || column_ == "model")
    return "no numeric column " + Quoted(column_) + " in its header";
  columnIndex_ = static_cast<std::size_t>(at - names_.begin());
  const auto bound = std::find(names_.begin(), names_.end(), "at_bound");
  // With no at_bound column the index is npos, which no field in Row equals, so atBound stays
  // false.
  boundIndex_ = bound == names_.end() ? std::string::npos : static_cast<std::size_t>(bound - names_.begin());
  return "";
}

std::string FitsTableReader::Row(std::string_view line) {
  const std::vector<std::string_view> f = SplitAt(line, ',');
  // Must come before any use of `f` by index. A header that Header accepted has at least two
  // names, so an equal count makes f[0] and f[seriesIndex_] valid.
  if (f.size() != names_.size())
    return CountOf(f.size(), "field") + " where its header has " + std::to_string(names_.size());
  const Checked<Day> day = ParseDay(f[0]);
  if (!day.value) return "date: " + day.problem;
  // The header form decides which names are valid: a lifetime kind under date,model is refused,
  // and so is a curve model under date,kind.
  if (models_ ? !IsModel(f[seriesIndex_]) : !KindOfName(f[seriesIndex_]))
    return std::string(models_ ? "model " : "kind ") + Quoted(f[seriesIndex_]) +
           (models_ ? " is no curve model" : " is no lifetime kind");
  std::optional<double> chosen;
  FitValue fit;
  for (std::size_t i = 2; i < f.size(); ++i) {
    std::optional<double> value;
    // Each field from the third on is checked, not just the chosen one, so a bad value elsewhere
    // refuses the row before anything is stored or counted.
    const std::string problem = FieldProblem(names_[i], f[i], value);
    if (!problem.empty()) return problem;
    if (i == columnIndex_) chosen = value;
    // An empty optional compares unequal to 1.0, so only a field of 1 sets the flag.
    if (i == boundIndex_) fit.atBound = value == 1.0;
    // t1 and t2 are kept whichever column is chosen. An empty field leaves the NaN they start
    // with, so a reader must test for it.
    if (models_ && value && names_[i] == "t1") fit.t1 = *value;
    if (models_ && value && names_[i] == "t2") fit.t2 = *value;
  }
  // Reached only after all fields proved sound. An empty chosen field, such as b3 in a model
  // without it, is no problem: the row is counted and adds no value.
  if (!chosen) {
    ++emptyRows_;
    return "";
  }
  fit.day = DaysSinceEpoch(day.value->date);
  // Copied, because the fields are views into `line`, which need not outlive this call.
  fit.series = std::string(f[seriesIndex_]);
  fit.value = *chosen;
  values_.push_back(std::move(fit));
  return "";
}
