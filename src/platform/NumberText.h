#pragma once
// Numbers written as text for the outputs that are read back: the fitted
// values in termfit's CSV and in the texts of a saved plot image; and the
// numbers of the command line and of termfit's CSV read back. No Qt.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

// `v` with 17 significant digits, as printf's %.17g writes it (enough to
// read back the same double), with "." as the decimal mark whatever the
// locale, and no "-0": a zero reads "0" (a fit's beta of -0, a zero rate).
std::string SeventeenDigits(double v);

// `v` with 15 significant digits and no trailing zeros, as printf's %.15g
// writes it, with "." as the decimal mark whatever the locale: the decimal
// text of up to 15 digits that `v` was read from ("1.82" also for the
// 1.8199999999999998 that the number scanner makes of it, "3", "4.125"), and
// no "-0".
std::string FifteenDigits(double v);

// The shortest text that reads back as `v` ("0.5", "10", "0.1"), with "."
// as the decimal mark whatever the locale.
std::string ShortestDigits(double v);

// The finite number that `text` is, whole, in `format` (from_chars's: a
// plain decimal for fixed, also an exponent for general), whatever the
// locale; nothing for anything else, "inf" and "nan" included.
std::optional<double> FiniteNumberOf(std::string_view text, std::chars_format format = std::chars_format::general);

// The whole number that the decimal digits `text` write, when there are one
// to nine of them (no sign, no blank); nothing otherwise.
std::optional<int> DigitsValue(std::string_view text);
