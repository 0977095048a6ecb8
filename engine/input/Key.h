#pragma once
// Keyboard keys, by value and by name. Names are what input settings files and scripts use
// ("A", "Space", "LeftShift", "Up", "F1"...); matching ignores case.
#include <span>
#include <string_view>

namespace qm::engine {

// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Backquote,
  Count
};
// clang-format on

// Value i is named names[i]; Key::Count has no name.
std::span<const std::string_view> FieldEnumNames(Key);
std::string_view KeyName(Key key);
// Key::None for an unknown name.
Key KeyFromName(std::string_view name);

}  // namespace qm::engine
