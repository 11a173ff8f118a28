#pragma once
// The residuals of a curve model's fit by term, the columns that `termfit
// fit --residuals` adds and `termfit chart --surface` draws: resid_1m to
// resid_30y, the observed minus the fitted par yield in basis points. No Qt.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "curves/Curves.h"

// The terms of the residual columns in months, in their order: every term
// of the term data file once (1, 3, 6 months, 1, 2, 3, 5, 7, 10, 20, 30
// years).
inline constexpr std::array<int, 11> residualMonths = {1, 3, 6, 12, 24, 36, 60, 84, 120, 240, 360};

// The name of the residual column of the term `months`: resid_1m, resid_3m,
// resid_6m below a year, resid_1y ... resid_30y from it on.
std::string ResidualColumnName(int months);

// The term in months of the residual column `name`, one of those of
// residualMonths; nothing for any other name.
std::optional<int> ResidualMonthsOf(std::string_view name);

// The header fields of the residual columns, each with the comma before it:
// ",resid_1m,resid_3m,...,resid_30y".
std::string ResidualHeader();

// The residual fields of `fit` to `points`, the day's points it was fitted
// to, each with the comma before it, in the order of residualMonths: at a
// term of a point 100 * (rate - CurveRate(fit, years)) with 17 significant
// digits, empty where the day has no point (a point at a term of no column
// is left out).
std::string ResidualFields(const CurveFit& fit, std::span<const CurvePoint> points);
