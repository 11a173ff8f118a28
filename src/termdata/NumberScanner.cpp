// The number scanner: one state for each thread, filled by ScanNumber and
// read by IsNumber and NumberValue.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/Errors.h"
#include "termdata/NumberScanner.h"

namespace {

// The characters that introduce an exponent.
constexpr std::string_view exponentChars = "eEdD";

struct ScanState {
  std::string scanText;
  std::size_t scanLength = 0;
  // Index (from 0) of the next character to look at; scanLength means used up.
  std::size_t scanPosition = 0;
  NumberPart integerPart;
  NumberPart fractionPart;
  NumberPart exponentPart;
  bool partOverflowed = false;  // a digit run of the last scan left the 32-bit range
};

thread_local ScanState scan;

// True when a character stands at the scan position; then `c` is that character.
bool CurrentChar(char& c) {
  if (scan.scanPosition >= scan.scanLength) return false;
  c = scan.scanText[scan.scanPosition];
  return true;
}

bool CanBeginNumber(char c) { return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'); }

void SkipToNumber() {
  char c = 0;
  while (CurrentChar(c) && !CanBeginNumber(c)) ++scan.scanPosition;
}

// True exactly when a "-" stands there; moves past one "+" or "-".
bool ScanSign() {
  char c = 0;
  if (!CurrentChar(c) || (c != '+' && c != '-')) return false;
  ++scan.scanPosition;
  return c == '-';
}

bool ScanDigit(int& digit) {
  char c = 0;
  if (!CurrentChar(c) || c < '0' || c > '9') return false;
  digit = c - '0';
  return true;
}

// The run of digits at the scan position, negated when `negative`. The value
// is accumulated in unsigned arithmetic, so a run beyond the 32-bit range
// wraps around modulo 2^32 (as 32-bit two's complement arithmetic gives)
// instead of overflowing, and partOverflowed records it; the digit count
// saturates at INT32_MAX.
NumberPart ScanDigits(bool negative) {
  int digit = 0;
  if (!ScanDigit(digit)) return emptyPart;
  // The magnitude a signed 32-bit value can have with this sign; the true
  // magnitude is followed only until it passes that.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  std::uint32_t v = static_cast<std::uint32_t>(digit);
  std::uint64_t magnitude = v;
  std::int32_t count = 1;
  for (++scan.scanPosition; ScanDigit(digit); ++scan.scanPosition) {
    if (count < std::numeric_limits<std::int32_t>::max()) ++count;
    v = v * 10u + static_cast<std::uint32_t>(digit);
    if (magnitude <= limit) magnitude = magnitude * 10u + static_cast<std::uint64_t>(digit);
  }
  if (magnitude > limit) scan.partOverflowed = true;
  if (negative) v = 0u - v;
  return NumberPart{static_cast<std::int32_t>(v), count};
}

bool ScanPoint() {
  char c = 0;
  if (!CurrentChar(c) || c != '.') return false;
  ++scan.scanPosition;
  return true;
}

bool ScanExponentMarker() {
  char c = 0;
  if (!CurrentChar(c) || exponentChars.find(c) == std::string_view::npos) return false;
  ++scan.scanPosition;
  return true;
}

// The marker, its sign and its digits; a marker (and sign) without digits
// stays passed over and gives no exponent.
NumberPart ScanExponent() {
  if (!ScanExponentMarker()) return emptyPart;
  const bool negative = ScanSign();
  int digit = 0;
  if (!ScanDigit(digit)) return emptyPart;
  return ScanDigits(negative);
}

bool IsEmptyPart(const NumberPart& part) { return part.value == 0 && part.digits == 0; }

// 10^n for a magnitude that may exceed the range of int (an exponent of
// INT32_MIN has the magnitude 2^31).
double PowerOfTenOf(std::uint32_t n) {
  if (n == 0) return 1.0;
  const std::uint32_t asked = n;
  const auto stored = [asked](double product) {
    if (std::isinf(product)) throw FloatOverflow("10^" + std::to_string(asked));
    return product;
  };
  double r = 1.0;
  double p = 10.0;
  while (n > 0) {
    if ((n & 1u) != 0) r = stored(r * p);
    n >>= 1;
    p = stored(p * p);
  }
  return r;
}

std::uint32_t Magnitude(std::int32_t v) {
  const std::uint32_t u = static_cast<std::uint32_t>(v);
  return v < 0 ? 0u - u : u;
}

}  // namespace

void SetScanText(std::string_view text) {
  scan.scanText.assign(text);
  scan.scanLength = scan.scanText.size();
  scan.scanPosition = 0;
  scan.integerPart = emptyPart;
  scan.fractionPart = emptyPart;
  scan.exponentPart = emptyPart;
  scan.partOverflowed = false;
}

void ScanNumber() {
  scan.integerPart = emptyPart;
  scan.fractionPart = emptyPart;
  scan.exponentPart = emptyPart;
  scan.partOverflowed = false;
  scan.scanLength = scan.scanText.size();
  if (scan.scanLength == 0) return;
  SkipToNumber();
  if (scan.scanPosition >= scan.scanLength) return;
  const bool negative = ScanSign();
  int digit = 0;
  if (ScanDigit(digit)) {
    scan.integerPart = ScanDigits(negative);
    if (ScanPoint()) scan.fractionPart = ScanDigits(negative);
  } else {
    if (!ScanPoint()) return;
    scan.fractionPart = ScanDigits(negative);
    if (IsEmptyPart(scan.fractionPart)) return;
  }
  scan.exponentPart = ScanExponent();
}

bool PartOverflowed() { return scan.partOverflowed; }

bool IsNumber() { return scan.integerPart.digits > 0 || scan.fractionPart.digits > 0; }

double NumberValue() {
  const double i = static_cast<double>(scan.integerPart.value);
  double f = 0.0;
  if (scan.fractionPart.digits > 0) {
    f = static_cast<double>(scan.fractionPart.value) / PowerOfTenOf(Magnitude(scan.fractionPart.digits));
  }
  double p = 1.0;
  if (scan.exponentPart.digits > 0) {
    const std::uint32_t magnitude = Magnitude(scan.exponentPart.value);
    if (scan.exponentPart.value >= 0) {
      p = PowerOfTenOf(magnitude);
    } else {
      try {
        p = 1.0 / PowerOfTenOf(magnitude);
      } catch (const FloatOverflow&) {
        // Its reciprocal, the power that the number needs, is what is too small.
        throw FloatUnderflow("10^-" + std::to_string(magnitude));
      }
    }
  }
  return (i + f) * p;
}

double PowerOfTen(int n) { return n <= 0 ? 1.0 : PowerOfTenOf(static_cast<std::uint32_t>(n)); }

NumberPart IntegerPart() { return scan.integerPart; }
NumberPart FractionPart() { return scan.fractionPart; }
NumberPart ExponentPart() { return scan.exponentPart; }
