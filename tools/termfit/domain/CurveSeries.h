#pragma once
// The series of a day's discount function that `termfit fit --series`
// writes at the terms of --at, and `termfit curves --show` draws: their
// names, the readers of the two options, the CSV columns. No Qt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "curves/ParCurves.h"
#include "curves/Series.h"

// The series of --series: names of the series (curveSeries) separated by commas,
// each once. Refused: another name ('unknown series "spot"'), one named
// twice.
Checked<std::vector<CurveSeries>> ReadSeries(std::string_view text);

// The series of --series for its help: "par (the par yield), zero
// (zero-coupon, continuously compounded), ...", each name with its gloss.
std::string SeriesGlosses();

// The series of --show for its help, those the curves figure draws, the
// first (par) the default: "par (the default: the yields as quoted), zero
// (zero-coupon yields, continuously compounded), ... or discount (discount
// factors)".
std::string ShownSeriesHelp();

// The terms of --at: years separated by commas, each a plain decimal number
// above 0 and at most longestSeriesTerm (30), each once, in the order given.
Checked<std::vector<double>> ReadTerms(std::string_view text);

// The terms --series takes without --at: every whole year from 1 to 30.
std::vector<double> WholeYears();

// The columns the series add to fit's CSV: for each series, for each term,
// SERIES_TERMy ("zero_10y", "par_0.5y"), the term as the shortest text that
// reads back as it.
struct SeriesColumns {
  std::vector<CurveSeries> series;
  std::vector<double> terms;

  // The header fields, each with the comma before it: ",zero_1y,zero_2y".
  std::string Header() const;
  // The fields of one day, each with the comma before it and 17 significant
  // digits; a value the curve cannot give (DiscountCurve::Sound) empty.
  std::string Fields(const DiscountCurve& curve) const;
};

// A column SeriesColumns names, SERIES_TERMy: its series and the text of
// its term (a part of the name).
struct SeriesColumn {
  CurveSeries series;
  std::string_view term;
};

// The series and term of `name` when it is such a column; nothing otherwise.
std::optional<SeriesColumn> SeriesColumnOf(std::string_view name);

// True when `name` is a column SeriesColumns names, SERIES_TERMy.
bool IsSeriesColumn(std::string_view name);

namespace ValueKind {
// The series of --series (ReadSeries): a std::vector<CurveSeries>.
extern const KindOf<std::vector<CurveSeries>> Series;
// The terms of --at (ReadTerms): a std::vector<double>.
extern const KindOf<std::vector<double>> Terms;
}  // namespace ValueKind
