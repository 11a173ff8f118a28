// The Qt-free part of the platform layer: rounding, checked floating point,
// error messages and the console.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/Console.h"
#include "platform/Errors.h"
#include "platform/Float.h"
#include "platform/ListText.h"
#include "platform/NumberText.h"
#include "platform/Quoted.h"
#include "platform/Rounding.h"

namespace {

using testing::ThrowsMessage;

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(RoundHalfEvenTest, RoundsToNearestAndTiesToEven) {
  struct Case {
    double v;
    int r;
  } cases[] = {
      {-206.5, -206},
      {127.5, 128},
      {126.5, 126},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {100.8, 101},
      {-261.07, -261},
      {2.4999999999999996, 2},
      {0.49999999999999994, 0},
      {3e9, INT_MAX},
      {-3e9, INT_MIN},
      {inf, INT_MAX},
      {-inf, INT_MIN},
      {std::nan(""), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
}

TEST(ListTextTest, JoinsWithCommasAndTheLastSeparator) {
  const struct {
    std::vector<std::string_view> items;
    std::string_view last;
    std::string text;
  } cases[] = {
      {{}, " or ", ""},
      {{"par"}, " or ", "par"},
      {{"b3", "t2"}, " and ", "b3 and t2"},
      {{"par", "zero", "discount"}, " or ", "par, zero or discount"},
      {{"par", "zero", "discount"}, ", ", "par, zero, discount"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListText(c.items, c.last), c.text) << c.text;
}

TEST(CheckedFloatTest, FaultsRaiseTheirErrors) {
  EXPECT_EQ(CheckedDivide(1, 4, "x"), 0.25);
  struct Case {
    const char* what;
    std::function<void()> call;
    ErrorMatcher fault;
  };
  const Case cases[] = {
      {"0 / 0", [] { CheckedDivide(0, 0, "the mean of no points"); },
       ThrowsMessage<InvalidOperation>("invalid floating-point operation: the mean of no points")},
      {"1 / 0", [] { CheckedDivide(1, 0, "the precision"); },
       ThrowsMessage<DivisionByZero>("floating-point division by zero: the precision")},
      {"1e300 / 1e-300", [] { CheckedDivide(1e300, 1e-300, "a quotient"); },
       ThrowsMessage<FloatOverflow>("floating-point overflow: a quotient")},
      {"NaN / 1", [] { CheckedDivide(std::nan(""), 1, "a quotient"); },
       ThrowsMessage<InvalidOperation>("invalid floating-point operation: a quotient")},
  };
  for (const Case& c : cases) EXPECT_THAT(c.call, c.fault) << c.what;
}

TEST(ErrorsTest, MessagesNameWhatAndWhere) {
  EXPECT_STREQ(IoError::From("open", "termdata.txt", ENOENT).what(),
               "cannot open \"termdata.txt\": No such file or directory");
  EXPECT_STREQ(ConversionError("2147483648").what(), "\"2147483648\" is not a valid 32-bit integer");
  // What comes from outside is quoted safely.
  EXPECT_STREQ(IoError::From("open", "a\x1B[31m\n.txt", ENOENT).what(),
               "cannot open \"a\\x1B[31m\\x0A.txt\": No such file or directory");
  EXPECT_STREQ(ConversionError("9\x1B").what(), "\"9\\x1B\" is not a valid 32-bit integer");
  FloatOverflow e("10^256");
  e.AddContext("in \"termdata.txt\", line 200111.09");
  EXPECT_STREQ(e.what(), "floating-point overflow: 10^256 (in \"termdata.txt\", line 200111.09)");
}

TEST(QuotedTest, EscapesWhatATerminalWouldActOnAndCutsLongTexts) {
  struct Case {
    std::string text;
    std::size_t maxBytes;
    std::string quoted;
  };
  const Case cases[] = {
      {"4.06", 40, "\"4.06\""},
      {"a\"b\\c", 40, "\"a\\\"b\\\\c\""},
      {std::string("\0\t\r\n\x7F", 5), 40, "\"\\x00\\x09\\x0D\\x0A\\x7F\""},
      {"\x1B[2J\x1B]0;title\x07", 40, "\"\\x1B[2J\\x1B]0;title\\x07\""},  // escape sequences
      {"a\xC2\x9B"
       "2J",
       40, "\"a\\xC2\\x9B2J\""},  // U+009B, the one-character CSI
      {"\xC2\xA0\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 40, "\"\xC2\xA0\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"\x9B"
       "2J",
       40, "\"\\x9B2J\""},                          // a stray continuation byte, a CSI in Latin-1
      {"\xC0\x9B", 40, "\"\\xC0\\x9B\""},           // an overlong form
      {"\xED\xA0\x80", 40, "\"\\xED\\xA0\\x80\""},  // a surrogate
      {"\xE2\x82", 40, "\"\\xE2\\x82\""},           // a character cut short
      {"abcdef", 4, "\"abcd\"..."},
      {"abcd", 4, "\"abcd\""},
      {"ab\xC3\xA9", 3, "\"ab\"..."},  // the two bytes of \u00E9 stay together
      {"\xC3\xA9t\xC3\xA9", 4, "\"\xC3\xA9t\"..."},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.text, c.maxBytes), c.quoted) << c.quoted;
  EXPECT_EQ(QuotedName(std::string(100, 'a')), "\"" + std::string(100, 'a') + "\"");
}

// The texts of pictures and files follow the same rule without the quotes,
// and XML's own characters become its entities.
TEST(QuotedTest, PicturesTextsAreEscapedByTheSameRule) {
  struct Case {
    std::string text;
    std::string printable;
    std::string xml;
  };
  const Case cases[] = {
      {"a\"b\\c.txt", "a\"b\\c.txt", "a\"b\\c.txt"},
      {"\x1B]0;PWNED\x07\x1B[2J", "\\x1B]0;PWNED\\x07\\x1B[2J", "\\x1B]0;PWNED\\x07\\x1B[2J"},
      {"a\xC2\x9B"
       "2J\r\n",
       "a\\xC2\\x9B2J\\x0D\\x0A", "a\\xC2\\x9B2J\\x0D\\x0A"},
      {"a<b&c>d \xC3\xA9", "a<b&c>d \xC3\xA9", "a&lt;b&amp;c&gt;d \xC3\xA9"},
      {"\xFF<", "\\xFF<", "\\xFF&lt;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(c.text), c.printable);
    EXPECT_EQ(XmlText(c.text), c.xml);
  }
}

TEST(ErrorsTest, NoMessageIsABareExceptionName) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    const char* message;
  };
  const Case cases[] = {
      {"platform error", [] { throw IoError("cannot read \"termdata.txt\": Input/output error"); },
       "cannot read \"termdata.txt\": Input/output error"},
      {"bad_alloc", [] { throw std::bad_alloc(); }, "not enough memory to finish the command"},
      {"bad_array_new_length", [] { throw std::bad_array_new_length(); }, "not enough memory to finish the command"},
      {"length_error", [] { throw std::length_error("basic_string::_M_create"); },
       "the command failed: basic_string::_M_create"},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
    } catch (const std::exception& e) {
      EXPECT_EQ(MessageOf(e), c.message) << c.what;
    }
  }
}

TEST(ConsoleTest, WritesWholeLinesAndCanBeSilenced) {
  {
    ConsoleCapture console;
    WriteConsoleLine("200111.09");
    WriteConsoleLine(" Term Rate");
    WriteConsoleLine("");
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"200111.09", " Term Rate", ""}));
  }
  std::FILE* previous = SetConsoleStream(nullptr);
  EXPECT_NO_THROW(WriteConsoleLine("discarded"));
  SetConsoleStream(previous);
}

