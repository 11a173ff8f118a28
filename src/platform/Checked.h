#pragma once
// A value read or worked out from outside text, or the reason it could not
// be: what the readers of the command line, the formats of outputs and the
// like give back instead of throwing.
#include <optional>
#include <string>

// A value, or the problem that refused it (for the message) when `value` is
// empty.
template <class T>
struct Checked {
  std::optional<T> value;
  std::string problem;
};
