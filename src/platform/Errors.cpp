// The messages of the platform's errors, with the context added to them on
// their way out.
#include "platform/Errors.h"

#include <cstring>
#include <new>

#include "platform/Quoted.h"

namespace {
std::string WithContext(std::string_view what, std::string_view context) {
  std::string message(what);
  if (!context.empty()) {
    message += ": ";
    message += context;
  }
  return message;
}

std::string NotAnInteger(std::string_view text) { return Quoted(text) + " is not a valid 32-bit integer"; }
}  // namespace

void PlatformError::AddContext(std::string_view context) {
  message_ += " (";
  message_ += context;
  message_ += ")";
}

void PlatformError::Append(std::string_view text) { message_ += text; }

IoError IoError::From(std::string_view action, std::string_view file, int errnum) {
  return IoError("cannot " + std::string(action) + " " + QuotedName(file) + ": " + std::strerror(errnum));
}

OpenError OpenError::From(std::string_view file, int errnum) {
  return OpenError(IoError::From("open", file, errnum).what());
}

InvalidOperation::InvalidOperation(std::string_view context)
    : FloatError(WithContext("invalid floating-point operation", context)) {}

DivisionByZero::DivisionByZero(std::string_view context)
    : FloatError(WithContext("floating-point division by zero", context)) {}

FloatOverflow::FloatOverflow(std::string_view context) : FloatError(WithContext("floating-point overflow", context)) {}

FloatUnderflow::FloatUnderflow(std::string_view context)
    : FloatError(WithContext("floating-point underflow", context)) {}

ConversionError::ConversionError(std::string_view text) : PlatformError(NotAnInteger(text)) {}

ConversionError ConversionError::DigitRunOutOfRange(std::string_view text) {
  return ConversionError(Quoted(text) + " holds a digit run beyond the 32-bit range", WholeMessage{});
}

std::string MessageOf(const std::exception& error) {
  if (dynamic_cast<const PlatformError*>(&error) != nullptr) return error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "not enough memory to finish the command";
  return std::string("the command failed: ") + error.what();
}
