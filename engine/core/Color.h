#pragma once
// RGBA colour with float channels in 0..1.
#include <cstdint>
#include <string>

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB or 0xRRGGBBAA written as a string "#RRGGBB" / "#RRGGBBAA".
  static bool FromHex(const std::string& text, Color& out);
  std::string ToHex() const;
  static Color Lerp(const Color& a, const Color& b, float t);

  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

}  // namespace eng
