#pragma once
// Numbers written as text for the outputs that are read back: the fitted
// values in termfit's CSV and in the texts of a saved plot image. No Qt.
#include <string>

// `v` with 17 significant digits, as printf's %.17g writes it (enough to
// read back the same double), with "." as the decimal mark whatever the locale.
std::string SeventeenDigits(double v);

// `v` with 15 significant digits and no trailing zeros, as printf's %.15g
// writes it, with "." as the decimal mark whatever the locale: the decimal
// text of up to 15 digits that `v` was read from ("1.82" also for the
// 1.8199999999999998 that the number scanner makes of it, "3", "4.125").
std::string FifteenDigits(double v);
