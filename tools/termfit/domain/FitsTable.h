#pragma once
// The CSV that `termfit fit` writes, read by its header for `termfit chart`:
// one numeric column of it, day by day, for each kind or model. No Qt.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The first columns of every CSV of the lifetime kinds, in this order.
inline constexpr std::string_view lifetimeCsvColumns = "date,kind,mtbf_percent,tau,objective,points,at_bound";

// The column `termfit chart` draws without --column.
inline constexpr std::string_view defaultChartColumn = "mtbf_percent";

// One row of the CSV, as far as the chart needs it.
struct FitValue {
  int day = 0;         // days since 1970-01-01
  std::string series;  // the kind or the model
  double value = 0;    // of the column chosen
  bool atBound = false;
  double t1 = std::numeric_limits<double>::quiet_NaN();  // a model's decay times, NaN where the row has none
  double t2 = std::numeric_limits<double>::quiet_NaN();
};

// What a column holds, for the value axis: its unit, and whether it is the
// percentage of 0 to 100 of mtbf_percent.
struct ColumnMeaning {
  std::string title;  // the axis title, naming the column and its unit
  bool percentOf100 = false;
};

// The meaning of the column `name` of fit's CSV: mtbf_percent in % of 360
// months, tau as a share of 360 months, rmse_bp and max_abs_bp in basis
// points, b0 in %, b1 to b3 in percentage points, t1 and t2 in years,
// points as a count, the columns of the series (SERIES_TERMy) in % or, for
// discount, as a factor, the residual columns (resid_1m ... resid_30y) in
// basis points; any other column by its name alone.
ColumnMeaning MeaningOfColumn(std::string_view name);

// Reads the CSV line by line: the header first, then each row. The header
// is that of the lifetime kinds (lifetimeCsvColumns, then any further
// columns) or that of the models (date,model,...); the column chosen is
// found by its name in it. Each row has the header's count of fields, a day
// that ParseDay accepts, a lifetime kind or a model by its name, and sound
// values in the columns it knows (mtbf_percent a whole percentage, points a
// count of 1 to 11, at_bound 0 or 1, the others numbers, b3, t2, the
// series' and the residual columns also empty, none beyond largestAxisValue (AxisTicks.h) in
// magnitude, and tau, t1, t2, rmse_bp and max_abs_bp not negative); a row
// with its column empty gives no value.
class FitsTableReader {
 public:
  explicit FitsTableReader(std::string column) : column_(std::move(column)) {}
  // The header line. Gives the problem ("" when it is sound): not fit's
  // header, or no column of the name chosen.
  std::string Header(std::string_view line);
  // One row after the header; its value, if it has one, is added to
  // Values(). Gives the problem, "" when it is sound.
  std::string Row(std::string_view line);
  // The values read, in the order of the rows.
  std::vector<FitValue>& Values() { return values_; }
  // The rows read whose column chosen is empty (b3 of a Nelson-Siegel fit).
  std::size_t EmptyRows() const { return emptyRows_; }

 private:
  std::string column_;
  std::vector<std::string> names_;
  std::size_t columnIndex_ = 0;
  std::size_t seriesIndex_ = 1;
  std::size_t boundIndex_ = std::string::npos;
  bool models_ = false;
  std::vector<FitValue> values_;
  std::size_t emptyRows_ = 0;
};
