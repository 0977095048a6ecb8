#pragma once
// A linear RGBA colour with channels in [0, 1] (not clamped: values above 1 are allowed for
// bright effects), used by render and UI code. Default-constructed it is opaque white, so a
// tint left unset changes nothing.
namespace qm::engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  friend constexpr bool operator==(const Color&, const Color&) = default;

  static const Color White;
  static const Color Black;
  static const Color Red;
  static const Color Green;
  static const Color Blue;
  static const Color Clear;  // transparent black
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Red{1, 0, 0, 1};
inline constexpr Color Color::Green{0, 1, 0, 1};
inline constexpr Color Color::Blue{0, 0, 1, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};

// Channel by channel, alpha included; t clamped to [0, 1], t = 1 gives exactly b.
constexpr Color Lerp(const Color& from, const Color& to, float t) {
  if (t >= 1.0f) return to;
  if (t < 0.0f) t = 0.0f;
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace qm::engine
