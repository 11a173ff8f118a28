#pragma once
// The number scanner that reads the numbers of a data line's pieces. No Qt.
//
// The scanner has one state for each thread (it is not re-entrant): load a
// text with SetScanText, scan it with ScanNumber, then ask IsNumber and
// NumberValue as often as wanted.
#include <cstdint>
#include <string_view>

// One run of decimal digits: `value` is the digits read as an integer with
// the number's sign applied, `digits` the count of digit characters, leading
// zeros included; 0 digits means the part is absent.
struct NumberPart {
  std::int32_t value = 0;
  std::int32_t digits = 0;
  friend bool operator==(const NumberPart&, const NumberPart&) = default;
};

// The absent part; every part starts as this before it is scanned.
inline constexpr NumberPart emptyPart{0, 0};

// Makes `text` (copied) the scanner's text, puts the scan position on its
// first character and empties the three parts.
void SetScanText(std::string_view text);

// Scans one number from the scan position on: passes over characters that
// cannot begin a number ("+", "-", "." and digits can), then reads an
// optional sign, the integer digits, an optional "." with fraction digits
// and an optional exponent ("e", "E", "d" or "D", an optional sign, digits).
// The sign applies to the integer and the fraction part separately. Whatever
// follows the number is ignored. Never throws.
// A digit run whose value leaves the 32-bit range wraps around modulo 2^32
// as 32-bit two's complement arithmetic gives, and PartOverflowed tells of
// it; its digit count saturates at INT32_MAX.
void ScanNumber();

// True when a digit run of the last scan (integer, fraction or exponent
// digits, with their sign) does not fit a signed 32-bit integer, so that its
// part holds a wrapped value.
bool PartOverflowed();

// True when the last scan found integer or fraction digits.
bool IsNumber();

// (I + F) * P of the last scan: I the integer part, F the fraction part over
// 10^digits, P 10^exponent (for a negative exponent the reciprocal of
// 10^|exponent|, formed before the product). 0 when no number was found.
// Throws FloatOverflow when PowerOfTen overflows (an exponent of 256 or
// more, or 256 or more fraction digits), and FloatUnderflow ("10^-n") when
// that of a negative exponent does (one of -256 or less).
double NumberValue();

// 10^n by repeated squaring over the bits of n from the lowest, each product
// stored as a double; 1 for n <= 0. The square taken after the last bit of n
// exceeds the range of a double for n >= 256, which throws FloatOverflow
// ("10^n").
double PowerOfTen(int n);

// The parts of the last scan.
NumberPart IntegerPart();
NumberPart FractionPart();
NumberPart ExponentPart();
