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
  FloatOverflow e("10^256");
  e.AddContext("in \"termdata.txt\", line 200111.09");
  EXPECT_STREQ(e.what(), "floating-point overflow: 10^256 (in \"termdata.txt\", line 200111.09)");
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

}  // namespace
