// Fuzz target of the number scanner: the parts it reads equal those of a
// plain reading of the accepted form, a digit run beyond 32 bits is told,
// and the value is the number the text writes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "termdata/NumberScanner.h"

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// One run of digits as the accepted form reads it.
struct Run {
  std::string digits;
  bool negative = false;
};

std::string_view TakeDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigitChar(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// The part of a run: its value modulo 2^32 with the sign, its digit count.
NumberPart PartOf(const Run& run) {
  if (run.digits.empty()) return emptyPart;
  std::uint32_t v = 0;
  for (char c : run.digits) v = v * 10u + static_cast<std::uint32_t>(c - '0');
  if (run.negative) v = 0u - v;
  return NumberPart{static_cast<std::int32_t>(v), static_cast<std::int32_t>(run.digits.size())};
}

// True when the run's signed value does not fit 32 bits.
bool Overflows(const Run& run) {
  std::string_view d = run.digits;
  while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
  const std::string_view limit = run.negative ? "2147483648" : "2147483647";
  return d.size() > limit.size() || (d.size() == limit.size() && d > limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SetScanText(text);
  ScanNumber();

  // The accepted form, read plainly.
  Run integer, fraction, exponent;
  std::size_t pos = text.find_first_of("+-.0123456789");
  if (pos != std::string_view::npos) {
    const bool negative = text[pos] == '-';
    if (text[pos] == '+' || text[pos] == '-') ++pos;
    integer = Run{std::string(TakeDigits(text, pos)), negative};
    bool number = !integer.digits.empty();
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      fraction = Run{std::string(TakeDigits(text, pos)), negative};
      number = number || !fraction.digits.empty();
    }
    if (!number) integer = fraction = Run{};
    if (number && pos < text.size() && std::string_view("eEdD").find(text[pos]) != std::string_view::npos) {
      ++pos;
      const bool expNegative = pos < text.size() && text[pos] == '-';
      if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
      exponent = Run{std::string(TakeDigits(text, pos)), expNegative};
    }
  }

  Check(IntegerPart() == PartOf(integer), "integer part");
  Check(FractionPart() == PartOf(fraction), "fraction part");
  Check(ExponentPart() == PartOf(exponent), "exponent part");
  Check(IsNumber() == (!integer.digits.empty() || !fraction.digits.empty()), "IsNumber");
  const bool overflowed = Overflows(integer) || Overflows(fraction) || Overflows(exponent);
  Check(PartOverflowed() == overflowed, "PartOverflowed");
  if (overflowed) return 0;

  const std::int32_t e = ExponentPart().value;
  const bool tooLarge = FractionPart().digits >= 256 || e >= 256 || e <= -256;
  double value = 0;
  try {
    value = NumberValue();
    Check(!tooLarge, "NumberValue throws for 10^256 and beyond");
  } catch (const FloatError&) {
    Check(tooLarge, "NumberValue throws only for 10^256 and beyond");
    return 0;
  }
  // The value the text writes, as the C library reads it; the scanner's
  // squaring and sum may differ in the last bits.
  const std::string written = (integer.negative ? "-" : "") + (integer.digits.empty() ? "0" : integer.digits) + "." +
                              fraction.digits + "e" + (exponent.negative ? "-" : "") +
                              (exponent.digits.empty() ? "0" : exponent.digits);
  const double expected = std::strtod(written.c_str(), nullptr);
  if (std::fabs(expected) > 1e-290 && std::fabs(expected) < 1e290) {
    Check(std::fabs(value - expected) <= 1e-12 * std::fabs(expected), "NumberValue is the written number");
  } else if (expected == 0) {
    Check(value == 0, "a zero stays zero");
  }
  return 0;
}
