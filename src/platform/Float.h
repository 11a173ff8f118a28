#pragma once
// Floating-point operations whose faults are errors, not silent NaN or
// infinity: the program treats invalid operations, division by zero and
// overflow as faults that end the running command. Underflow stays silent.
#include <cmath>
#include <string_view>

#include "platform/Errors.h"

// a / b. Throws InvalidOperation for 0/0 (or a NaN operand), DivisionByZero
// for x/0 with x != 0, FloatOverflow when a finite quotient leaves the range
// of a double. `context` names what was being computed.
inline double CheckedDivide(double a, double b, std::string_view context) {
  if (std::isnan(a) || std::isnan(b)) throw InvalidOperation(context);
  if (b == 0.0) {
    if (a == 0.0) throw InvalidOperation(context);
    throw DivisionByZero(context);
  }
  const double q = a / b;
  if (std::isinf(q) && !std::isinf(a)) throw FloatOverflow(context);
  if (std::isnan(q)) throw InvalidOperation(context);
  return q;
}
