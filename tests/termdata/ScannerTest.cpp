// The number scanner: the parts it reads, the value it forms bit for bit,
// PowerOfTen and its overflow, and digit runs beyond the 32-bit range.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "TestSupport.h"
#include "platform/Errors.h"
#include "termdata/NumberScanner.h"

// Found by argument-dependent lookup, so it stands beside NumberPart.
static void PrintTo(const NumberPart& p, std::ostream* os) { *os << "(" << p.value << ", " << p.digits << ")"; }

namespace {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void Scan(const std::string& text) {
  SetScanText(text);
  ScanNumber();
}

struct ScanCase {
  std::string text;
  bool isNumber;
  double value;  // ignored when `overflows`
  NumberPart integer;
  NumberPart fraction;
  NumberPart exponent;
  bool overflows = false;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ScanTable : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, PartsAndValue) {
  const ScanCase& c = GetParam();
  Scan(c.text);
  EXPECT_EQ(IsNumber(), c.isNumber);
  EXPECT_EQ(IntegerPart(), c.integer);
  EXPECT_EQ(FractionPart(), c.fraction);
  EXPECT_EQ(ExponentPart(), c.exponent);
  if (c.overflows) {
    EXPECT_THROW(NumberValue(), FloatError);
  } else {
    // Bit for bit: tells 0.3 from 0.30000000000000004 and +0 from -0.
    EXPECT_EQ(Bits(NumberValue()), Bits(c.value)) << "value " << NumberValue();
  }
}

constexpr NumberPart none = emptyPart;

INSTANTIATE_TEST_SUITE_P(
    Texts, ScanTable,
    testing::Values(
        // The table of the scanner's accepted form.
        ScanCase{"-1.5", true, -1.5, {-1, 1}, {-5, 1}, none}, ScanCase{".5", true, 0.5, none, {5, 1}, none},
        ScanCase{"-.5", true, -0.5, none, {-5, 1}, none}, ScanCase{"12", true, 12.0, {12, 2}, none, none},
        ScanCase{"1.", true, 1.0, {1, 1}, none, none}, ScanCase{"1.05", true, 1.05, {1, 1}, {5, 2}, none},
        ScanCase{"1.5e2", true, 150.0, {1, 1}, {5, 1}, {2, 1}},
        ScanCase{"3d-1", true, 0.30000000000000004, {3, 1}, none, {-1, 1}},
        ScanCase{"0.3", true, 0.3, {0, 1}, {3, 1}, none}, ScanCase{"1.e3", true, 1000.0, {1, 1}, none, {3, 1}},
        ScanCase{"1e+x", true, 1.0, {1, 1}, none, none}, ScanCase{" 5.23 ", true, 5.23, {5, 1}, {23, 2}, none},
        ScanCase{"e5", true, 5.0, {5, 1}, none, none}, ScanCase{"x-3", true, -3.0, {-3, 1}, none, none},
        ScanCase{"1.2.3", true, 1.2, {1, 1}, {2, 1}, none}, ScanCase{"-0", true, 0.0, {0, 1}, none, none},
        ScanCase{"abc", false, 0.0, none, none, none}, ScanCase{"", false, 0.0, none, none, none},
        ScanCase{"+", false, 0.0, none, none, none}, ScanCase{"+-5", false, 0.0, none, none, none},
        ScanCase{".", false, 0.0, none, none, none}, ScanCase{".e3", false, 0.0, none, none, none},
        ScanCase{"1e256", true, 0.0, {1, 1}, none, {256, 3}, true},
        // The other markers, signs and forms that are no number.
        ScanCase{"-0.5", true, -0.5, {0, 1}, {-5, 1}, none}, ScanCase{"+2E+2", true, 200.0, {2, 1}, none, {2, 1}},
        ScanCase{"25D-1", true, 2.5, {25, 2}, none, {-1, 1}}, ScanCase{"1e-", true, 1.0, {1, 1}, none, none},
        ScanCase{"007.50", true, 7.5, {7, 3}, {50, 2}, none},
        // 1 + 82/100 lands one step below the double nearest 1.82: the
        // integer and fraction parts are added, not read as one decimal.
        ScanCase{"1.82", true, 1.8199999999999998, {1, 1}, {82, 2}, none},
        ScanCase{"- 5", false, 0.0, none, none, none}, ScanCase{"..5", false, 0.0, none, none, none},
        ScanCase{"ND", false, 0.0, none, none, none}, ScanCase{"n.a.", false, 0.0, none, none, none},
        // Exponents and fraction runs at the edge of PowerOfTen.
        ScanCase{"1e255", true, 1.0000000000000004e255, {1, 1}, none, {255, 3}},
        ScanCase{"1e-255", true, 9.999999999999997e-256, {1, 1}, none, {-255, 3}},
        ScanCase{"1e-256", true, 0.0, {1, 1}, none, {-256, 3}, true},
        ScanCase{"0." + std::string(255, '0'), true, 0.0, {0, 1}, {0, 255}, none},
        ScanCase{"0." + std::string(256, '0'), true, 0.0, {0, 1}, {0, 256}, none, true},
        // Digit runs beyond 2147483647 wrap around modulo 2^32.
        ScanCase{"2147483647", true, 2147483647.0, {2147483647, 10}, none, none},
        ScanCase{"2147483648", true, -2147483648.0, {INT32_MIN, 10}, none, none},
        ScanCase{"-2147483648", true, -2147483648.0, {INT32_MIN, 10}, none, none},
        ScanCase{"-2147483649", true, 2147483647.0, {INT32_MAX, 10}, none, none},
        ScanCase{"4294967297", true, 1.0, {1, 10}, none, none},
        ScanCase{"99999999999999999999", true, 1661992959.0, {1661992959, 20}, none, none},
        ScanCase{"1e-2147483648", true, 0.0, {1, 1}, none, {INT32_MIN, 10}, true},
        ScanCase{"1e4294967296", true, 1.0, {1, 1}, none, {0, 10}}));

// The wrapped parts above are told apart from parts in range: the point
// reader refuses a number whose digit run does not fit 32 bits.
TEST(Scanner, PartOverflowedTellsADigitRunBeyond32Bits) {
  struct Case {
    std::string text;
    bool overflowed;
  };
  for (const Case& c :
       {Case{"2147483647", false}, Case{"2147483648", true}, Case{"-2147483648", false}, Case{"-2147483649", true},
        Case{"99999999999999999999", true}, Case{"0000000000002147483647", false}, Case{"1.2147483647", false},
        Case{"1.2147483648", true}, Case{"-1.2147483648", false}, Case{"-1.2147483649", true},
        Case{"1e2147483647", false}, Case{"1e2147483648", true}, Case{"1e-2147483648", false},
        Case{"1e-2147483649", true}, Case{"1.2.99999999999", false}, Case{"abc", false}, Case{"x99999999999", true},
        Case{"1e+99999999999x", true}}) {
    Scan(c.text);
    EXPECT_EQ(PartOverflowed(), c.overflowed) << c.text;
  }
  Scan("99999999999");
  SetScanText("1");
  EXPECT_FALSE(PartOverflowed()) << "after SetScanText";
  SetScanText("99999999999 1");
  ScanNumber();
  ScanNumber();
  EXPECT_FALSE(PartOverflowed()) << "after a second scan";
}

TEST(Scanner, ScanGoesOnFromWhereTheLastScanStopped) {
  SetScanText("1.5 -2e1 x");
  ScanNumber();
  EXPECT_EQ(Bits(NumberValue()), Bits(1.5));
  ScanNumber();
  EXPECT_EQ(Bits(NumberValue()), Bits(-20.0));
  ScanNumber();
  EXPECT_FALSE(IsNumber());
  EXPECT_EQ(IntegerPart(), emptyPart);
}

TEST(Scanner, SetScanTextEmptiesThePartsOfTheLastScan) {
  Scan("12.5e1");
  SetScanText("7");
  EXPECT_FALSE(IsNumber());
  EXPECT_EQ(IntegerPart(), emptyPart);
  EXPECT_EQ(FractionPart(), emptyPart);
  EXPECT_EQ(ExponentPart(), emptyPart);
  EXPECT_EQ(NumberValue(), 0.0);
}

TEST(PowerOfTen, ExactPowersAndNonPositiveExponents) {
  EXPECT_EQ(PowerOfTen(0), 1.0);
  EXPECT_EQ(PowerOfTen(-3), 1.0);
  EXPECT_EQ(PowerOfTen(std::numeric_limits<int>::min()), 1.0);
  double expected = 1.0;
  for (int n = 1; n <= 22; ++n) {  // 10^22 is the largest power of ten a double holds exactly
    expected *= 10.0;
    EXPECT_EQ(PowerOfTen(n), expected) << "n = " << n;
  }
}

TEST(PowerOfTen, RoundsEachProductOfTheSquaring) {
  // Beyond 10^22 the squaring rounds on its way and lands off the nearest
  // double of the power: 1e33 and 1e255 are not what it gives.
  struct Case {
    int n;
    double value;
  };
  for (const Case& c : {Case{33, 1.0000000000000001e33}, Case{255, 1.0000000000000004e255}}) {
    EXPECT_EQ(Bits(PowerOfTen(c.n)), Bits(c.value)) << "n = " << c.n;
  }
}

TEST(PowerOfTen, FinalSquaringOverflowsFrom256On) {
  struct Case {
    int n;
    const char* message;
  };
  for (const Case& c : {Case{256, "floating-point overflow: 10^256"}, Case{300, "floating-point overflow: 10^300"},
                        Case{511, "floating-point overflow: 10^511"},
                        Case{std::numeric_limits<int>::max(), "floating-point overflow: 10^2147483647"}}) {
    EXPECT_THAT([&] { PowerOfTen(c.n); }, testing::ThrowsMessage<FloatOverflow>(c.message)) << "n = " << c.n;
  }
}

}  // namespace