TEST(ConsoleTest, AFailedWriteRaisesTheIoError) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "/dev/full is not available";
  std::FILE* previous = SetConsoleStream(full);
  EXPECT_THAT([] { WriteConsoleLine("200111.09"); },
              ThrowsMessage<IoError>("cannot write to the console: No space left on device"));
  SetConsoleStream(previous);
  std::fclose(full);
}

// The numbers of the outputs read back: 17 digits give the same double
// back; 15 give the decimal text it was read from; a zero has no sign.
TEST(NumberTextTest, SeventeenAndFifteenDigits) {
  const struct {
    double v;
    const char* seventeen;
    const char* fifteen;
  } cases[] = {
      {1.8199999999999998, "1.8199999999999998", "1.82"},
      {1.82, "1.8200000000000001", "1.82"},
      {3, "3", "3"},
      {4.125, "4.125", "4.125"},
      {0.1, "0.10000000000000001", "0.1"},
      {-1.5, "-1.5", "-1.5"},
      {123456.789, "123456.789", "123456.789"},
      {1e-7, "9.9999999999999995e-08", "1e-07"},
      {-0.0, "0", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SeventeenDigits(c.v), c.seventeen) << c.v;
    EXPECT_EQ(FifteenDigits(c.v), c.fifteen) << c.v;
  }
}

}  // namespace
