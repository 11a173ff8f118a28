#pragma once
// The errors that end a command. Every one carries a message for the user that
// says what went wrong and where; command handlers catch PlatformError at
// their boundary and show what() in a message box.
#include <stdexcept>
#include <string>
#include <string_view>

class PlatformError : public std::exception {
 public:
  explicit PlatformError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

  // Appends " (context)" to the message, e.g. the file or the date being read.
  void AddContext(std::string_view context);

  // Appends `text` to the message as it stands.
  void Append(std::string_view text);

 private:
  std::string message_;
};

// A file or stream that cannot be opened, read or written.
class IoError : public PlatformError {
 public:
  using PlatformError::PlatformError;

  // 'cannot <action> "<file>": <reason of the operating system for errnum>'.
  static IoError From(std::string_view action, std::string_view file, int errnum);
};

// A file that cannot be opened for reading: it is missing, or not readable.
// Its message is IoError::From's for the action "open".
class OpenError : public IoError {
 public:
  using IoError::IoError;

  // 'cannot open "<file>": <reason of the operating system for errnum>'.
  static OpenError From(std::string_view file, int errnum);
};

// A floating-point fault: invalid operation, division by zero, overflow or
// underflow.
class FloatError : public PlatformError {
 public:
  using PlatformError::PlatformError;
};

// "invalid floating-point operation: <context>", such as 0/0.
class InvalidOperation : public FloatError {
 public:
  explicit InvalidOperation(std::string_view context);
};

// "floating-point division by zero: <context>".
class DivisionByZero : public FloatError {
 public:
  explicit DivisionByZero(std::string_view context);
};

// "floating-point overflow: <context>".
class FloatOverflow : public FloatError {
 public:
  explicit FloatOverflow(std::string_view context);
};

// "floating-point underflow: <context>": a number too small for its
// computation, such as the reciprocal of a power of ten beyond the range.
class FloatUnderflow : public FloatError {
 public:
  explicit FloatUnderflow(std::string_view context);
};

// A text that cannot be converted to a 32-bit signed integer:
// '"<text>" is not a valid 32-bit integer'.
class ConversionError : public PlatformError {
 public:
  explicit ConversionError(std::string_view text);

  // '"<text>" holds a digit run beyond the 32-bit range': a number whose
  // digits do not fit the 32-bit parts it is read into.
  static ConversionError DigitRunOutOfRange(std::string_view text);

 private:
  struct WholeMessage {};
  ConversionError(std::string message, WholeMessage) : PlatformError(std::move(message)) {}
};

// The message for the user of an error that ends a command: what() of a
// PlatformError; for the other errors of the standard library, whose what()
// may be no more than the exception's name ("std::bad_alloc"), a sentence
// that says what happened.
std::string MessageOf(const std::exception& error);
