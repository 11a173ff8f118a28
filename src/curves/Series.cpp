// The table of the series of a day's discount function and what is read
// from it.
#include "curves/Series.h"

#include <cstddef>
#include <vector>

#include "curves/Tables.h"
#include "platform/ListText.h"

namespace {

// A row's position is its key, as InfoOf indexes by the enum value. The empty label of forward1y
// is what makes Drawn() false for it.
constexpr SeriesInfo table[] = {
    {CurveSeries::par, "par", "the par yield", true, "the par yield", &DiscountCurve::Par, "the yields as quoted",
     "Par yields", "Yield curves", "Yield in %"},
    {CurveSeries::zero, "zero", "the zero-coupon yield", true, "zero-coupon, continuously compounded",
     &DiscountCurve::Zero, "zero-coupon yields, continuously compounded", "Zero-coupon yields",
     "Zero-coupon yield curves", "Zero-coupon yield in %, continuously compounded"},
    {CurveSeries::forward, "forward", "the instantaneous forward rate", true, "instantaneous", &DiscountCurve::Forward,
     "instantaneous forward rates", "Forward rates", "Instantaneous forward rate curves",
     "Forward rate in %, continuously compounded"},
    {CurveSeries::forward1y, "forward1y", "the one-year forward rate", true, "one year from the term on",
     &DiscountCurve::Forward1y, "", "", "", ""},
    {CurveSeries::discount, "discount", "the discount factor", false, "the discount factor", &DiscountCurve::Discount,
     "discount factors", "Discount factors", "Discount functions", "Discount factor"},
};

// Checked at compile time, since two swapped rows would silently give one series the name and
// value of another. Only rows present are compared, so a new enumerator needs its row added with
// it.
static_assert(InOrder(std::span<const SeriesInfo>(table), &SeriesInfo::series),
              "the table holds the series in the order of CurveSeries");

}  // namespace

// Constant initialisation lets static initialisers in other files read the span already filled.
constinit const std::span<const SeriesInfo> curveSeries = table;

const SeriesInfo& InfoOf(CurveSeries series) { return table[static_cast<std::size_t>(series)]; }

const char* NameOf(CurveSeries series) { return InfoOf(series).name; }

std::optional<CurveSeries> SeriesNamed(std::string_view name) {
  // SeriesInfo is spelled out because a span's entry type can't be deduced from an array. The
  // match is exact, including case.
  return KeyNamed<SeriesInfo>(table, &SeriesInfo::series, name);
}

double ValueOf(const DiscountCurve& curve, CurveSeries series, double years) {
  // The parentheses are needed because a call binds tighter than .*; forward1y gives NaN above 34
  // years, as it also reads years + 1.
  return (curve.*InfoOf(series).value)(years);
}

std::string SeriesNames(std::string_view last, bool drawn) {
  std::vector<std::string_view> names;
  for (const SeriesInfo& info : table)
    if (!drawn || info.Drawn()) names.push_back(info.name);
  return ListText(names, last);
}
