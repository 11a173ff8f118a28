#pragma once
// Colours as red, green, blue.
#include <cstdint>

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clWhite{255, 255, 255};
inline constexpr Color clRed{255, 0, 0};
inline constexpr Color clBlue{0, 0, 255};
inline constexpr Color clGrey{128, 128, 128};
