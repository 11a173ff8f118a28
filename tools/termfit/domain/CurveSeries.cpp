// The series of a day's discount function by name, the terms they are
// written at, and their columns in fit's CSV.
#include "CurveSeries.h"
#include "platform/ListText.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The term of `text`: a plain decimal number above 0 and at most
// longestSeriesTerm.
std::optional<double> TermOf(std::string_view text) {
  const std::optional<double> value = FiniteNumberOf(text, std::chars_format::fixed);
  if (!value || !(*value > 0 && *value <= longestSeriesTerm)) return std::nullopt;
  return value;
}

}  // namespace

Checked<std::vector<CurveSeries>> ReadSeries(std::string_view text) {
  std::vector<CurveSeries> series;
  for (const std::string_view name : SplitAt(text, ',')) {
    const std::optional<CurveSeries> one = SeriesNamed(name);
    if (!one) return {std::nullopt, "unknown series " + Quoted(name) + " (" + SeriesNames(", ") + ")"};
    if (std::find(series.begin(), series.end(), *one) != series.end())
      return {std::nullopt, "series " + Quoted(name) + " named twice"};
    series.push_back(*one);
  }
  return {std::move(series), ""};
}

std::string SeriesGlosses() {
  std::vector<std::string> glosses;
  for (const SeriesInfo& info : curveSeries) glosses.push_back(std::string(info.name) + " (" + info.gloss + ")");
  return ListText({glosses.begin(), glosses.end()}, ", ");
}

std::string ShownSeriesHelp() {
  std::vector<std::string> shown;
  for (const SeriesInfo& info : curveSeries)
    if (info.Drawn())
      shown.push_back(std::string(info.name) + " (" + (shown.empty() ? "the default: " : "") + info.shown + ")");
  return ListText({shown.begin(), shown.end()}, " or ");
}

Checked<std::vector<double>> ReadTerms(std::string_view text) {
  std::vector<double> terms;
  for (const std::string_view piece : SplitAt(text, ',')) {
    const std::optional<double> term = TermOf(piece);
    if (!term)
      return {std::nullopt,
              Quoted(piece) + " is not a term in years above 0 and at most " + ShortestDigits(longestSeriesTerm)};
    if (std::find(terms.begin(), terms.end(), *term) != terms.end())
      return {std::nullopt, "term " + Quoted(piece) + " named twice"};
    terms.push_back(*term);
  }
  return {std::move(terms), ""};
}

std::vector<double> WholeYears() {
  std::vector<double> terms;
  for (int year = 1; year <= static_cast<int>(longestSeriesTerm); ++year) terms.push_back(year);
  return terms;
}

std::string SeriesColumns::Header() const {
  std::string header;
  for (const CurveSeries one : series)
    for (const double term : terms) header += std::string(",") + NameOf(one) + '_' + ShortestDigits(term) + 'y';
  return header;
}

std::string SeriesColumns::Fields(const DiscountCurve& curve) const {
  std::string fields;
  for (const CurveSeries one : series)
    for (const double term : terms) {
      const double value = ValueOf(curve, one, term);
      fields += ',';
      if (std::isfinite(value)) fields += SeventeenDigits(value);
    }
  return fields;
}

std::optional<SeriesColumn> SeriesColumnOf(std::string_view name) {
  const std::size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos || !name.ends_with('y')) return std::nullopt;
  const std::optional<CurveSeries> series = SeriesNamed(name.substr(0, underscore));
  const std::string_view term = name.substr(underscore + 1, name.size() - underscore - 2);
  if (!series || !TermOf(term)) return std::nullopt;
  return SeriesColumn{*series, term};
}

bool IsSeriesColumn(std::string_view name) { return SeriesColumnOf(name).has_value(); }

constinit const KindOf<std::vector<CurveSeries>> ValueKind::Series{
    [](std::string_view text, int, int) { return ReadSeries(text); }};
constinit const KindOf<std::vector<double>> ValueKind::Terms{
    [](std::string_view text, int, int) { return ReadTerms(text); }};
